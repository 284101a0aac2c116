#pragma once

// The compound document (the container of an .xls file): its header, sector
// tables and directory. The workbook writer lays out and writes a container
// of one stream; the structure check of the reader walks any container with
// the same numbers.
//
// The file is a header of 512 bytes followed by sectors; sector n starts at
// (n + 1) * sector size. The allocation table (FAT) gives each sector's
// successor in its chain; its own sectors are listed by the header (the
// first 109) and by a chain of index sectors (DIFAT) beyond that.

#include <QStringView>

#include <cstdint>
#include <functional>
#include <string>

namespace pelora::reports::cfb {

inline constexpr char Magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
inline constexpr int MagicLength = 8;
inline constexpr std::uint16_t ByteOrderMark = 0xFFFE;

// Special sector ids in the allocation table and the directory.
inline constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
inline constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t FatSector = 0xFFFFFFFD;
inline constexpr std::uint32_t DifatSector = 0xFFFFFFFC;
inline constexpr std::uint32_t NoStream = 0xFFFFFFFF; // no sibling or child entry

inline constexpr int HeaderSize = 512;
inline constexpr int SectorShift = 9; // 512-byte sectors (version 3)
inline constexpr int LargeSectorShift = 12; // 4096-byte sectors (version 4)
inline constexpr int SectorSize = 1 << SectorShift;
inline constexpr int MiniSectorShift = 6;
// Streams shorter than this belong in the mini stream.
inline constexpr std::uint32_t MiniStreamCutoff = 4096;
inline constexpr int HeaderDifatEntries = 109;
inline constexpr int DirectoryEntrySize = 128;

// Where the header keeps its fields.
namespace header {
inline constexpr int ByteOrder = 28;
inline constexpr int SectorShift = 30;
inline constexpr int MiniSectorShift = 32;
inline constexpr int FatSectors = 44;
inline constexpr int FirstDirectorySector = 48;
inline constexpr int MiniStreamCutoff = 56;
inline constexpr int FirstMiniFatSector = 60;
inline constexpr int MiniFatSectors = 64;
inline constexpr int FirstDifatSector = 68;
inline constexpr int DifatSectors = 72;
inline constexpr int Difat = 76; // the first HeaderDifatEntries FAT sectors
} // namespace header

// Where a directory entry keeps its fields.
namespace entry {
inline constexpr int NameBytes = 64; // the name's length in bytes with its terminating zero
inline constexpr int StartSector = 116;
inline constexpr int StreamSize = 120;
} // namespace entry

// A container of 512-byte sectors holding one stream: the stream's sectors
// from sector 0, one directory sector, the FAT sectors, the DIFAT sectors.
struct Layout {
    std::uint32_t streamSectors = 0;
    std::uint32_t directorySector = 0;
    std::uint32_t fatSectors = 0;
    std::uint32_t difatSectors = 0;
    std::uint32_t firstFat = 0;
    std::uint32_t firstDifat = 0;
};

Layout layoutFor(std::uint64_t streamSize);

// The header of the layout (HeaderSize bytes).
std::string headerOf(const Layout &layout);

// The directory sector: the root entry and the one stream of the given name
// and size.
std::string directoryOf(QStringView streamName, std::uint32_t streamSize);

// The allocation table and its index sectors, handed to write piece by piece.
void writeAllocation(const Layout &layout, const std::function<void(const std::string &)> &write);

} // namespace pelora::reports::cfb
