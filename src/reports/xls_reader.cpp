#include "reports/xls_reader.h"

#include "data/dates.h"
#include "data/half_width.h"
#include "data/value.h"
#include "reports/xls_precheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <freexl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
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

[[noreturn]] void readFailed(const QString &path)
{
    refuse(path, QStringLiteral("读取文件时出错（%1）。").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

// The same through this process, where the kernel cannot copy.
qint64 copyByReading(int from, int to, const QString &path)
{
    std::string chunk(1 << 20, '\0');
    qint64 have = 0;
    for (;;) {
        const ssize_t n = ::read(from, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readFailed(path);
        if (n == 0)
            break;
        have += n;
        if (have > MaxWorkbookBytes)
            refuse(path, tooLarge(have));
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, chunk.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return -1;
            done += w;
        }
    }
    return have;
}

// The whole file behind the descriptor copied into a memory file (the
// kernel copies it, nothing passes through this process); refused when it
// has grown beyond the limit since it was looked at. Returns its size.
qint64 copyIntoMemory(int from, int to, const QString &path)
{
    qint64 have = 0;
    for (;;) {
        const qint64 room = MaxWorkbookBytes + 1 - have;
        if (room <= 0)
            refuse(path, tooLarge(have));
        const ssize_t n = ::sendfile(to, from, nullptr, static_cast<std::size_t>(std::min<qint64>(room, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == ENOMEM)
            return -1;
        if (n < 0 && (errno == EINVAL || errno == ENOSYS) && have == 0)
            return copyByReading(from, to, path);
        if (n < 0)
            readFailed(path);
        if (n == 0)
            break;
        have += n;
    }
    if (have > MaxWorkbookBytes)
        refuse(path, tooLarge(have));
    return have;
}

// A shared mapping of a memory file, undone when it goes.
class Mapping {
public:
    Mapping(int fd, qint64 size) : size_(size)
    {
        if (size > 0) {
            void *p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            data_ = p == MAP_FAILED ? nullptr : static_cast<char *>(p);
        }
    }
    ~Mapping()
    {
        if (data_)
            ::munmap(data_, static_cast<std::size_t>(size_));
    }
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;
    bool ok() const { return size_ == 0 || data_; }
    char *data() const { return data_; }
    qint64 size() const { return size_; }

private:
    char *data_ = nullptr;
    qint64 size_;
};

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
        // The file is read once, into an anonymous memory file that nothing
        // outlives: the check reads it there and changes it in place, and the
        // parser reads it through a descriptor of this process.
        const Fd file = openChecked(path);
        copy_ = Fd(::memfd_create("pelora-workbook", MFD_CLOEXEC));
        const qint64 size = copy_.get() < 0 ? -1 : copyIntoMemory(file.get(), copy_.get(), path);
        if (size < 0)
            outOfMemory();
        {
            const Mapping bytes(copy_.get(), size);
            if (!bytes.ok())
                outOfMemory();
            inspection_ = inspectWorkbook(QByteArrayView(bytes.data(), static_cast<qsizetype>(size)));
            if (!inspection_.sound)
                unreadable();
            for (const auto &[offset, value] : inspection_.patches)
                bytes.data()[offset] = value;
            for (const auto &[offset, run] : inspection_.rewrites)
                std::memcpy(bytes.data() + offset, run.data(), run.size());
        }
        const QByteArray parsed = descriptorPath(copy_.get());
        const int rc = freexl_open(parsed.constData(), &h_);
        if (rc != FREEXL_OK) {
            h_ = nullptr;
            if (rc == FREEXL_INSUFFICIENT_MEMORY)
                outOfMemory();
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

    [[noreturn]] void outOfMemory() const
    {
        throw WorkbookError(WorkbookCondition::Unreadable,
                            QStringLiteral("读取工作簿“%1”时内存不足。").arg(native(path_)));
    }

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
    QString path_;
    Fd copy_;
    WorkbookInspection inspection_;
    const void *h_ = nullptr;
};

enum class CellKind : std::uint8_t { Empty, Text, Number, Date, BadDate, Time };

// A cell as read: 16 bytes, so that a sheet's cells can be kept while its
// columns' kinds are decided.
struct Cell {
    CellKind kind = CellKind::Empty;
    union {
        double number = 0;
        const char *text; // Text, Time, BadDate (a date the parser gave as text that reads as none): UTF-8 owned by the reader
        qint64 day;       // Date: its Julian day
    };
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

Cell numberCell(double v)
{
    Cell c;
    c.kind = CellKind::Number;
    c.number = v;
    return c;
}

// A date cell from a serial; a serial that gives no date stays a number.
Cell serialCell(double serial, bool date1904)
{
    const QDate d = serialDate(serial, date1904);
    if (!d.isValid())
        return numberCell(serial);
    Cell c;
    c.kind = CellKind::Date;
    c.day = d.toJulianDay();
    return c;
}

Cell textCell(CellKind kind, const char *text)
{
    Cell c;
    if (text && text[0] != '\0') {
        c.kind = kind;
        c.text = text;
    }
    return c;
}

Cell readCell(const Source &src, unsigned int row, unsigned short col)
{
    const void *h = src.handle.get();
    FreeXL_CellValue v;
    if (freexl_get_cell_value(h, row, col, &v) != FREEXL_OK)
        return {};
    const WorkbookInspection &inspection = src.handle.inspection();
    switch (v.type) {
    case FREEXL_CELL_NULL: {
        // A formula: the result the spreadsheet program stored with it.
        using Result = WorkbookInspection::FormulaResult;
        if (inspection.formulas.empty())
            return {};
        const Result *f = inspection.formula(src.sheet, row, col);
        if (!f)
            return {};
        if (f->kind == Result::Kind::Text)
            return textCell(CellKind::Text, f->text.c_str());
        if (f->kind == Result::Kind::Date)
            return serialCell(f->number, inspection.date1904);
        return numberCell(f->number);
    }
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE: {
        const double n = v.type == FREEXL_CELL_INT ? v.value.int_value : v.value.double_value;
        if (inspection.isDateCell(src.sheet, row, col))
            return serialCell(n, inspection.date1904);
        return numberCell(n);
    }
    case FREEXL_CELL_TEXT: return textCell(CellKind::Text, v.value.text_value);
    case FREEXL_CELL_SST_TEXT: return textCell(CellKind::Text, inspection.sharedText(v.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        if (!v.value.text_value)
            return {};
        const QDate d = readerDate(v.value.text_value);
        if (!d.isValid())
            return textCell(CellKind::BadDate, v.value.text_value);
        Cell c;
        c.kind = CellKind::Date;
        c.day = d.toJulianDay();
        return c;
    }
    case FREEXL_CELL_TIME: return textCell(CellKind::Time, v.value.text_value);
    default: return {};
    }
}

QString cellText(const Cell &c)
{
    switch (c.kind) {
    case CellKind::Empty: return {};
    case CellKind::Number:
        // A whole number too large to be held exactly (an identity number
        // typed as a number) reads as the spreadsheet program shows it,
        // never as digits that look exact but are not.
        if (std::fabs(c.number) >= InexactNumberLimit)
            return QString::number(c.number, 'E', 14);
        return data::formatNumber(c.number);
    case CellKind::Date: return data::dateText(QDate::fromJulianDay(c.day));
    case CellKind::BadDate:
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
    // The spellings of the date boxes, with a time of day after the date
    // dropped ("2007-1-1 8:30", "2007-01-01T08:30:00").
    static const QRegularExpression timeOfDay(
        QStringLiteral("(?:[\\sT]+)[0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:\\.[0-9]*)?)?$"));
    QString t = data::halfWidth(text).trimmed();
    t.remove(timeOfDay);
    return data::parseTypedDate(t);
}

QStringList workbookSheetNames(const QString &path)
{
    Handle h(path);
    return h.sheetNames();
}

Sheet readWorkbook(const QString &path, const QString &sheetName, const Progress &progress, ColumnKinds kinds)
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

    // One pass over the parser's cells: the header row, the cells of every
    // row that holds anything (up to its last cell), how many cells of each
    // kind every column has, and how far the columns reach.
    struct Tally {
        std::array<qint64, 3> n{}; // text, number, date
    };
    std::vector<Tally> tally(cols);
    std::vector<Cell> headerCells(cols);
    struct KeptRow {
        unsigned int row;
        std::size_t first; // in kept
        int count;
    };
    std::vector<KeptRow> keptRows;
    std::vector<Cell> kept;
    std::vector<Cell> line(cols);
    int lastColumn = -1;
    for (unsigned int r = 0; r < rows; ++r) {
        report(r);
        int last = -1;
        for (unsigned short c = 0; c < cols; ++c) {
            const Cell cell = readCell(src, r, c);
            line[c] = cell;
            if (cell.kind == CellKind::Empty)
                continue;
            last = c;
            if (r == 0)
                continue;
            Tally &t = tally[c];
            switch (cell.kind) {
            case CellKind::Text:
            case CellKind::Time: ++t.n[0]; break;
            case CellKind::Number: ++t.n[1]; break;
            case CellKind::Date:
            case CellKind::BadDate: ++t.n[2]; break;
            case CellKind::Empty: break;
            }
        }
        if (last < 0)
            continue;
        lastColumn = std::max(lastColumn, last);
        if (r == 0) {
            headerCells = line;
            continue;
        }
        keptRows.push_back({r, kept.size(), last + 1});
        kept.insert(kept.end(), line.begin(), line.begin() + last + 1);
    }
    const int columnCount = lastColumn + 1;

    std::vector<data::ColumnInfo> infos(columnCount);
    QSet<QString> used;
    for (int c = 0; c < columnCount; ++c) {
        QString name = cellText(headerCells[c]).trimmed();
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
        if (kinds == ColumnKinds::AllText)
            kind = Kind::Text;
        else if (t.n[2] > t.n[0] && t.n[2] >= t.n[1])
            kind = Kind::Date;
        else if (t.n[1] > t.n[0] && t.n[1] > t.n[2])
            kind = Kind::Number;
        infos[c].name = name;
        infos[c].kind = kind;
    }

    // The cells kept, each read as its column's kind.
    data::ResultSetBuilder b(infos);
    b.reserve(static_cast<int>(keptRows.size()));
    static const Cell empty;
    sheet.sheetRows.reserve(keptRows.size());
    for (const KeptRow &k : keptRows) {
        report(qint64(rows) + k.row);
        sheet.sheetRows.push_back(static_cast<int>(k.row) + 1);
        for (int c = 0; c < columnCount; ++c) {
            const Cell &cell = c < k.count ? kept[k.first + c] : empty;
            switch (infos[c].kind) {
            case Kind::Text:
                if (cell.kind == CellKind::Text || cell.kind == CellKind::Time || cell.kind == CellKind::BadDate)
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
                    d = QDate::fromJulianDay(cell.day);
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
    kept = std::vector<Cell>();
    sheet.rows = b.take();
    if (progress)
        progress(total, total);
    return sheet;
}

} // namespace pelora::reports
