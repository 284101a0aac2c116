#include "reports/xls_writer.h"

#include "data/atomic_file.h"
#include "data/dates.h"
#include "reports/compound_document.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace pelora::reports {

namespace {

// --- little-endian pieces ------------------------------------------------------

void put8(std::string &b, unsigned v)
{
    b.push_back(static_cast<char>(v & 0xff));
}
void put16(std::string &b, unsigned v)
{
    const char c[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    b.append(c, 2);
}
void put32(std::string &b, quint32 v)
{
    const char c[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    b.append(c, 4);
}
void putDouble(std::string &b, double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    put32(b, static_cast<quint32>(bits));
    put32(b, static_cast<quint32>(bits >> 32));
}
void header(std::string &b, unsigned type, unsigned length)
{
    put16(b, type);
    put16(b, length);
}
void putUtf16(std::string &b, QStringView s)
{
    for (QChar c : s)
        put16(b, c.unicode());
}

// --- record types --------------------------------------------------------------

enum : unsigned {
    RecBof = 0x0809,
    RecEof = 0x000A,
    RecCodepage = 0x0042,
    RecWindow1 = 0x003D,
    RecDateMode = 0x0022,
    RecFont = 0x0031,
    RecFormat = 0x041E,
    RecXf = 0x00E0,
    RecStyle = 0x0293,
    RecBoundSheet = 0x0085,
    RecSst = 0x00FC,
    RecContinue = 0x003C,
    RecExtSst = 0x00FF,
    RecIndex = 0x020B,
    RecDefColWidth = 0x0055,
    RecColInfo = 0x007D,
    RecDimensions = 0x0200,
    RecRow = 0x0208,
    RecDbCell = 0x00D7,
    RecLabelSst = 0x00FD,
    RecNumber = 0x0203,
    RecRk = 0x027E,
    RecBoolErr = 0x0205,
    RecWindow2 = 0x023E,
};

constexpr int kMaxRecordData = 8224;
constexpr qsizetype kMaxCellChars = 32767;
constexpr int kRowsPerBlock = 32;
constexpr int kRowRecordSize = 20;

// Cell formats (indexes of the XF records written below).
constexpr unsigned XfGeneral = 15;
constexpr unsigned XfDate = 16;
constexpr unsigned XfHeader = 17;
constexpr unsigned XfText = 18;
constexpr unsigned kDateFormatIndex = 164;
constexpr unsigned kTextFormatIndex = 49; // the built-in "@"
// Numbers with 1 to 4 fixed decimals: XF 19 to 22, formats 165 to 168.
constexpr int kMaxFixedDecimals = 4;
constexpr unsigned XfFixedDecimals = 19;
constexpr unsigned kFixedFormatIndex = 165;

unsigned numberXf(int decimals)
{
    return decimals >= 1 && decimals <= kMaxFixedDecimals ? XfFixedDecimals + static_cast<unsigned>(decimals) - 1
                                                          : XfGeneral;
}

const char16_t kFontName[] = u"宋体";
const char16_t kDateFormat[] = u"yyyy\\-mm\\-dd";

// --- the distinct texts ----------------------------------------------------------

// Every distinct text once, in order of first use: the shared string table.
// The characters live in one arena; an open-addressing table of indexes finds
// a text again without a second copy of it.
class StringTable {
public:
    quint32 intern(QStringView s)
    {
        if (slots_.empty() || (count() + 1) * 4 > slots_.size() * 3)
            grow();
        const quint32 h = hashOf(s);
        std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const quint32 slot = slots_[i];
            if (slot == 0) {
                const quint32 index = count();
                starts_.push_back(static_cast<quint64>(arena_.size()));
                arena_.insert(arena_.end(), s.utf16(), s.utf16() + s.size());
                hashes_.push_back(h);
                slots_[i] = index + 1;
                return index;
            }
            if (hashes_[slot - 1] == h && text(slot - 1) == s)
                return slot - 1;
        }
    }

    quint32 count() const { return static_cast<quint32>(hashes_.size()); }
    QStringView text(quint32 i) const
    {
        const quint64 start = starts_[i];
        const quint64 end = i + 1 < starts_.size() ? starts_[i + 1] : arena_.size();
        return QStringView(arena_.data() + start, static_cast<qsizetype>(end - start));
    }

private:
    static quint32 hashOf(QStringView s)
    {
        // FNV-1a over the UTF-16 code units.
        quint32 h = 2166136261u;
        for (QChar c : s) {
            h ^= c.unicode();
            h *= 16777619u;
        }
        return h;
    }
    void grow()
    {
        const std::size_t size = slots_.empty() ? 1024 : slots_.size() * 2;
        std::vector<quint32> table(size, 0);
        const std::size_t mask = size - 1;
        for (quint32 idx = 0; idx < count(); ++idx) {
            std::size_t i = hashes_[idx] & mask;
            while (table[i] != 0)
                i = (i + 1) & mask;
            table[i] = idx + 1;
        }
        slots_.swap(table);
    }

    std::vector<char16_t> arena_;
    std::vector<quint64> starts_;
    std::vector<quint32> hashes_;
    std::vector<quint32> slots_;
};

// --- the spilled cell records ----------------------------------------------------

// The sheet's row blocks in the order they are written: kept in memory while
// small, in an anonymous temporary file beyond that.
class Spill {
public:
    ~Spill()
    {
        if (file_)
            std::fclose(file_);
    }
    void append(const std::string &bytes)
    {
        size_ += bytes.size();
        if (!file_ && mem_.size() + bytes.size() <= kInMemory) {
            mem_ += bytes;
            return;
        }
        if (!file_) {
            file_ = std::tmpfile();
            if (!file_)
                throw WorkbookError(WorkbookCondition::NotWritable,
                                    QStringLiteral("无法建立写工作簿所需的临时文件（临时文件夹不可写或已满）。"));
            write(mem_.data(), mem_.size());
            std::string().swap(mem_);
        }
        write(bytes.data(), bytes.size());
    }
    quint64 size() const { return size_; }

    // Copies the bytes [from, to) into the sink.
    template <typename Sink>
    void copyTo(Sink &sink, quint64 from, quint64 to)
    {
        if (!file_) {
            sink.write(mem_.data() + from, static_cast<std::size_t>(to - from));
            return;
        }
        if (std::fflush(file_) != 0 || fseeko(file_, static_cast<off_t>(from), SEEK_SET) != 0)
            failTemp();
        std::string chunk(1 << 20, '\0');
        quint64 left = to - from;
        while (left > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<quint64>(left, chunk.size()));
            const std::size_t n = std::fread(chunk.data(), 1, want, file_);
            if (n == 0)
                failTemp();
            sink.write(chunk.data(), n);
            left -= n;
        }
    }

private:
    static constexpr std::size_t kInMemory = 8u << 20;
    void write(const char *p, std::size_t n)
    {
        if (n && std::fwrite(p, 1, n, file_) != n)
            failTemp();
    }
    [[noreturn]] static void failTemp()
    {
        throw WorkbookError(WorkbookCondition::NotWritable,
                            QStringLiteral("写工作簿所需的临时文件读写失败（临时文件夹所在的磁盘可能已满）。"));
    }
    std::string mem_;
    std::FILE *file_ = nullptr;
    quint64 size_ = 0;
};

// --- output ----------------------------------------------------------------------

// Buffered writing into the file being saved; counts only when there is none.
class Out {
public:
    bool failed = false; // a write into the file did not go through
    int error = 0;       // and the system's error number

    explicit Out(QFile *file) : file_(file) { buf_.reserve(kBuffer); }
    void write(const char *p, std::size_t n)
    {
        pos_ += n;
        if (!file_)
            return;
        if (buf_.size() + n > kBuffer)
            flush();
        if (n >= kBuffer) {
            raw(p, n);
            return;
        }
        buf_.append(p, n);
    }
    void write(const std::string &s) { write(s.data(), s.size()); }
    void zeros(std::size_t n)
    {
        static const char z[512] = {};
        while (n) {
            const std::size_t k = std::min<std::size_t>(n, sizeof z);
            write(z, k);
            n -= k;
        }
    }
    void flush()
    {
        if (file_ && !buf_.empty()) {
            raw(buf_.data(), buf_.size());
            buf_.clear();
        }
    }
    quint64 pos() const { return pos_; }

private:
    static constexpr std::size_t kBuffer = 1 << 20;
    void raw(const char *p, std::size_t n)
    {
        errno = 0;
        if (file_->write(p, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
            failed = true;
            error = errno == 0 ? EIO : errno;
        }
    }

    QFile *file_;
    std::string buf_;
    quint64 pos_ = 0;
};

// The sheets are named Sheet1, Sheet2, ... in the order the rows fill them.
QString sheetName(int index)
{
    return QStringLiteral("Sheet%1").arg(index + 1);
}

bool isWide(char16_t c)
{
    return c >= 0x1100 && !(c >= 0xD800 && c <= 0xDFFF);
}

// Display width of a text in character cells, for the column widths.
int displayWidth(QStringView s)
{
    int w = 0;
    for (QChar c : s) {
        if (c.unicode() == u'\n')
            break;
        w += isWide(c.unicode()) ? 2 : 1;
        if (w > 200)
            break;
    }
    return w;
}

bool fitsLatin1(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// -------------------------------------------------------------------------------------

double dateSerial(const QDate &date)
{
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    static const qint64 march1900 = QDate(1900, 3, 1).toJulianDay();
    static const qint64 jan1900 = QDate(1900, 1, 1).toJulianDay();
    if (!date.isValid())
        return 0;
    const qint64 jd = date.toJulianDay();
    if (jd < jan1900)
        return 0;
    // The spreadsheet programs count a 29 February 1900 that never was.
    return static_cast<double>(jd >= march1900 ? jd - base : jd - base - 1);
}

void checkNotLocked(const QString &path)
{
    // The spreadsheet program of this platform marks a file it shows with a
    // lock file beside it.
    const QFileInfo info(path);
    const QString marker = info.absoluteDir().filePath(QStringLiteral(".~lock.%1#").arg(info.fileName()));
    if (QFileInfo::exists(marker))
        throw WorkbookError(WorkbookCondition::Locked,
                            QStringLiteral("文件“%1”正在电子表格程序中打开，无法替换。请先在那个程序中关闭它，再重新导出。"
                                           "（如果它已经关闭，可以删除同一文件夹中的锁定文件“%2”。）")
                                .arg(nativePath(path), info.absoluteDir().relativeFilePath(marker)));
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return; // no such file: nothing to replace
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    const bool locked = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    if (locked)
        throw WorkbookError(WorkbookCondition::Locked,
                            QStringLiteral("文件“%1”正被其他程序（例如电子表格程序）打开，无法替换。"
                                           "请先在那个程序中关闭它，再重新导出。")
                                .arg(nativePath(path)));
}

struct XlsWriter::Impl {
    QString path;
    StringTable strings;
    quint32 textCells = 0; // cells that refer to the string table

    int columns = 0;
    std::vector<data::Kind> declaredKinds;
    std::vector<int> decimals;
    // Per column, for the column records: widest text, and which kinds of
    // data cells occurred (bit per kind).
    std::vector<int> widths;
    std::vector<unsigned> seenKinds;

    QStringList captions; // the header row, repeated at the top of every further sheet
    bool hasHeader = false;
    qint64 rowsGiven = 0; // over all sheets, the header row once

    int row = 0;    // the row being filled on the current sheet (0: the header)
    int col = 0;    // the next cell's column
    int rowFirst = -1, rowLast = -1;
    int usedFirstCol = -1, usedLastCol = -1;
    int firstUsedRow = -1, lastUsedRow = -1;

    // A sheet whose rows are all given: where its cells lie in the spill and
    // what its INDEX and DIMENSIONS records say.
    struct SheetPart {
        quint64 spillStart = 0;
        quint64 spillEnd = 0;
        std::vector<quint64> dbcells; // positions within the spill
        int firstUsedRow = -1;
        int lastUsedRow = -1;
        int usedLastCol = -1;
    };
    std::vector<SheetPart> sheets;
    quint64 sheetSpillStart = 0; // of the current sheet

    // The block of up to 32 rows being gathered.
    struct RowInfo {
        int row;
        int firstCol;
        int lastCol;
        quint32 cellBytes;
    };
    std::vector<RowInfo> blockRows;
    std::string blockCells;
    std::size_t rowCellsStart = 0;
    Spill spill;
    std::vector<quint64> dbcells; // positions of the DBCELL records within the spill
    std::string scratch;
    std::unique_ptr<data::PartFile> part; // the workbook written aside
    bool allGiven = false;                // the last sheet closed
    bool writtenAside = false;            // into the part file, whole
    bool finished = false;                // and moved over the target

    void ensureColumn(int c)
    {
        if (c >= MaxSheetColumns)
            throw WorkbookError(WorkbookCondition::TooManyColumns,
                                QStringLiteral("列表共有 %1 列以上，超过了 Excel 工作表最多 %2 列的限制，没有写入文件。")
                                    .arg(c + 1)
                                    .arg(MaxSheetColumns));
        if (c >= static_cast<int>(widths.size())) {
            widths.resize(c + 1, 0);
            seenKinds.resize(c + 1, 0);
        }
        columns = std::max(columns, c + 1);
    }

    // Starts a cell at the current position (throws past the sheet's limits).
    void beginCell()
    {
        if (row >= MaxSheetRows)
            nextSheet();
        ensureColumn(col);
        if (rowFirst < 0)
            rowFirst = col;
        rowLast = col;
    }
    void note(unsigned kindBit, int width)
    {
        if (row > 0)
            seenKinds[col] |= kindBit;
        widths[col] = std::max(widths[col], width);
    }
    void cellHeader(unsigned type, unsigned length, unsigned xf)
    {
        header(blockCells, type, length);
        put16(blockCells, static_cast<unsigned>(row));
        put16(blockCells, static_cast<unsigned>(col));
        put16(blockCells, xf);
    }

    void text(QStringView s, unsigned xf)
    {
        if (s.isEmpty()) {
            ++col;
            return;
        }
        // A cell holds at most 32,767 characters (the spreadsheet's own
        // limit; the string table's length field has 16 bits): a longer text
        // is cut there, never between the halves of a surrogate pair.
        if (s.size() > kMaxCellChars) {
            qsizetype n = kMaxCellChars;
            if (s[n - 1].isHighSurrogate())
                --n;
            s = s.first(n);
        }
        beginCell();
        note(1u << static_cast<int>(data::Kind::Text), displayWidth(s));
        const quint32 index = strings.intern(s);
        ++textCells;
        cellHeader(RecLabelSst, 10, xf);
        put32(blockCells, index);
        ++col;
    }

    void endRow()
    {
        if (row >= MaxSheetRows)
            nextSheet();
        if (rowFirst >= 0) {
            blockRows.push_back({row, rowFirst, rowLast,
                                 static_cast<quint32>(blockCells.size() - rowCellsStart)});
            rowCellsStart = blockCells.size();
            usedFirstCol = usedFirstCol < 0 ? rowFirst : std::min(usedFirstCol, rowFirst);
            usedLastCol = std::max(usedLastCol, rowLast);
            if (firstUsedRow < 0)
                firstUsedRow = row;
            lastUsedRow = row;
        }
        rowFirst = rowLast = -1;
        col = 0;
        ++row;
        ++rowsGiven;
        if (row % kRowsPerBlock == 0)
            flushBlock();
    }

    // Closes the current sheet: its last block, and its part of the spill.
    void closeSheet()
    {
        flushBlock();
        SheetPart sheet;
        sheet.spillStart = sheetSpillStart;
        sheet.spillEnd = spill.size();
        sheet.dbcells = std::move(dbcells);
        sheet.firstUsedRow = firstUsedRow;
        sheet.lastUsedRow = lastUsedRow;
        sheet.usedLastCol = usedLastCol;
        sheets.push_back(std::move(sheet));
        dbcells.clear();
        sheetSpillStart = spill.size();
        firstUsedRow = lastUsedRow = -1;
        usedFirstCol = usedLastCol = -1;
    }

    // A full sheet: the rows go on on a new one, below the header row again.
    // Called at the first cell of a row (or at the end of an empty row), so
    // the row's cells given so far are none.
    void nextSheet()
    {
        const int pendingCol = col;
        closeSheet();
        row = 0;
        col = 0;
        if (hasHeader) {
            for (const QString &caption : captions)
                text(caption, XfHeader);
            endRow();
            --rowsGiven; // the header row counts once
        }
        col = pendingCol;
    }

    // Writes the gathered rows as one block: their ROW records, their cells,
    // and the DBCELL record that indexes them.
    void flushBlock()
    {
        if (blockRows.empty())
            return;
        std::string &b = scratch;
        b.clear();
        for (const RowInfo &r : blockRows) {
            header(b, RecRow, 16);
            put16(b, static_cast<unsigned>(r.row));
            put16(b, static_cast<unsigned>(r.firstCol));
            put16(b, static_cast<unsigned>(r.lastCol + 1));
            put16(b, 0x00FF); // default height
            put16(b, 0);
            put16(b, 0);
            put32(b, 0x000F0100); // default format, reserved bit set
        }
        spill.append(b);
        spill.append(blockCells);
        const quint64 dbcellPos = spill.size();
        b.clear();
        const int n = static_cast<int>(blockRows.size());
        header(b, RecDbCell, 4 + 2 * n);
        put32(b, static_cast<quint32>(n * kRowRecordSize + blockCells.size()));
        put16(b, static_cast<unsigned>((n - 1) * kRowRecordSize));
        for (int i = 1; i < n; ++i)
            put16(b, blockRows[i - 1].cellBytes);
        spill.append(b);
        dbcells.push_back(dbcellPos);
        blockRows.clear();
        blockCells.clear();
        rowCellsStart = 0;
    }

    void writeAside();
    void finish();
    std::string globalsBeforeSst(const std::vector<quint64> &sheetOffsets) const;
    template <typename Sink>
    quint64 writeSst(Sink &out, quint64 sstStart, std::string *extSst) const;
    std::string sheetPrefix(const SheetPart &sheet, quint64 sheetStart, quint64 cellsStart) const;
    unsigned columnFormat(int c) const;
};

XlsWriter::XlsWriter(QString path) : d(std::make_unique<Impl>())
{
    d->path = std::move(path);
    d->blockCells.reserve(64 * 1024);
}

XlsWriter::~XlsWriter() = default;

void XlsWriter::setHeader(const QStringList &captions)
{
    if (captions.size() > MaxSheetColumns)
        d->ensureColumn(static_cast<int>(captions.size()) - 1);
    d->captions = captions;
    d->hasHeader = true;
    for (const QString &c : captions)
        d->text(c, XfHeader);
    d->columns = std::max(d->columns, static_cast<int>(captions.size()));
    if (d->columns > 0)
        d->ensureColumn(d->columns - 1);
    endRow();
}

void XlsWriter::setColumnKinds(const std::vector<data::Kind> &kinds)
{
    d->declaredKinds = kinds;
}

void XlsWriter::setColumnDecimals(const std::vector<int> &decimals)
{
    d->decimals = decimals;
}

void XlsWriter::addEmpty()
{
    ++d->col;
}

void XlsWriter::addText(QStringView text)
{
    d->text(text, XfText);
}

void XlsWriter::addNumber(double value)
{
    if (!std::isfinite(value)) {
        ++d->col;
        return;
    }
    const unsigned format =
        d->col < static_cast<int>(d->decimals.size()) ? numberXf(d->decimals[d->col]) : XfGeneral;
    d->beginCell();
    d->note(1u << static_cast<int>(data::Kind::Number), 10);
    const double r = std::nearbyint(value);
    if (r == value && r >= -536870912.0 && r < 536870912.0) {
        // An integer that fits 30 bits: the compact RK form.
        d->cellHeader(RecRk, 10, format);
        put32(d->blockCells, (static_cast<quint32>(static_cast<qint32>(r)) << 2) | 0x2u);
    } else {
        d->cellHeader(RecNumber, 14, format);
        putDouble(d->blockCells, value);
    }
    ++d->col;
}

void XlsWriter::addDate(const QDate &date)
{
    if (!date.isValid()) {
        ++d->col;
        return;
    }
    const double serial = dateSerial(date);
    if (serial <= 0) {
        d->text(data::dateText(date), XfText);
        return;
    }
    d->beginCell();
    d->note(1u << static_cast<int>(data::Kind::Date), 10);
    d->cellHeader(RecRk, 10, XfDate);
    put32(d->blockCells, (static_cast<quint32>(serial) << 2) | 0x2u);
    ++d->col;
}

void XlsWriter::addBool(bool value)
{
    d->beginCell();
    d->note(1u << static_cast<int>(data::Kind::YesNo), 5);
    d->cellHeader(RecBoolErr, 8, XfGeneral);
    put8(d->blockCells, value ? 1 : 0);
    put8(d->blockCells, 0);
    ++d->col;
}

void XlsWriter::addValue(const data::Value &v)
{
    switch (v.kind()) {
    case data::Kind::Null: addEmpty(); break;
    case data::Kind::Text: addText(v.text()); break;
    case data::Kind::Integer:
    case data::Kind::Counter: addNumber(static_cast<double>(v.integer())); break;
    case data::Kind::Number: addNumber(v.number()); break;
    case data::Kind::Date: addDate(v.date()); break;
    case data::Kind::YesNo: addBool(v.yesNo()); break;
    }
}

void XlsWriter::endRow()
{
    d->endRow();
}

qint64 XlsWriter::rowCount() const
{
    return d->rowsGiven;
}

int XlsWriter::sheetCount() const
{
    return static_cast<int>(d->sheets.size()) + 1;
}

// --- the workbook stream ------------------------------------------------------------

namespace {

void bof(std::string &b, unsigned type)
{
    header(b, RecBof, 16);
    put16(b, 0x0600);
    put16(b, type);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 6);
}

void font(std::string &b, bool bold)
{
    const QStringView name(kFontName);
    header(b, RecFont, 16 + 2 * static_cast<unsigned>(name.size()));
    put16(b, 220); // 11 points
    put16(b, 0);
    put16(b, 0x7FFF); // automatic colour
    put16(b, bold ? 700 : 400);
    put16(b, 0);
    put8(b, 0);
    put8(b, 0);
    put8(b, 0x86); // GB 2312 character set
    put8(b, 0);
    put8(b, static_cast<unsigned>(name.size()));
    put8(b, 1);
    putUtf16(b, name);
}

void xf(std::string &b, unsigned fontIndex, unsigned format, bool style, unsigned used)
{
    header(b, RecXf, 20);
    put16(b, fontIndex);
    put16(b, format);
    put16(b, style ? 0xFFF5 : 0x0001);
    put8(b, 0x20); // bottom aligned
    put8(b, 0);
    put8(b, 0);
    put8(b, used);
    put32(b, 0); // no borders
    put32(b, 0); // no fill pattern
    put16(b, 0x20C0); // automatic pattern colours
}

} // namespace

std::string XlsWriter::Impl::globalsBeforeSst(const std::vector<quint64> &sheetOffsets) const
{
    std::string b;
    bof(b, 0x0005);
    header(b, RecCodepage, 2);
    put16(b, 1200); // UTF-16
    header(b, RecWindow1, 18);
    put16(b, 0x0168);
    put16(b, 0x001E);
    put16(b, 0x3A5C);
    put16(b, 0x2328);
    put16(b, 0x0038);
    put16(b, 0);
    put16(b, 0);
    put16(b, 1);
    put16(b, 0x0258);
    header(b, RecDateMode, 2);
    put16(b, 0); // the 1900 date system
    for (int i = 0; i < 4; ++i)
        font(b, false);
    font(b, true); // index 5: index 4 does not exist
    {
        const QStringView f(kDateFormat);
        header(b, RecFormat, 5 + 2 * static_cast<unsigned>(f.size()));
        put16(b, kDateFormatIndex);
        put16(b, static_cast<unsigned>(f.size()));
        put8(b, 1);
        putUtf16(b, f);
    }
    for (int n = 1; n <= kMaxFixedDecimals; ++n) {
        const QString f = QStringLiteral("0.") + QString(n, u'0');
        header(b, RecFormat, 5 + 2 * static_cast<unsigned>(f.size()));
        put16(b, kFixedFormatIndex + static_cast<unsigned>(n) - 1);
        put16(b, static_cast<unsigned>(f.size()));
        put8(b, 1);
        putUtf16(b, f);
    }
    xf(b, 0, 0, true, 0x00);
    for (int i = 1; i < 15; ++i)
        xf(b, 0, 0, true, 0xF4);
    xf(b, 0, 0, false, 0xF8);                 // 15 general
    xf(b, 0, kDateFormatIndex, false, 0xFC);  // 16 dates
    xf(b, 5, kTextFormatIndex, false, 0xFC);  // 17 header: bold text
    xf(b, 0, kTextFormatIndex, false, 0xFC);  // 18 texts
    for (int n = 1; n <= kMaxFixedDecimals; ++n) // 19 to 22: fixed decimals
        xf(b, 0, kFixedFormatIndex + static_cast<unsigned>(n) - 1, false, 0xFC);
    header(b, RecStyle, 4);
    put16(b, 0x8000); // built-in style of XF 0: Normal
    put8(b, 0);
    put8(b, 0xFF);
    for (std::size_t i = 0; i < sheetOffsets.size(); ++i) {
        const QString name = sheetName(static_cast<int>(i));
        header(b, RecBoundSheet, 8 + static_cast<unsigned>(name.size()));
        put32(b, static_cast<quint32>(sheetOffsets[i]));
        put8(b, 0); // visible
        put8(b, 0); // worksheet
        put8(b, static_cast<unsigned>(name.size()));
        put8(b, 0);
        for (QChar c : name)
            put8(b, c.unicode());
    }
    return b;
}

// The shared string table: the SST record and as many CONTINUE records as the
// texts need; a text's characters may run on into the next record, whose
// first byte then tells their width again. Returns the bytes written; fills
// the EXTSST record (the hash table into the SST) when asked.
template <typename Sink>
quint64 XlsWriter::Impl::writeSst(Sink &out, quint64 sstStart, std::string *extSst) const
{
    const quint32 unique = strings.count();
    const quint32 perBucket = std::max<quint32>(8, (unique + 1023) / 1024);
    std::string ext;
    if (extSst) {
        put16(ext, perBucket);
    }
    std::string rec;
    rec.reserve(kMaxRecordData);
    put32(rec, textCells);
    put32(rec, unique);
    quint64 written = 0;
    unsigned type = RecSst;
    auto flush = [&] {
        std::string h;
        header(h, type, static_cast<unsigned>(rec.size()));
        out.write(h.data(), h.size());
        out.write(rec.data(), rec.size());
        written += 4 + rec.size();
        rec.clear();
        type = RecContinue;
    };
    for (quint32 i = 0; i < unique; ++i) {
        const QStringView s = strings.text(i);
        const bool compressed = fitsLatin1(s);
        const int cw = compressed ? 1 : 2;
        // A text that does not fit the rest of the record starts the next
        // one, so that a text that fits two records runs on into at most one
        // further record (some readers follow no more); a longer text runs
        // on through as many records as it needs. The header and the first
        // character always stay together.
        const int bytes = 3 + cw * static_cast<int>(s.size());
        if (static_cast<int>(rec.size()) + bytes > kMaxRecordData && rec.size() > 8)
            flush();
        if (extSst && i % perBucket == 0) {
            put32(ext, static_cast<quint32>(sstStart + written + 4 + rec.size()));
            put16(ext, static_cast<unsigned>(4 + rec.size()));
            put16(ext, 0);
        }
        put16(rec, static_cast<unsigned>(s.size()));
        put8(rec, compressed ? 0 : 1);
        qsizetype at = 0;
        while (true) {
            const int room = (kMaxRecordData - static_cast<int>(rec.size())) / cw;
            qsizetype n = std::min<qsizetype>(room, s.size() - at);
            // Never part the two halves of a surrogate pair.
            if (n > 0 && at + n < s.size() && s[at + n - 1].isHighSurrogate())
                --n;
            if (compressed) {
                for (qsizetype k = 0; k < n; ++k)
                    rec.push_back(static_cast<char>(s[at + k].unicode()));
            } else {
                putUtf16(rec, s.mid(at, n));
            }
            at += n;
            if (at >= s.size())
                break;
            flush();
            put8(rec, compressed ? 0 : 1);
        }
    }
    flush();
    if (extSst) {
        extSst->clear();
        header(*extSst, RecExtSst, static_cast<unsigned>(ext.size()));
        *extSst += ext;
    }
    return written;
}

unsigned XlsWriter::Impl::columnFormat(int c) const
{
    data::Kind k = c < static_cast<int>(declaredKinds.size()) ? declaredKinds[c] : data::Kind::Null;
    if (k == data::Kind::Null) {
        const unsigned seen = seenKinds[c];
        if (seen == (1u << static_cast<int>(data::Kind::Text)))
            k = data::Kind::Text;
        else if (seen == (1u << static_cast<int>(data::Kind::Date)))
            k = data::Kind::Date;
    }
    switch (k) {
    case data::Kind::Text: return XfText;
    case data::Kind::Date: return XfDate;
    default: return c < static_cast<int>(decimals.size()) ? numberXf(decimals[c]) : XfGeneral;
    }
}

std::string XlsWriter::Impl::sheetPrefix(const SheetPart &sheet, quint64 sheetStart, quint64 cellsStart) const
{
    const int firstRow = sheet.firstUsedRow;
    const int lastRow = sheet.lastUsedRow;
    const int lastCol = sheet.usedLastCol;
    std::string b;
    bof(b, 0x0010);
    const unsigned indexSize = 4 + 16 + 4 * static_cast<unsigned>(sheet.dbcells.size());
    header(b, RecIndex, indexSize - 4);
    put32(b, 0);
    put32(b, firstRow < 0 ? 0 : static_cast<quint32>(firstRow));
    put32(b, lastRow < 0 ? 0 : static_cast<quint32>(lastRow + 1));
    put32(b, static_cast<quint32>(sheetStart + 20 + indexSize)); // DEFCOLWIDTH follows
    for (quint64 p : sheet.dbcells)
        put32(b, static_cast<quint32>(cellsStart + (p - sheet.spillStart)));
    header(b, RecDefColWidth, 2);
    put16(b, 8);
    for (int c = 0; c < columns; ++c) {
        const int chars = std::clamp(widths[c] + 2, 6, 60);
        header(b, RecColInfo, 12);
        put16(b, static_cast<unsigned>(c));
        put16(b, static_cast<unsigned>(c));
        put16(b, static_cast<unsigned>(chars * 256));
        put16(b, columnFormat(c));
        put16(b, 0);
        put16(b, 0);
    }
    header(b, RecDimensions, 14);
    put32(b, firstRow < 0 ? 0 : static_cast<quint32>(firstRow));
    put32(b, lastRow < 0 ? 0 : static_cast<quint32>(lastRow + 1));
    put16(b, 0); // from column A: an empty leading column is part of the layout
    put16(b, lastCol < 0 ? 0 : static_cast<unsigned>(std::max(lastCol + 1, columns)));
    put16(b, 0);
    return b;
}

void XlsWriter::writeAside()
{
    d->writeAside();
}

void XlsWriter::finish()
{
    d->finish();
}

void XlsWriter::Impl::finish()
{
    if (finished)
        return;
    writeAside();
    if (const QString why = part->commit(); !why.isEmpty())
        throw WorkbookError(WorkbookCondition::NotWritable,
                            QStringLiteral("无法保存文件“%1”，原来的文件没有改变。（%2）").arg(nativePath(path), why));
    part.reset();
    finished = true;
}

void XlsWriter::Impl::writeAside()
{
    if (writtenAside)
        return;
    if (!allGiven) {
        if (col > 0 || rowFirst >= 0)
            endRow();
        closeSheet();
        allGiven = true;
    }

    // Sizes first: the sheets' positions go into the globals, the DBCELL
    // positions into each sheet's INDEX record.
    std::vector<quint64> sheetStarts(sheets.size(), 0);
    const quint64 beforeSst = globalsBeforeSst(sheetStarts).size();
    Out counter(nullptr);
    const quint64 sstSize = writeSst(counter, beforeSst, nullptr);
    const quint32 unique = strings.count();
    const quint32 perBucket = std::max<quint32>(8, (unique + 1023) / 1024);
    const quint64 extSstSize = 4 + 2 + 8 * quint64((unique + perBucket - 1) / perBucket);
    std::vector<quint64> cellsStarts(sheets.size());
    quint64 sheetEnd = beforeSst + sstSize + extSstSize + 4;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const SheetPart &sheet = sheets[i];
        sheetStarts[i] = sheetEnd;
        cellsStarts[i] = sheetEnd + sheetPrefix(sheet, 0, 0).size();
        sheetEnd = cellsStarts[i] + (sheet.spillEnd - sheet.spillStart) + 22 + 4;
    }
    if (sheetEnd > 0xFFFFFFF0ull)
        throw WorkbookError(WorkbookCondition::TooManyRows,
                            QStringLiteral("列表的内容超过了一个 Excel 97 工作簿能容纳的大小，没有写入文件。"));
    // A workbook shorter than the mini stream's cutoff is padded up to it
    // instead, as other writers do.
    const quint64 streamSize = std::max<quint64>(sheetEnd, cfb::MiniStreamCutoff);
    const cfb::Layout layout = cfb::layoutFor(streamSize);

    const QFileInfo target(path);
    const QString native = nativePath(path);
    if (!target.absoluteDir().exists())
        throw WorkbookError(WorkbookCondition::Missing,
                            QStringLiteral("文件夹“%1”不存在，无法保存“%2”。")
                                .arg(nativePath(target.absolutePath()), native));
    if (target.isDir())
        throw WorkbookError(WorkbookCondition::NotWritable,
                            QStringLiteral("无法保存“%1”：已有同名的文件夹。").arg(native));
    // Only a new path or a regular file is written (never a device, a pipe
    // or through a symbolic link), and before anything opens it: a pipe
    // opened for the lock check would wait for a writer for good.
    if (const QString problem = data::outputFileProblem(path); !problem.isEmpty())
        throw WorkbookError(WorkbookCondition::NotWritable, QStringLiteral("无法保存：%1").arg(problem));
    checkNotLocked(path);

    // Personnel data: the workbook is readable by its owner only.
    part = std::make_unique<data::PartFile>(path, /*ownerOnly=*/true);
    if (const QString why = part->open(); !why.isEmpty())
        throw WorkbookError(WorkbookCondition::NotWritable,
                            QStringLiteral("无法保存文件“%1”：没有写入该文件或其文件夹的权限，或文件只读。（%2）")
                                .arg(native, why));
    QFile &file = part->file();
    Out out(&file);

    out.write(cfb::headerOf(layout));

    // The workbook stream.
    std::string b = globalsBeforeSst(sheetStarts);
    out.write(b);
    std::string extSst;
    writeSst(out, beforeSst, &extSst);
    out.write(extSst);
    b.clear();
    header(b, RecEof, 0);
    out.write(b);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const SheetPart &sheet = sheets[i];
        out.write(sheetPrefix(sheet, sheetStarts[i], cellsStarts[i]));
        spill.copyTo(out, sheet.spillStart, sheet.spillEnd);
        b.clear();
        header(b, RecWindow2, 18);
        // Grid lines, headings, zeros; the first sheet is the one selected
        // and shown when the workbook opens.
        put16(b, i == 0 ? 0x06B6 : 0x00B6);
        put16(b, 0);
        put16(b, 0);
        put32(b, 0x40);
        put16(b, 0);
        put16(b, 0);
        put32(b, 0);
        header(b, RecEof, 0);
        out.write(b);
    }
    out.zeros(static_cast<std::size_t>(quint64(layout.streamSectors) * cfb::SectorSize - sheetEnd));

    // Directory: the root and the workbook stream; then the sector tables.
    out.write(cfb::directoryOf(u"Workbook", static_cast<quint32>(streamSize)));
    cfb::writeAllocation(layout, [&](const std::string &bytes) { out.write(bytes); });
    out.flush();

    QString why;
    if (out.failed)
        why = data::systemErrorText(out.error);
    else
        why = part->finishWriting();
    if (!why.isEmpty()) {
        part.reset();
        throw WorkbookError(WorkbookCondition::NotWritable,
                            QStringLiteral("写入文件“%1”失败（磁盘可能已满或设备出错），原来的文件没有改变。（%2）")
                                .arg(native, why));
    }
    writtenAside = true;
}

} // namespace pelora::reports
