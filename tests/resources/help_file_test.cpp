// The help file built beside the executables, read back with an independent
// CHM reader (extract_chmLib of libchm-bin): it must be a real CHM whose
// pages, contents, index and title read as Chinese in the code page that CHM
// viewers use for a Chinese (PRC) help file, and whose every contents entry,
// index entry and link leads somewhere.

#include "data/installation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

// Strict GB18030 decoding: nullopt when the bytes are not GB18030 at all.
std::optional<QString> decodeGb18030(const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray out(bytes.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *o = out.data();
    size_t outLeft = size_t(out.size());
    const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1) || inLeft != 0)
        return std::nullopt;
    out.truncate(out.size() - int(outLeft));
    return QString::fromUtf8(out);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Entry {
    QString name;
    QString local;
};

// The <param name="Name"> / <param name="Local"> pairs of a sitemap file
// (contents or index).
std::vector<Entry> sitemapEntries(const QString &text)
{
    std::vector<Entry> entries;
    static const QRegularExpression object(QStringLiteral("<OBJECT type=\"text/sitemap\">(.*?)</OBJECT>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression name(QStringLiteral("<param name=\"Name\" value=\"([^\"]*)\">"));
    static const QRegularExpression local(QStringLiteral("<param name=\"Local\" value=\"([^\"]*)\">"));
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const QString body = it.next().captured(1);
        entries.push_back({name.match(body).captured(1), local.match(body).captured(1)});
    }
    return entries;
}

// The records of the #SYSTEM file: code -> data.
std::map<int, QByteArray> systemRecords(const QByteArray &system)
{
    std::map<int, QByteArray> records;
    auto u16 = [&](int at) { return int(uchar(system[at])) | int(uchar(system[at + 1])) << 8; };
    for (int at = 4; at + 4 <= system.size();) {
        const int code = u16(at);
        const int length = u16(at + 2);
        if (at + 4 + length > system.size())
            break;
        records[code] = system.mid(at + 4, length);
        at += 4 + length;
    }
    return records;
}

QByteArray cString(const QByteArray &data)
{
    const int end = data.indexOf('\0');
    return end < 0 ? data : data.left(end);
}

class HelpFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString chm = pelora::data::builtHelpFile();
        ASSERT_FALSE(chm.isEmpty()) << "tarvichelp.chm is not beside the executables; the default build makes it";
        const QString reader = QStandardPaths::findExecutable(QStringLiteral("extract_chmLib"));
        ASSERT_FALSE(reader.isEmpty()) << "extract_chmLib not found: install libchm-bin (scripts/setup)";
        extracted_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(extracted_->isValid());
        QProcess p;
        p.start(reader, {chm, extracted_->path()});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    }
    static void TearDownTestSuite() { extracted_.reset(); }

    static QString path(const QString &name) { return extracted_->path() + u'/' + name; }

    // A text file of the help file, decoded as GB18030; fails the test when
    // it is missing or not GB18030.
    static QString text(const QString &name)
    {
        const QByteArray bytes = readBytes(path(name));
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString() << " is missing or empty in the help file";
        const std::optional<QString> decoded = decodeGb18030(bytes);
        EXPECT_TRUE(decoded.has_value()) << name.toStdString() << " is not GB18030 text";
        return decoded.value_or(QString());
    }

    static QStringList pages()
    {
        QStringList names = QDir(extracted_->path()).entryList({QStringLiteral("*.html")}, QDir::Files);
        EXPECT_FALSE(names.isEmpty()) << "the help file holds no pages";
        return names;
    }

    static std::unique_ptr<QTemporaryDir> extracted_;
};

std::unique_ptr<QTemporaryDir> HelpFile::extracted_;

TEST_F(HelpFile, InstallationSectionNamedByThePrinterMessageIsReadableChinese)
{
    // The printer message sends the user to the section "系统要求与安装": it
    // must be an entry of the contents leading to a page of that title.
    QString local;
    for (const Entry &e : sitemapEntries(text(QStringLiteral("toc.hhc"))))
        if (e.name == u"系统要求与安装")
            local = e.local;
    ASSERT_FALSE(local.isEmpty()) << "no contents entry named 系统要求与安装";

    const QString page = text(local);
    EXPECT_TRUE(page.contains(u"<title>系统要求与安装</title>"));
    EXPECT_TRUE(page.contains(u"<h1>系统要求与安装</h1>"));
    for (const char16_t *fact : {u"pelora-admin init", u"database/pelora.mdb", u"database/backup/", u"report/",
                                 u"private/pelora.key", u"只有它们的所有者", u"您的系统还没有配置打印机驱动程序",
                                 u"PDF", u"fonts-arphic-uming", u"蓝天白云.jpg"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(fact))) << QString::fromUtf16(fact).toStdString();
}

TEST_F(HelpFile, ProjectIsChineseWithTitleAndAnExistingDefaultTopic)
{
    const std::map<int, QByteArray> system = systemRecords(readBytes(path(QStringLiteral("#SYSTEM"))));
    ASSERT_TRUE(system.count(4)) << "#SYSTEM has no language record";
    const QByteArray lang = system.at(4);
    ASSERT_GE(lang.size(), 4);
    const unsigned lcid = uchar(lang[0]) | uchar(lang[1]) << 8 | uchar(lang[2]) << 16 | unsigned(uchar(lang[3])) << 24;
    // Viewers pick the code page of the contents, the index and the title from
    // this: 0x804, Chinese (PRC), is GBK.
    EXPECT_EQ(lcid, 0x804u);

    ASSERT_TRUE(system.count(3)) << "#SYSTEM has no title";
    EXPECT_EQ(decodeGb18030(cString(system.at(3))).value_or(QString()), u"朔岚人事管理 帮助");

    ASSERT_TRUE(system.count(2)) << "#SYSTEM has no default topic";
    const QString topic = QString::fromLatin1(cString(system.at(2)));
    EXPECT_TRUE(QFileInfo::exists(path(topic))) << topic.toStdString();
}

TEST_F(HelpFile, EveryPageIsDeclaredAndEncodedAsGb18030)
{
    for (const QString &name : pages() + QStringList{QStringLiteral("toc.hhc"), QStringLiteral("index.hhk")}) {
        const QString t = text(name);
        EXPECT_TRUE(t.contains(u"charset=gb18030")) << name.toStdString();
        EXPECT_FALSE(t.contains(u"charset=utf-8")) << name.toStdString();
        // Sources in UTF-8 that slipped through unconverted decode as GB18030
        // without error but turn into a jumble: real pages are mostly Chinese.
        static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        EXPECT_TRUE(t.contains(han)) << name.toStdString() << " holds no Chinese text";
    }
    EXPECT_TRUE(text(QStringLiteral("intro.html")).contains(u"朔岚人事管理是供公司人事部门使用的"));
}

TEST_F(HelpFile, ContentsIndexAndLinksAllLeadToExistingPagesAndAnchors)
{
    // Anchors of every page.
    std::map<QString, std::set<QString>> anchors;
    static const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]+)\">"));
    for (const QString &page : pages())
        for (auto it = anchor.globalMatch(text(page)); it.hasNext();)
            anchors[page].insert(it.next().captured(1));

    auto check = [&](const QString &from, const QString &target) {
        const QString file = target.section(u'#', 0, 0);
        const QString fragment = target.section(u'#', 1);
        if (file.isEmpty() || !QFileInfo::exists(path(file))) {
            ADD_FAILURE() << from.toStdString() << " leads to a missing file: " << target.toStdString();
            return;
        }
        if (!fragment.isEmpty() && !anchors[file].count(fragment))
            ADD_FAILURE() << from.toStdString() << " leads to a missing anchor: " << target.toStdString();
    };

    std::set<QString> inContents;
    const std::vector<Entry> contents = sitemapEntries(text(QStringLiteral("toc.hhc")));
    EXPECT_FALSE(contents.empty());
    for (const Entry &e : contents) {
        EXPECT_FALSE(e.name.isEmpty());
        check(QStringLiteral("toc.hhc: ") + e.name, e.local);
        inContents.insert(e.local.section(u'#', 0, 0));
    }
    const std::vector<Entry> index = sitemapEntries(text(QStringLiteral("index.hhk")));
    EXPECT_FALSE(index.empty());
    for (const Entry &e : index)
        check(QStringLiteral("index.hhk: ") + e.name, e.local);

    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString &page : pages()) {
        EXPECT_TRUE(inContents.count(page)) << page.toStdString() << " cannot be reached from the contents";
        for (auto it = href.globalMatch(text(page)); it.hasNext();) {
            QString target = it.next().captured(1);
            if (target.startsWith(u'#'))
                target.prepend(page);
            check(page, target);
        }
    }
}

} // namespace
