/*
 * Keeps sections of key=value lines in one UTF-8 file, with a backslash escape scheme that lets
 * any text round-trip. Every public call reads the whole file afresh through load(). Each change
 * rewrites the whole file through save(), which drops sections left with no entries. If a
 * hand-edited file repeats a section, value() and setValue() act on the first copy, while remove()
 * and keys() act on every copy.
 */
#include "data/ini_store.h"

#include "data/atomic_file.h"
#include "data/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <stdexcept>

namespace pelora::data {

namespace {

QString escape(const QString &s, bool isName)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case 0: out += QStringLiteral("\\0"); break;
        // '=' and ']' are escaped only in names, because the reader ends a header at the first
        // unescaped ']' and splits an entry at the first unescaped '='. A value comes after that
        // split, so it may contain either character as is.
        case u'=':
            out += isName ? QStringLiteral("\\=") : QStringLiteral("=");
            break;
        case u']':
            out += isName ? QStringLiteral("\\]") : QStringLiteral("]");
            break;
        default: out += c;
        }
    }
    // Blanks at either end survive because the reader never trims values;
    // a name's blanks are escaped so that they stay visible.
    if (isName && !out.isEmpty()) {
        // A name of " a " is written as "\sa\s". Blanks inside a name stay plain.
        if (out.front() == u' ')
            out.replace(0, 1, QStringLiteral("\\s"));
        if (out.back() == u' ')
            out.replace(out.size() - 1, 1, QStringLiteral("\\s"));
    }
    return out;
}

QString unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A backslash at the very end is kept as itself. An unknown escape gives the next
        // character, so "\=" gives "=" and "\\" gives "\".
        if (c != u'\\' || i + 1 == s.size()) {
            out += c;
            continue;
        }
        const QChar n = s[++i];
        switch (n.unicode()) {
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u's': out += u' '; break;
        case u'0': out += QChar(0); break;
        default: out += n;
        }
    }
    return out;
}

// Position of the first character c not preceded by an escaping backslash.
qsizetype findUnescaped(QStringView s, QChar c)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The character after a backslash is skipped, so in "a\=b=c" the match is found at
        // position 4.
        if (s[i] == u'\\') {
            ++i;
            continue;
        }
        if (s[i] == c)
            return i;
    }
    return -1;
}

} // namespace

IniStore::IniStore(QString path) : path_(std::move(path)) {}

std::vector<IniStore::Section> IniStore::load() const
{
    std::vector<Section> sections;
    QFile f(path_);
    // A missing or unreadable file reads as having no sections.
    if (!f.open(QIODevice::ReadOnly))
        return sections;
    const QString all = QString::fromUtf8(f.readAll());
    Section *cur = nullptr;
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = findUnescaped(line, u']');
            // For "[Main]" the end is 5, so mid(1, 4) gives "Main". A header with no closing
            // bracket takes the rest of the line as its name.
            const QString name = unescape(line.mid(1, end < 0 ? -1 : end - 1));
            sections.push_back(Section{name, {}});
            cur = &sections.back();
            continue;
        }
        const qsizetype eq = findUnescaped(line, u'=');
        // Entry lines that come before any header, or that have no '=', are ignored.
        if (eq < 0 || !cur)
            continue;
        cur->entries.push_back(Entry{unescape(line.left(eq)), unescape(line.mid(eq + 1))});
    }
    return sections;
}

void IniStore::save(const std::vector<Section> &sections) const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QString text;
    for (const Section &s : sections) {
        if (s.entries.empty())
            continue;
        text += u'[' + escape(s.name, true) + QStringLiteral("]\n");
        for (const Entry &e : s.entries)
            text += escape(e.key, true) + u'=' + escape(e.value, false) + u'\n';
        text += u'\n';
    }
    QSaveFile f(path_);
    // errno is cleared first and then copied right after the failing call, so later calls cannot
    // change the cause reported.
    errno = 0;
    // QSaveFile writes to a temporary file and replaces the target only on commit(). A failed
    // write leaves the old file in place, and a SettingsError is thrown.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
        const int err = errno;
        throw SettingsError(QStringLiteral("不能写入设置文件“%1”：%2").arg(path_, fileErrorText(f, err)));
    }
}

std::optional<QString> IniStore::value(const QString &section, const QString &key) const
{
    for (const Section &s : load()) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry &e : s.entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
    }
    return std::nullopt;
}

void IniStore::setValue(const QString &section, const QString &key, const QString &value)
{
    auto sections = load();
    Section *target = nullptr;
    for (Section &s : sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            target = &s;
            break;
        }
    // A new section goes at the end. An existing section or key keeps its first spelling; only the
    // value is replaced.
    if (!target) {
        sections.push_back(Section{section, {}});
        target = &sections.back();
    }
    bool found = false;
    for (Entry &e : target->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            found = true;
            break;
        }
    if (!found)
        target->entries.push_back(Entry{key, value});
    save(sections);
}

void IniStore::remove(const QString &section, const QString &key)
{
    auto sections = load();
    bool changed = false;
    for (Section &s : sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        const auto before = s.entries.size();
        std::erase_if(s.entries, [&](const Entry &e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
        changed |= before != s.entries.size();
    }
    // The file is rewritten only if something was removed. A section emptied by the removal then
    // disappears in save().
    if (changed)
        save(sections);
}

QStringList IniStore::keys(const QString &section) const
{
    QStringList out;
    for (const Section &s : load())
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const Entry &e : s.entries)
                out << e.key;
    return out;
}

} // namespace pelora::data
