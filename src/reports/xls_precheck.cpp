#include "reports/xls_precheck.h"

#include "reports/compound_document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pelora::reports {

namespace {

constexpr std::uint32_t kFree = cfb::FreeSector;
constexpr std::uint32_t kEndOfChain = cfb::EndOfChain;

std::uint16_t u16(const char *p)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

std::uint32_t u32(const char *p)
{
    return static_cast<std::uint32_t>(u16(p)) | (static_cast<std::uint32_t>(u16(p + 2)) << 16);
}

// A string of the workbook format inside one record: character count (2
// bytes at `at`, unless given), option flags, optional run and extension
// counts, then the characters. The end of its characters, or 0 when they do
// not fit the record.
std::size_t stringEnd(const char *rec, std::size_t len, std::size_t at)
{
    if (at + 3 > len)
        return 0;
    const std::uint16_t cch = u16(rec + at);
    const unsigned flags = static_cast<unsigned char>(rec[at + 2]);
    std::size_t p = at + 3;
    if (flags & 0x08)
        p += 2;
    if (flags & 0x04)
        p += 4;
    p += std::size_t(cch) * ((flags & 0x01) ? 2 : 1);
    return cch > 0 && p <= len ? p : 0;
}

class Container {
public:
    explicit Container(QByteArrayView file) : f_(file) {}

    bool check() { return header() && fat() && directory() && stream() && records() && longTexts(); }

private:
    bool inFile(std::uint64_t s) const { return s < sectors_; }
    const char *sector(std::uint32_t s) const { return f_.data() + (static_cast<std::uint64_t>(s) + 1) * size_; }

    bool header()
    {
        if (f_.size() < cfb::HeaderSize + cfb::SectorSize)
            return false;
        const char *h = f_.data();
        if (std::memcmp(h, cfb::Magic, cfb::MagicLength) != 0 || u16(h + cfb::header::ByteOrder) != cfb::ByteOrderMark)
            return false;
        const std::uint16_t shift = u16(h + cfb::header::SectorShift);
        if (shift != cfb::SectorShift && shift != cfb::LargeSectorShift)
            return false;
        size_ = 1u << shift;
        if (u16(h + cfb::header::MiniSectorShift) != cfb::MiniSectorShift
            || u32(h + cfb::header::MiniStreamCutoff) != cfb::MiniStreamCutoff)
            return false;
        if (static_cast<std::uint64_t>(f_.size()) < 2ull * size_)
            return false;
        sectors_ = static_cast<std::uint64_t>(f_.size()) / size_ - 1;
        return true;
    }

    // The allocation table as the reader assembles it: the sectors the
    // header names, then those of the chain of further index sectors.
    bool addFatSector(std::uint32_t s)
    {
        if (!inFile(s) || fat_.size() > sectors_ + size_)
            return false;
        const char *p = sector(s);
        for (std::uint32_t k = 0; k < size_ / 4; ++k)
            fat_.push_back(u32(p + 4 * k));
        return true;
    }

    bool fat()
    {
        const char *h = f_.data();
        for (int i = 0; i < cfb::HeaderDifatEntries; ++i) {
            const std::uint32_t s = u32(h + cfb::header::Difat + 4 * i);
            if (s != kFree && !addFatSector(s))
                return false;
        }
        const std::uint32_t difatCount = u32(h + cfb::header::DifatSectors);
        if (difatCount > sectors_)
            return false;
        std::uint32_t s = u32(h + cfb::header::FirstDifatSector);
        const std::uint32_t perSector = size_ / 4;
        for (std::uint32_t blocks = 0; blocks < difatCount; ++blocks) {
            if (!inFile(s))
                return false;
            const char *p = sector(s);
            for (std::uint32_t k = 0; k + 1 < perSector; ++k) {
                const std::uint32_t v = u32(p + 4 * k);
                if (v == kEndOfChain)
                    return blocks + 1 == difatCount && !fat_.empty();
                if (v != kFree && !addFatSector(v))
                    return false;
            }
            s = u32(p + 4 * (perSector - 1));
        }
        const std::uint32_t miniFatCount = u32(h + cfb::header::MiniFatSectors);
        if (miniFatCount > 0 && (miniFatCount > sectors_ || !inFile(u32(h + cfb::header::FirstMiniFatSector))))
            return false;
        return !fat_.empty();
    }

    // The entries of the directory's first sector, as the reader scans them
    // for the workbook stream.
    bool directory()
    {
        const std::uint32_t dir = u32(f_.data() + cfb::header::FirstDirectorySector);
        if (!inFile(dir))
            return false;
        const char *d = sector(dir);
        // The reader may go past the entry it should stop at: every name
        // must fit its field.
        constexpr int entrySize = cfb::DirectoryEntrySize;
        for (std::uint32_t e = 0; e < size_ / entrySize; ++e) {
            const std::uint16_t nameBytes = u16(d + entrySize * e + cfb::entry::NameBytes);
            if (nameBytes > cfb::entry::NameBytes || nameBytes % 2 != 0)
                return false;
        }
        for (std::uint32_t e = 0; e < size_ / entrySize; ++e) {
            const char *entry = d + entrySize * e;
            const std::uint16_t nameBytes = u16(entry + cfb::entry::NameBytes);
            std::u16string name;
            for (int i = 0; i + 1 < nameBytes; i += 2) {
                const char16_t c = u16(entry + i);
                if (c == 0)
                    break;
                name.push_back(c);
            }
            if (name == u"Root Entry") {
                rootStart_ = u32(entry + cfb::entry::StartSector);
                rootSize_ = u32(entry + cfb::entry::StreamSize);
                haveRoot_ = true;
            }
            if ((name == u"Workbook" || name == u"Book") && u32(entry + cfb::entry::StartSector) != kFree) {
                start_ = u32(entry + cfb::entry::StartSector);
                streamSize_ = u32(entry + cfb::entry::StreamSize);
                return true;
            }
        }
        return false;
    }

    // A chain of distinct sectors in the file that ends properly, read into
    // `out` up to `bytes`; with `exact`, the chain must end there.
    bool chain(std::uint32_t s, std::uint64_t bytes, bool exact, std::string &out)
    {
        if (bytes > static_cast<std::uint64_t>(f_.size()))
            return false;
        std::vector<bool> seen(fat_.size(), false);
        out.reserve(static_cast<std::size_t>(bytes));
        while (s != kEndOfChain) {
            if (s >= fat_.size() || !inFile(s) || seen[s])
                return false;
            if (exact && out.size() >= bytes)
                return false;
            seen[s] = true;
            chainSectors_.push_back(s);
            if (out.size() < bytes)
                out.append(sector(s), std::min<std::size_t>(size_, static_cast<std::size_t>(bytes - out.size())));
            s = fat_[s];
        }
        return out.size() == bytes;
    }

    // The workbook stream as the reader takes it: a small workbook (when
    // the file has a mini stream) from the start of the root entry's
    // stream, a larger one from its own chain of sectors.
    bool stream()
    {
        mini_ = u32(f_.data() + cfb::header::MiniFatSectors) > 0 && streamSize_ <= cfb::MiniStreamCutoff;
        chainSectors_.clear();
        if (!mini_)
            return chain(start_, streamSize_, false, stream_);
        std::string container;
        if (!haveRoot_ || rootSize_ < streamSize_ || !chain(rootStart_, rootSize_, true, container))
            return false;
        stream_ = container.substr(0, streamSize_);
        return true;
    }

    bool zerosFrom(std::size_t pos) const
    {
        for (std::size_t i = pos; i < stream_.size(); ++i)
            if (stream_[i] != 0)
                return false;
        return true;
    }

    // The records of the stream, those the reader interprets checked
    // against their own lengths and the sheet dimensions.
    bool records()
    {
        std::size_t pos = 0;
        bool inSubstream = false, sawBof = false, sawSst = false, inSst = false;
        bool haveDimension = false;
        std::uint32_t rows = 0, columns = 0, xfCount = 0;
        while (pos < stream_.size()) {
            if (!inSubstream && sawBof && zerosFrom(pos))
                return true;
            if (pos + 4 > stream_.size())
                return false;
            const std::uint16_t type = u16(stream_.data() + pos);
            const std::uint16_t len = u16(stream_.data() + pos + 2);
            if (len > (mini_ ? 8191 : 8224) || pos + 4 + len > stream_.size())
                return false;
            const char *rec = stream_.data() + pos + 4;
            pos += 4 + len;
            if (inSst && type == 0x003C) {
                sstRecords_.push_back({pos - len, len});
                if (!sstContinue(rec, len))
                    return false;
                continue;
            }
            if (inSst && sst_.pendingChars > 0)
                return false; // a text broken off at the end of the table
            inSst = false;
            if (!inSubstream) {
                if (type != 0x0809 || len < 8 || u16(rec) != 0x0600)
                    return false; // only Excel 97 and later workbooks
                if (sawBof) {
                    // A sheet: the one whose BOUNDSHEET record names this
                    // place (as the parser finds it); its dates by the
                    // formats of the globals.
                    const auto at = std::find(sheetOffsets_.begin(), sheetOffsets_.end(), pos - 4 - len);
                    sheet_ = at == sheetOffsets_.end() ? -1 : static_cast<int>(at - sheetOffsets_.begin());
                    result_.dates.resize(sheetOffsets_.size());
                    result_.formulas.resize(sheetOffsets_.size());
                    if (dateXf_.size() != xfFormats_.size()) {
                        dateXf_.clear();
                        for (std::uint16_t f : xfFormats_)
                            dateXf_.push_back(isDateFormatIndex(f));
                    }
                }
                inSubstream = sawBof = true;
                haveDimension = false;
                continue;
            }
            const std::size_t recordAt = pos - len;
            auto cell = [&](std::size_t minLen) {
                if (len < minLen || !haveDimension)
                    return false;
                return u16(rec) < rows && u16(rec + 2) < columns && u16(rec + 4) < xfCount;
            };
            switch (type) {
            case 0x0809: return false; // nested substreams
            case 0x000A: inSubstream = false; break;
            case 0x002F: return false; // encrypted
            case 0x00FC:
                if (sawSst || len < 8 || u32(rec + 4) > 1024 * 1024)
                    return false;
                sawSst = inSst = true;
                sst_ = {};
                sst_.remaining = u32(rec + 4);
                sstRecords_.push_back({pos - len, len});
                if (!sstStrings(rec, len, 8))
                    return false;
                break;
            case 0x0085: {
                if (len < 8 || rec[6] == 0)
                    return false;
                sheetOffsets_.push_back(u32(rec));
                const unsigned flags = static_cast<unsigned char>(rec[7]);
                if (flags > 1 || 8u + static_cast<unsigned char>(rec[6]) * (flags ? 2u : 1u) > len)
                    return false;
                break;
            }
            case 0x041E:
                if (len < 2 || !stringEnd(rec, len, 2))
                    return false;
                format(rec, len, recordAt);
                break;
            case 0x00E0: {
                if (len < 20)
                    return false;
                ++xfCount;
                const std::uint16_t f = u16(rec + 2);
                xfFormats_.push_back(f);
                if ((f >= 14 && f <= 22) || (f >= 45 && f <= 47)) {
                    patch(recordAt + 2, 0);
                    patch(recordAt + 3, 0);
                }
                break;
            }
            case 0x0022:
                if (len >= 2)
                    result_.date1904 = u16(rec) == 1;
                break;
            case 0x0200:
                if (len < 14 || haveDimension)
                    return false;
                rows = u32(rec + 4);
                columns = u16(rec + 10);
                if (rows > 65536 || columns > 256 || u32(rec) > rows || u16(rec + 8) > columns)
                    return false;
                // The parser holds a cell for every place of every sheet.
                totalCells_ += std::uint64_t(rows) * columns;
                if (totalCells_ > kMaxCells)
                    return false;
                haveDimension = true;
                if (sheet_ >= 0) {
                    auto &d = result_.dates[sheet_];
                    d.rows = rows;
                    d.columns = columns;
                    d.bits.assign((std::uint64_t(rows) * columns + 63) / 64, 0);
                }
                break;
            case 0x0203: // NUMBER
                if (!cell(14))
                    return false;
                noteDate(u16(rec), u16(rec + 2), u16(rec + 4));
                break;
            case 0x0205: // BOOLERR
                if (!cell(8))
                    return false;
                break;
            case 0x027E: // RK
                if (!cell(10))
                    return false;
                noteDate(u16(rec), u16(rec + 2), u16(rec + 4));
                break;
            case 0x00FD: // LABELSST
                if (!cell(10))
                    return false;
                break;
            case 0x0006: // FORMULA: its stored result
                if (!cell(20))
                    return false;
                pendingString_ = formulaResult(rec);
                break;
            case 0x0207: // STRING: the text result of the formula before it
                if (pendingString_ && len >= 3) {
                    const std::uint16_t cch = u16(rec);
                    const unsigned flags = static_cast<unsigned char>(rec[2]);
                    const std::size_t width = (flags & 0x01) ? 2 : 1;
                    std::u16string text;
                    for (std::size_t i = 0, p = 3; i < cch && p + width <= len; ++i, p += width)
                        text.push_back(width == 2 ? u16(rec + p) : static_cast<unsigned char>(rec[p]));
                    pendingString_->kind = WorkbookInspection::FormulaResult::Kind::Text;
                    pendingString_->text = utf8(text);
                }
                pendingString_ = nullptr;
                break;
            case 0x0204: // LABEL
                if (!cell(9) || !stringEnd(rec, len, 6))
                    return false;
                break;
            case 0x00BD: { // MULRK: row, first column, (format, RK) pairs, last column
                if (len < 12 || (len - 6) % 6 != 0 || !haveDimension)
                    return false;
                const std::uint32_t first = u16(rec + 2);
                const std::uint32_t count = (len - 6) / 6;
                if (u16(rec) >= rows || u16(rec + len - 2) != first + count - 1 || first + count > columns)
                    return false;
                for (std::uint32_t k = 0; k < count; ++k) {
                    if (u16(rec + 4 + 6 * k) >= xfCount)
                        return false;
                    noteDate(u16(rec), first + k, u16(rec + 4 + 6 * k));
                }
                break;
            }
            default: break;
            }
        }
        return sawBof && !inSubstream;
    }

    // The shared strings. A text's header stays in one record; its
    // characters may run on through any number of further records, each of
    // which begins with the width of the characters in it; its formatting
    // data may run on into the next record only.
    struct SstState {
        std::uint32_t remaining = 0;     // texts still to come
        std::uint32_t pendingChars = 0;  // characters running on into the next record
        std::size_t pendingExtra = 0;    // and the formatting data after them
        std::size_t pendingSkip = 0;     // formatting data of a whole text running on
        int pieces = 0;                  // records the running text has used so far
    };
    SstState sst_;
    // The SST record and its CONTINUE records: where each one's data begins
    // in the stream, and its length.
    std::vector<std::pair<std::size_t, std::size_t>> sstRecords_;
    // Some text runs on through more than one further record, which the
    // parser cannot follow.
    bool longText_ = false;

    bool sstStrings(const char *rec, std::size_t len, std::size_t at)
    {
        while (sst_.remaining > 0 && at < len) {
            if (at + 3 > len)
                return false;
            const std::uint16_t cch = u16(rec + at);
            const unsigned flags = static_cast<unsigned char>(rec[at + 2]);
            std::size_t p = at + 3;
            std::size_t extra = 0;
            if (flags & 0x08) {
                if (p + 2 > len)
                    return false;
                extra += 4 * std::size_t(u16(rec + p));
                p += 2;
            }
            if (flags & 0x04) {
                if (p + 4 > len)
                    return false;
                extra += u32(rec + p);
                p += 4;
            }
            if (cch == 0)
                return false;
            const std::size_t width = (flags & 0x01) ? 2 : 1;
            const std::size_t bytes = cch * width;
            // A NUL inside a text would end it in the parser: the reader
            // then takes the texts from its own table, where nothing is cut.
            for (std::size_t i = p; i + width <= std::min(len, p + bytes); i += width)
                if ((width == 2 ? u16(rec + i) : static_cast<unsigned char>(rec[i])) == 0)
                    longText_ = true;
            if (p + bytes > len) {
                // Runs on into the next record.
                const std::size_t here = len - p;
                if (here % width != 0)
                    return false;
                sst_.pendingChars = static_cast<std::uint32_t>(cch - here / width);
                sst_.pendingExtra = extra;
                sst_.pieces = 1;
                return true;
            }
            p += bytes;
            --sst_.remaining;
            if (p + extra > len) {
                // Formatting data that runs on into the next record, where
                // the reader skips it.
                sst_.pendingSkip = p + extra - len;
                return true;
            }
            at = p + extra;
        }
        return true;
    }

    bool sstContinue(const char *rec, std::size_t len)
    {
        std::size_t at = 0;
        if (sst_.pendingSkip > 0) {
            // The next text must begin inside this record.
            if (sst_.pendingSkip > len || (sst_.pendingSkip == len && sst_.remaining > 0))
                return false;
            at = sst_.pendingSkip;
            sst_.pendingSkip = 0;
        } else if (sst_.pendingChars > 0) {
            if (len < 1)
                return false;
            const std::size_t width = (static_cast<unsigned char>(rec[0]) & 0x01) ? 2 : 1;
            const std::size_t chars = 1 + sst_.pendingChars * width;
            if (++sst_.pieces > 2)
                longText_ = true;
            if (chars > len) {
                // The characters fill this record and run on once more.
                if ((len - 1) % width != 0)
                    return false;
                sst_.pendingChars -= static_cast<std::uint32_t>((len - 1) / width);
                return true;
            }
            // The formatting data after the last characters stays in this
            // record.
            if (chars + sst_.pendingExtra > len)
                return false;
            at = chars + sst_.pendingExtra;
            sst_.pendingChars = 0;
            --sst_.remaining;
        }
        return sstStrings(rec, len, at);
    }

    // When a text runs on further than the parser follows, the reader takes
    // every text of the table from here, and the parser is given a table of
    // stand-ins in the same place (each the text's position, written with
    // standInDigit), followed by records it passes over, so that nothing
    // after the table moves.
    bool longTexts()
    {
        if (!longText_)
            return true;
        if (mini_ || sstRecords_.empty())
            return false;
        result_.sharedTexts = sharedTexts();
        const std::size_t spanStart = sstRecords_.front().first - 4;
        const std::size_t spanEnd = sstRecords_.back().first + sstRecords_.back().second;

        std::string table;
        auto record = [&](std::uint16_t type, const std::string &data) {
            table.push_back(static_cast<char>(type & 0xff));
            table.push_back(static_cast<char>(type >> 8));
            table.push_back(static_cast<char>(data.size() & 0xff));
            table.push_back(static_cast<char>(data.size() >> 8));
            table += data;
        };
        constexpr std::size_t maxData = 8224;
        const std::uint32_t count = static_cast<std::uint32_t>(result_.sharedTexts.size());
        std::string data(stream_, sstRecords_.front().first, 4); // the number of cells that refer to the table
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>((count >> (8 * i)) & 0xff));
        std::uint16_t type = 0x00FC;
        std::string digits;
        for (std::uint32_t i = 0; i < count; ++i) {
            digits.clear();
            std::uint32_t v = i;
            do {
                digits.insert(digits.begin(), static_cast<char>(WorkbookInspection::FirstStandInDigit + v % WorkbookInspection::StandInBase));
                v /= WorkbookInspection::StandInBase;
            } while (v > 0);
            if (data.size() + 3 + digits.size() > maxData) {
                record(type, data);
                data.clear();
                type = 0x003C;
            }
            data.push_back(static_cast<char>(digits.size()));
            data.push_back('\0');
            data.push_back('\0'); // compressed characters
            data += digits;
        }
        record(type, data);
        // Records of a type the parser does not know take up the rest.
        if (table.size() > spanEnd - spanStart || spanEnd - spanStart - table.size() < 4)
            return false;
        std::size_t rest = spanEnd - spanStart - table.size();
        while (rest > 0) {
            std::size_t take = std::min<std::size_t>(rest, 4 + maxData);
            if (rest - take > 0 && rest - take < 4)
                take -= 4;
            record(kPassedOverRecord, std::string(take - 4, '\0'));
            rest -= take;
        }
        // In pieces of the file, each within one sector.
        for (std::size_t pos = spanStart; pos < spanEnd;) {
            const std::size_t n = std::min<std::size_t>(spanEnd - pos, size_ - pos % size_);
            const std::uint32_t s = chainSectors_[pos / size_];
            result_.rewrites.push_back({(std::uint64_t(s) + 1) * size_ + pos % size_, table.substr(pos - spanStart, n)});
            pos += n;
        }
        return true;
    }

    // The texts of the shared string table, whose layout records() has
    // checked.
    std::vector<std::string> sharedTexts() const
    {
        std::vector<std::string> out;
        std::size_t r = 0;
        const char *rec = stream_.data() + sstRecords_[0].first;
        std::size_t len = sstRecords_[0].second;
        const std::uint32_t count = u32(rec + 4);
        std::size_t at = 8;
        auto next = [&] {
            if (++r >= sstRecords_.size())
                return false;
            rec = stream_.data() + sstRecords_[r].first;
            len = sstRecords_[r].second;
            return true;
        };
        std::u16string text;
        while (out.size() < count) {
            if (at >= len) {
                if (!next())
                    break;
                at = 0;
                continue;
            }
            const std::uint16_t cch = u16(rec + at);
            const unsigned flags = static_cast<unsigned char>(rec[at + 2]);
            std::size_t p = at + 3;
            std::size_t extra = 0;
            if (flags & 0x08) {
                extra += 4 * std::size_t(u16(rec + p));
                p += 2;
            }
            if (flags & 0x04) {
                extra += u32(rec + p);
                p += 4;
            }
            std::size_t width = (flags & 0x01) ? 2 : 1;
            text.clear();
            for (std::size_t left = cch;;) {
                const std::size_t take = std::min(left, (len - p) / width);
                for (std::size_t i = 0; i < take; ++i, p += width)
                    text.push_back(width == 2 ? u16(rec + p) : static_cast<unsigned char>(rec[p]));
                left -= take;
                if (left == 0 || !next())
                    break;
                width = (static_cast<unsigned char>(rec[0]) & 0x01) ? 2 : 1;
                p = 1;
            }
            p += extra;
            while (p > len) {
                p -= len;
                if (!next())
                    break;
            }
            at = p;
            // A NUL would end the text where the reader takes it as a C
            // string: it stands as U+FFFD, and nothing after it is lost.
            std::replace(text.begin(), text.end(), u'\0', u'\uFFFD');
            out.push_back(utf8(text));
        }
        return out;
    }

    // A byte of the stream changed in the copy the parser reads.
    void patch(std::size_t streamPos, char value)
    {
        const std::uint32_t s = chainSectors_[streamPos / size_];
        result_.patches.push_back({(std::uint64_t(s) + 1) * size_ + streamPos % size_, value});
    }

    // A FORMAT record: remember whether it shows dates, and hide its date
    // letters from the parser.
    void format(const char *rec, std::size_t len, std::size_t recordAt)
    {
        const std::uint16_t index = u16(rec);
        const std::uint16_t cch = u16(rec + 2);
        const unsigned flags = static_cast<unsigned char>(rec[4]);
        std::size_t p = 5 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
        const std::size_t width = (flags & 0x01) ? 2 : 1;
        std::u16string text;
        for (std::uint16_t i = 0; i < cch && p + width <= len; ++i, p += width) {
            const char16_t c = width == 2 ? u16(rec + p) : static_cast<unsigned char>(rec[p]);
            text.push_back(c);
            if (c < 0x80 && std::strchr("yYmMdDhHsS", static_cast<char>(c)))
                patch(recordAt + p, 'x');
        }
        customDates_.push_back({index, isDateFormat(text)});
    }

    bool isDateFormatIndex(std::uint16_t f) const
    {
        for (const auto &c : customDates_)
            if (c.first == f)
                return c.second;
        return (f >= 14 && f <= 17) || f == 22 || (f >= 27 && f <= 36) || (f >= 50 && f <= 58);
    }

    static std::string utf8(const std::u16string &s)
    {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            std::uint32_t c = s[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
            else if (c >= 0xD800 && c < 0xE000)
                c = 0xFFFD;
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else if (c < 0x10000) {
                out.push_back(static_cast<char>(0xE0 | (c >> 12)));
                out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xF0 | (c >> 18)));
                out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        return out;
    }

    // The stored result of a formula cell: a number (a date by its format),
    // yes/no as 1 or 0, or a text that a STRING record brings (returned to
    // be filled in); errors and empty texts stay empty.
    WorkbookInspection::FormulaResult *formulaResult(const char *rec)
    {
        if (sheet_ < 0)
            return nullptr;
        const std::uint32_t row = u16(rec), column = u16(rec + 2);
        const std::uint16_t xf = u16(rec + 4);
        WorkbookInspection::FormulaResult r;
        if (u16(rec + 12) == 0xFFFF) {
            switch (static_cast<unsigned char>(rec[6])) {
            case 0: r.kind = WorkbookInspection::FormulaResult::Kind::Text; break;
            case 1: r.number = rec[8] ? 1 : 0; break;
            default: return nullptr;
            }
        } else {
            double d;
            std::memcpy(&d, rec + 6, 8);
            if (!(d == d)) // not a number
                return nullptr;
            r.number = d;
            if (xf < dateXf_.size() && dateXf_[xf])
                r.kind = WorkbookInspection::FormulaResult::Kind::Date;
        }
        auto &slot = result_.formulas[sheet_][row * 256 + column];
        slot = std::move(r);
        return slot.kind == WorkbookInspection::FormulaResult::Kind::Text ? &slot : nullptr;
    }

    void noteDate(std::uint32_t row, std::uint32_t column, std::uint16_t xf)
    {
        if (sheet_ < 0 || xf >= dateXf_.size() || !dateXf_[xf])
            return;
        auto &d = result_.dates[sheet_];
        if (d.bits.empty())
            return;
        const std::uint64_t bit = std::uint64_t(row) * d.columns + column;
        d.bits[bit / 64] |= std::uint64_t(1) << (bit % 64);
    }

public:
    WorkbookInspection result_;

private:
    std::vector<std::uint32_t> chainSectors_;
    std::vector<std::uint16_t> xfFormats_;
    std::vector<bool> dateXf_;
    std::vector<std::pair<std::uint16_t, bool>> customDates_;
    std::vector<std::uint32_t> sheetOffsets_; // where each sheet begins, in the order of the sheets
    WorkbookInspection::FormulaResult *pendingString_ = nullptr;
    static constexpr std::uint64_t kMaxCells = 24u << 20; // some 400 MB of the parser's cells
    static constexpr std::uint16_t kPassedOverRecord = 0x00EF; // a record the parser passes over
    std::uint64_t totalCells_ = 0;
    int sheet_ = -1;

    QByteArrayView f_;
    std::uint32_t size_ = cfb::SectorSize;
    std::uint64_t sectors_ = 0;
    std::vector<std::uint32_t> fat_;
    std::uint32_t start_ = 0;
    std::uint32_t streamSize_ = 0;
    bool haveRoot_ = false;
    std::uint32_t rootStart_ = 0;
    std::uint32_t rootSize_ = 0;
    bool mini_ = false;
    std::string stream_;
};

} // namespace

bool WorkbookInspection::isDateCell(int sheet, std::uint32_t row, std::uint32_t column) const
{
    if (sheet < 0 || sheet >= static_cast<int>(dates.size()))
        return false;
    const SheetDates &d = dates[sheet];
    if (row >= d.rows || column >= d.columns)
        return false;
    const std::uint64_t bit = std::uint64_t(row) * d.columns + column;
    return (d.bits[bit / 64] >> (bit % 64)) & 1;
}

const char *WorkbookInspection::sharedText(const char *parsed) const
{
    if (sharedTexts.empty() || !parsed || !*parsed)
        return parsed;
    std::size_t index = 0;
    for (const char *p = parsed; *p; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned char>(FirstStandInDigit);
        if (digit >= StandInBase || index > sharedTexts.size())
            return parsed;
        index = index * StandInBase + digit;
    }
    return index < sharedTexts.size() ? sharedTexts[index].c_str() : parsed;
}

const WorkbookInspection::FormulaResult *WorkbookInspection::formula(int sheet, std::uint32_t row,
                                                                    std::uint32_t column) const
{
    if (sheet < 0 || sheet >= static_cast<int>(formulas.size()))
        return nullptr;
    const auto it = formulas[sheet].find(row * 256 + column);
    return it == formulas[sheet].end() ? nullptr : &it->second;
}

bool isDateFormat(const std::u16string &format)
{
    // Letters count outside quoted text, escaped characters and [...]
    // sections (colours, conditions, elapsed times).
    bool y = false, m = false, d = false, h = false, s = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c == u'"') {
            while (++i < format.size() && format[i] != u'"') {
            }
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            while (++i < format.size() && format[i] != u']') {
            }
            continue;
        }
        switch (c) {
        case u'y': case u'Y': y = true; break;
        case u'm': case u'M': m = true; break;
        case u'd': case u'D': d = true; break;
        case u'h': case u'H': h = true; break;
        case u's': case u'S': s = true; break;
        default: break;
        }
    }
    return y || d || (m && !h && !s);
}

WorkbookInspection inspectWorkbook(QByteArrayView file)
{
    Container c(file);
    c.result_.sound = c.check();
    if (!c.result_.sound)
        return {};
    return std::move(c.result_);
}

} // namespace pelora::reports
