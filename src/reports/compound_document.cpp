/*
 * Builds the parts of a version 3 compound document that holds a single stream. layoutFor places
 * the sectors, and headerOf, directoryOf and writeAllocation turn that Layout into bytes. The file
 * order is the header, the stream's sectors from sector 0, one directory sector, then the FAT and
 * DIFAT sectors that writeAllocation hands out, so a caller writes those pieces in that order.
 * Every number is written little-endian through the put helpers.
 */
#include "reports/compound_document.h"

namespace pelora::reports::cfb {

namespace {

// Each sector holds 128 four-byte sector ids.
constexpr std::uint32_t kIdsPerSector = SectorSize / 4;

void put8(std::string &b, unsigned v)
{
    b.push_back(static_cast<char>(v & 0xff));
}
void put16(std::string &b, unsigned v)
{
    put8(b, v);
    put8(b, v >> 8);
}
// Little-endian: put32(0x11223344) appends the bytes 44 33 22 11.
void put32(std::string &b, std::uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// Appends one 128-byte entry: the name in UTF-16 padded with zeros to 64 bytes, its byte length
// with the terminating zero (0 for an unnamed entry), type, colour, both siblings as none, the
// child, then the start sector and the low 32 bits of the size; the high 32 bits stay zero.
void directoryEntry(std::string &b, QStringView name, unsigned type, std::uint32_t child, std::uint32_t start,
                    std::uint32_t size)
{
    std::string e;
    for (QChar c : name)
        put16(e, c.unicode());
    e.resize(entry::NameBytes, '\0');
    b += e;
    put16(b, name.isEmpty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
    put8(b, type);
    put8(b, type == 0 ? 0 : 1); // black
    put32(b, NoStream);
    put32(b, NoStream);
    put32(b, child);
    b.append(16, '\0'); // class id
    put32(b, 0);         // state bits
    b.append(16, '\0'); // times
    put32(b, start);
    put32(b, size);
    put32(b, 0);
}

} // namespace

Layout layoutFor(std::uint64_t streamSize)
{
    Layout l;
    l.streamSectors = static_cast<std::uint32_t>((streamSize + SectorSize - 1) / SectorSize);
    l.directorySector = l.streamSectors;
    // The FAT and DIFAT sizes depend on each other and on themselves, because their own sectors
    // need FAT entries too. The loop grows them from one FAT sector until a pass changes neither.
    // Example: 65536 bytes give 128 stream sectors; with one FAT sector the total is 130, which
    // needs 2; with 2 the total is 131, still 2, so it stops.
    std::uint32_t fat = 1, difat = 0;
    for (;;) {
        const std::uint64_t total = std::uint64_t(l.streamSectors) + 1 + fat + difat;
        const std::uint32_t needFat = static_cast<std::uint32_t>((total + kIdsPerSector - 1) / kIdsPerSector);
        // The header lists the first 109 FAT sectors; each DIFAT sector lists 127 more plus one
        // link to the next DIFAT sector, hence the rounding-up division by 127.
        const std::uint32_t needDifat =
            needFat <= HeaderDifatEntries ? 0 : (needFat - HeaderDifatEntries + kIdsPerSector - 2) / (kIdsPerSector - 1);
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    l.fatSectors = fat;
    l.difatSectors = difat;
    l.firstFat = l.directorySector + 1;
    l.firstDifat = l.firstFat + fat;
    return l;
}

std::string headerOf(const Layout &layout)
{
    std::string h;
    h.append(Magic, MagicLength);
    h.append(16, '\0');
    put16(h, 0x003E);
    put16(h, 0x0003);
    put16(h, ByteOrderMark);
    put16(h, SectorShift);
    put16(h, MiniSectorShift);
    h.append(6, '\0');
    put32(h, 0); // directory sectors (version 3: none counted)
    put32(h, layout.fatSectors);
    put32(h, layout.directorySector);
    put32(h, 0);
    put32(h, MiniStreamCutoff);
    put32(h, EndOfChain); // no mini FAT
    put32(h, 0);
    put32(h, layout.difatSectors ? layout.firstDifat : EndOfChain);
    put32(h, layout.difatSectors);
    // Unused header slots are FreeSector; FAT sectors past the first 109 are listed only in the
    // DIFAT sectors.
    for (std::uint32_t i = 0; i < HeaderDifatEntries; ++i)
        put32(h, i < layout.fatSectors ? layout.firstFat + i : FreeSector);
    return h;
}

std::string directoryOf(QStringView streamName, std::uint32_t streamSize)
{
    std::string b;
    // The root's child is entry 1, the stream; the two empty entries fill the 512-byte sector (4 ×
    // 128).
    directoryEntry(b, u"Root Entry", 5, 1, EndOfChain, 0);
    directoryEntry(b, streamName, 2, NoStream, 0, streamSize);
    directoryEntry(b, {}, 0, NoStream, 0, 0);
    directoryEntry(b, {}, 0, NoStream, 0, 0);
    return b;
}

void writeAllocation(const Layout &layout, const std::function<void(const std::string &)> &write)
{
    std::string b;
    const std::uint64_t fatEntries = std::uint64_t(layout.fatSectors) * kIdsPerSector;
    // Entry i describes sector i. Stream sectors chain to the next one, the last stream sector and
    // the directory end their chains, FAT and DIFAT sectors are marked as such, and the rest are
    // free. With streamSectors 0 nothing chains, and sector 0 is the directory.
    for (std::uint64_t i = 0; i < fatEntries; ++i) {
        std::uint32_t v = FreeSector;
        if (i + 1 < layout.streamSectors)
            v = static_cast<std::uint32_t>(i + 1);
        else if (i + 1 == layout.streamSectors || i == layout.directorySector)
            v = EndOfChain;
        else if (i >= layout.firstFat && i < layout.firstFat + layout.fatSectors)
            v = FatSector;
        else if (i >= layout.firstDifat && i < layout.firstDifat + layout.difatSectors)
            v = DifatSector;
        put32(b, v);
        // The buffer goes to write each time it reaches 64 KiB, and the rest goes after the loop,
        // so the table is never held whole.
        if (b.size() >= (1 << 16)) {
            write(b);
            b.clear();
        }
    }
    write(b);
    b.clear();
    // Each DIFAT sector lists the FAT sectors after the first 109, 127 per sector, padded with
    // FreeSector. It ends with the id of the next DIFAT sector or EndOfChain. Without DIFAT
    // sectors, the final write gets an empty string.
    for (std::uint32_t s = 0; s < layout.difatSectors; ++s) {
        for (std::uint32_t k = 0; k < kIdsPerSector - 1; ++k) {
            const std::uint64_t fatIndex = HeaderDifatEntries + std::uint64_t(s) * (kIdsPerSector - 1) + k;
            put32(b, fatIndex < layout.fatSectors ? layout.firstFat + static_cast<std::uint32_t>(fatIndex) : FreeSector);
        }
        put32(b, s + 1 < layout.difatSectors ? layout.firstDifat + s + 1 : EndOfChain);
    }
    write(b);
}

} // namespace pelora::reports::cfb
