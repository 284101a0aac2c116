#include "reports/xls_reader.h"

#include "data/dates.h"
#include "data/value.h"
#include "reports/xls_precheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <freexl.h>

#include <array>
#include <cstring>

namespace pelora::reports {

using data::Kind;

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The open workbook; closed when it goes.
class Handle {
public:
    explicit Handle(const QString &path) : path_(path)
    {
        const QFileInfo info(path);
        if (!info.exists())
            throw WorkbookError(WorkbookCondition::Missing, QStringLiteral("找不到文件“%1”。").arg(native(path)));
        if (info.isDir() || !info.isReadable())
            throw WorkbookError(WorkbookCondition::Unreadable,
                                QStringLiteral("无法读取“%1”：它不是文件，或没有读取它的权限。").arg(native(path)));
        // The parser trusts the file's own tables: look them over first, and
        // give it a copy in which the dates read as plain numbers.
        QString parsed = path;
        {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw WorkbookError(WorkbookCondition::Unreadable,
                                    QStringLiteral("无法读取“%1”：没有读取它的权限，或它正被独占使用。").arg(native(path)));
            const QByteArray bytes = file.readAll();
            inspection_ = inspectWorkbook(bytes);
            if (!inspection_.sound)
                unreadable();
            if (!inspection_.patches.empty()) {
                QByteArray copy = bytes;
                for (const auto &[offset, value] : inspection_.patches)
                    copy[static_cast<qsizetype>(offset)] = value;
                copy_.setFileTemplate(QDir::tempPath() + QStringLiteral("/pelora-workbook-XXXXXX.xls"));
                if (!copy_.open() || copy_.write(copy) != copy.size() || !copy_.flush())
                    throw WorkbookError(WorkbookCondition::Unreadable,
                                        QStringLiteral("读取工作簿“%1”时无法建立临时文件（临时文件夹不可写或已满）。")
                                            .arg(native(path)));
                parsed = copy_.fileName();
            }
        }
        const int rc = freexl_open(QFile::encodeName(parsed).constData(), &h_);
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
    QString path_;
    WorkbookInspection inspection_;
    QTemporaryFile copy_;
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
    case FREEXL_CELL_SST_TEXT:
        if (v.value.text_value && v.value.text_value[0] != '\0') {
            c.kind = CellKind::Text;
            c.text = v.value.text_value;
        }
        break;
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
