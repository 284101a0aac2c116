#include "reports/xls_reader.h"

#include "data/dates.h"
#include "data/value.h"
#include "reports/xls_precheck.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <freexl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelora::reports {

using data::Kind;

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw WorkbookError(WorkbookCondition::Unreadable, QStringLiteral("无法读取“%1”：%2").arg(native(path), why));
}

// Why a file of this type is no workbook; empty for a regular file.
QString notAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("它是一个文件夹，不是工作簿文件。");
    if (S_ISFIFO(mode))
        return QStringLiteral("它是一个命名管道，不是工作簿文件。");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("它是一个设备，不是工作簿文件。");
    if (S_ISSOCK(mode))
        return QStringLiteral("它是一个套接字，不是工作簿文件。");
    return QStringLiteral("它不是普通文件，不能作为工作簿读取。");
}

QString tooLarge(qint64 bytes)
{
    return QStringLiteral("文件有 %1 MB，超过了读取工作簿的上限 %2 MB。这样大的文件不是员工名单一类的工作簿，"
                          "请确认选择的文件。")
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(MaxWorkbookBytes >> 20);
}

// Checks what the path names before anything is read from it: a regular file
// (a link is followed) of at most MaxWorkbookBytes. The file is opened without
// waiting, so that a pipe swapped in after the check cannot block, and looked
// at once more through the open descriptor, which is what is read.
Fd openChecked(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw WorkbookError(WorkbookCondition::Missing, QStringLiteral("找不到文件“%1”。").arg(native(path)));
        refuse(path, QStringLiteral("没有读取它的权限，或它所在的文件夹无法访问。"));
    }
    if (const QString why = notAFile(st.st_mode); !why.isEmpty())
        refuse(path, why);
    if (st.st_size > MaxWorkbookBytes)
        refuse(path, tooLarge(st.st_size));
    Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        refuse(path, QStringLiteral("没有读取它的权限，或它正被独占使用。"));
    if (::fstat(fd.get(), &st) != 0)
        refuse(path, QStringLiteral("读取文件的信息失败。"));
    if (const QString why = notAFile(st.st_mode); !why.isEmpty())
        refuse(path, why);
    if (st.st_size > MaxWorkbookBytes)
        refuse(path, tooLarge(st.st_size));
    return fd;
}

// The whole file behind the descriptor; refused when it has grown beyond the
// limit since it was looked at.
QByteArray readAll(int fd, const QString &path)
{
    struct stat st {};
    const qint64 expected = ::fstat(fd, &st) == 0 ? static_cast<qint64>(st.st_size) : 0;
    QByteArray bytes(std::min<qint64>(expected + 1, MaxWorkbookBytes + 1), Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > MaxWorkbookBytes)
                refuse(path, tooLarge(have));
            bytes.resize(std::min<qint64>(std::max<qint64>(have * 2, 1 << 20), MaxWorkbookBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, static_cast<std::size_t>(bytes.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse(path, QStringLiteral("读取文件时出错（%1）。").arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (n == 0)
            break;
        have += n;
    }
    if (have > MaxWorkbookBytes)
        refuse(path, tooLarge(have));
    bytes.truncate(have);
    return bytes;
}

// The name under which the parser opens a descriptor of this process.
QByteArray descriptorPath(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

// The open workbook; closed when it goes.
class Handle {
public:
    explicit Handle(const QString &path) : path_(path)
    {
        // The parser trusts the file's own tables: look them over first, and
        // give it the file with the dates changed to read as plain numbers.
        // The parser reads through a descriptor of this process, the file
        // itself or an anonymous copy in memory, which nothing outlives.
        file_ = openChecked(path);
        QByteArray bytes = readAll(file_.get(), path);
        inspection_ = inspectWorkbook(bytes);
        if (!inspection_.sound)
            unreadable();
        QByteArray parsed = descriptorPath(file_.get());
        if (!inspection_.patches.empty() || !inspection_.rewrites.empty()) {
            for (const auto &[offset, value] : inspection_.patches)
                bytes[static_cast<qsizetype>(offset)] = value;
            for (const auto &[offset, run] : inspection_.rewrites)
                std::memcpy(bytes.data() + offset, run.data(), run.size());
            copy_ = Fd(::memfd_create("pelora-workbook", MFD_CLOEXEC));
            if (copy_.get() < 0 || !writeAll(copy_.get(), bytes))
                throw WorkbookError(WorkbookCondition::Unreadable,
                                    QStringLiteral("读取工作簿“%1”时内存不足。").arg(native(path)));
            parsed = descriptorPath(copy_.get());
        }
        bytes = QByteArray();
        const int rc = freexl_open(parsed.constData(), &h_);
        if (rc != FREEXL_OK) {
            h_ = nullptr;
            if (rc == FREEXL_INSUFFICIENT_MEMORY)
                throw WorkbookError(WorkbookCondition::Unreadable,
                                    QStringLiteral("读取工作簿“%1”时内存不足。").arg(native(path)));
            unreadable();
        }
        unsigned int password = 0;
        if (freexl_get_info(h_, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
            throw WorkbookError(WorkbookCondition::Unreadable,
                                QStringLiteral("工作簿“%1”设有密码保护，无法读取。请在电子表格程序中取消密码后再试。")
                                    .arg(native(path)));
    }
    ~Handle()
    {
        if (h_)
            freexl_close(h_);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    const void *get() const { return h_; }
    const WorkbookInspection &inspection() const { return inspection_; }

    [[noreturn]] void unreadable() const
    {
        throw WorkbookError(WorkbookCondition::Unreadable,
                            QStringLiteral("文件“%1”不是可以读取的 Excel 97-2003 工作簿（.xls），或者已经损坏。")
                                .arg(native(path_)));
    }

    QStringList sheetNames() const
    {
        unsigned int count = 0;
        if (freexl_get_info(h_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            unreadable();
        QStringList names;
        for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
            const char *name = nullptr;
            if (freexl_get_worksheet_name(h_, static_cast<unsigned short>(i), &name) != FREEXL_OK)
                unreadable();
            names << (name ? QString::fromUtf8(name) : QString());
        }
        return names;
    }

private:
    static bool writeAll(int fd, const QByteArray &bytes)
    {
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    QString path_;
    Fd file_;
    Fd copy_;
    WorkbookInspection inspection_;
    const void *h_ = nullptr;
};

enum class CellKind : std::uint8_t { Empty, Text, Number, Date, Time };

struct Cell {
    CellKind kind = CellKind::Empty;
    double number = 0;
    const char *text = nullptr; // Text, Time, a date as text: UTF-8 owned by the reader
    QDate date;                 // a date from its serial
};

// The date of a serial: 1900 system with the spreadsheet programs' 29
// February 1900 (which gives no date), or the 1904 system; the time of day
// is dropped.
QDate serialDate(double serial, bool date1904)
{
    if (!(serial >= 0) || serial > 2958465) // up to 9999-12-31
        return {};
    const qint64 days = static_cast<qint64>(serial);
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    if (days == 0 || days == 60)
        return {};
    return days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
}

struct Source {
    const Handle &handle;
    int sheet;
};

Cell readCell(const Source &src, unsigned int row, unsigned short col)
{
    const void *h = src.handle.get();
    FreeXL_CellValue v;
    Cell c;
    if (freexl_get_cell_value(h, row, col, &v) != FREEXL_OK)
        return c;
    const bool isDate = (v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE)
                        && src.handle.inspection().isDateCell(src.sheet, row, col);
    if (v.type == FREEXL_CELL_NULL) {
        // A formula: the result the spreadsheet program stored with it.
        using Result = WorkbookInspection::FormulaResult;
        const Result *f = src.handle.inspection().formula(src.sheet, row, col);
        if (!f)
            return c;
        if (f->kind == Result::Kind::Text) {
            if (!f->text.empty()) {
                c.kind = CellKind::Text;
                c.text = f->text.c_str();
            }
            return c;
        }
        c.number = f->number;
        c.kind = CellKind::Number;
        if (f->kind == Result::Kind::Date) {
            c.date = serialDate(f->number, src.handle.inspection().date1904);
            if (c.date.isValid())
                c.kind = CellKind::Date;
        }
        return c;
    }
    if (isDate) {
        c.date = serialDate(v.type == FREEXL_CELL_INT ? v.value.int_value : v.value.double_value,
                            src.handle.inspection().date1904);
        c.kind = c.date.isValid() ? CellKind::Date : CellKind::Number;
        c.number = v.type == FREEXL_CELL_INT ? v.value.int_value : v.value.double_value;
        return c;
    }
    switch (v.type) {
    case FREEXL_CELL_INT:
        c.kind = CellKind::Number;
        c.number = v.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        c.kind = CellKind::Number;
        c.number = v.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const char *text = v.type == FREEXL_CELL_SST_TEXT ? src.handle.inspection().sharedText(v.value.text_value) : v.value.text_value;
        if (text && text[0] != '\0') {
            c.kind = CellKind::Text;
            c.text = text;
        }
        break;
    }
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        if (v.value.text_value) {
            c.kind = CellKind::Date;
            c.text = v.value.text_value;
        }
        break;
    case FREEXL_CELL_TIME:
        if (v.value.text_value) {
            c.kind = CellKind::Time;
            c.text = v.value.text_value;
        }
        break;
    default: break;
    }
    return c;
}

// yyyy-mm-dd as the reader gives dates (a time may follow).
QDate readerDate(const char *text)
{
    if (!text || std::strlen(text) < 10)
        return {};
    auto digits = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0 || text[4] != '-' || text[7] != '-')
        return {};
    return QDate(y, m, d);
}

QString cellText(const Cell &c)
{
    switch (c.kind) {
    case CellKind::Empty: return {};
    case CellKind::Number: return data::formatNumber(c.number);
    case CellKind::Date: {
        const QDate d = c.text ? readerDate(c.text) : c.date;
        return d.isValid() ? data::dateText(d) : QString::fromUtf8(c.text);
    }
    case CellKind::Text:
    case CellKind::Time: return QString::fromUtf8(c.text);
    }
    return {};
}

bool readNumber(const char *text, double *out)
{
    bool ok = false;
    const double v = QString::fromUtf8(text).trimmed().toDouble(&ok);
    if (ok)
        *out = v;
    return ok;
}

} // namespace

QDate parseSheetDate(QStringView text)
{
    const QStringView t = text.trimmed();
    int parts[3] = {0, 0, 0};
    int part = 0, digits = 0;
    qsizetype i = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 0x80) {
            if (++digits > (part == 0 ? 4 : 2))
                return {};
            parts[part] = parts[part] * 10 + c.digitValue();
            continue;
        }
        if (digits == 0 || (part == 0 && digits != 4))
            return {};
        if (part < 2) {
            const bool sep = c == u'-' || c == u'/' || c == u'.' || (part == 0 && c == u'年') || (part == 1 && c == u'月');
            if (!sep)
                return {};
            ++part;
            digits = 0;
            continue;
        }
        break; // after the day
    }
    if (part != 2 || digits == 0)
        return {};
    // What may follow the day: 日, then a time of day after a blank.
    QStringView rest = t.mid(i);
    if (rest.startsWith(u'日'))
        rest = rest.mid(1);
    if (!rest.isEmpty() && !rest.front().isSpace() && rest.front() != u'T')
        return {};
    return QDate(parts[0], parts[1], parts[2]);
}

QStringList workbookSheetNames(const QString &path)
{
    Handle h(path);
    return h.sheetNames();
}

Sheet readWorkbook(const QString &path, const QString &sheetName, const Progress &progress)
{
    Handle h(path);
    const QStringList names = h.sheetNames();
    int index = 0;
    if (!sheetName.isEmpty()) {
        QString wanted = sheetName.trimmed();
        if (wanted.endsWith(u'$'))
            wanted.chop(1);
        index = -1;
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(wanted, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        if (index < 0)
            throw WorkbookError(WorkbookCondition::SheetMissing,
                                QStringLiteral("工作簿“%1”中没有工作表“%2$”。").arg(native(path), wanted));
    }
    if (names.isEmpty())
        h.unreadable();

    Sheet sheet;
    sheet.name = names[index];
    if (freexl_select_active_worksheet(h.get(), static_cast<unsigned short>(index)) != FREEXL_OK)
        h.unreadable();
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(h.get(), &rows, &cols) != FREEXL_OK)
        h.unreadable();
    const Source src{h, index};
    const qint64 total = 2 * qint64(rows);
    auto report = [&](qint64 done) {
        if (progress && (done & 1023) == 0)
            progress(done, total);
    };

    // First pass: which rows hold anything, how many cells of each kind
    // every column has, and how far the columns reach.
    struct Tally {
        std::array<qint64, 3> n{}; // text, number, date
        bool any = false;
    };
    std::vector<Tally> tally(cols);
    std::vector<unsigned int> dataRows;
    int lastColumn = -1;
    for (unsigned int r = 0; r < rows; ++r) {
        report(r);
        bool any = false;
        for (unsigned short c = 0; c < cols; ++c) {
            const Cell cell = readCell(src, r, c);
            if (cell.kind == CellKind::Empty)
                continue;
            any = true;
            lastColumn = std::max<int>(lastColumn, c);
            if (r == 0)
                continue;
            Tally &t = tally[c];
            t.any = true;
            switch (cell.kind) {
            case CellKind::Text:
            case CellKind::Time: ++t.n[0]; break;
            case CellKind::Number: ++t.n[1]; break;
            case CellKind::Date: ++t.n[2]; break;
            case CellKind::Empty: break;
            }
        }
        if (r > 0 && any)
            dataRows.push_back(r);
    }
    const int columnCount = lastColumn + 1;

    std::vector<data::ColumnInfo> infos(columnCount);
    QSet<QString> used;
    for (int c = 0; c < columnCount; ++c) {
        QString name = rows > 0 ? cellText(readCell(src, 0, static_cast<unsigned short>(c))).trimmed() : QString();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        // A repeated name takes its column number; should that name be taken
        // too (a header "B_3" before two "B"), a further number follows.
        if (used.contains(name.toLower())) {
            const QString base = name + QStringLiteral("_%1").arg(c + 1);
            name = base;
            for (int k = 2; used.contains(name.toLower()); ++k)
                name = base + QStringLiteral("_%1").arg(k);
        }
        used.insert(name.toLower());
        const Tally &t = tally[c];
        Kind kind = Kind::Text;
        // The majority decides; on a tie text before date before number.
        if (t.n[2] > t.n[0] && t.n[2] >= t.n[1])
            kind = Kind::Date;
        else if (t.n[1] > t.n[0] && t.n[1] > t.n[2])
            kind = Kind::Number;
        infos[c].name = name;
        infos[c].kind = kind;
    }

    // Second pass: the cells, each read as its column's kind.
    data::ResultSetBuilder b(infos);
    b.reserve(static_cast<int>(dataRows.size()));
    qint64 done = rows;
    for (unsigned int r : dataRows) {
        report(++done);
        for (int c = 0; c < columnCount; ++c) {
            const Cell cell = readCell(src, r, static_cast<unsigned short>(c));
            switch (infos[c].kind) {
            case Kind::Text:
                if (cell.kind == CellKind::Text || cell.kind == CellKind::Time)
                    b.addUtf8(cell.text, static_cast<int>(std::strlen(cell.text)));
                else if (cell.kind == CellKind::Empty)
                    b.addNull();
                else
                    b.addText(cellText(cell));
                break;
            case Kind::Number: {
                double v = 0;
                if (cell.kind == CellKind::Number)
                    b.addNumber(cell.number);
                else if (cell.kind == CellKind::Text && readNumber(cell.text, &v))
                    b.addNumber(v);
                else
                    b.addNull();
                break;
            }
            case Kind::Date: {
                QDate d;
                if (cell.kind == CellKind::Date)
                    d = cell.text ? readerDate(cell.text) : cell.date;
                else if (cell.kind == CellKind::Text)
                    d = parseSheetDate(QString::fromUtf8(cell.text));
                if (d.isValid())
                    b.addDate(d);
                else
                    b.addNull();
                break;
            }
            default: b.addNull(); break;
            }
        }
        b.endRow();
    }
    sheet.rows = b.take();
    if (progress)
        progress(total, total);
    return sheet;
}

} // namespace pelora::reports
