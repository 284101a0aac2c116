// Feeds arbitrary bytes to the workbook reader as an .xls file: it must
// refuse what it cannot read with a WorkbookError, never crash, hang or run
// away with memory.

#include "reports/xls_reader.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

QString inputFile()
{
    static const QString path = QStringLiteral("/dev/shm/pelora-fuzz-%1.xls").arg(::getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = inputFile();
    const std::string native = path.toStdString();
    std::FILE *f = std::fopen(native.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        const QStringList names = pelora::reports::workbookSheetNames(path);
        for (int i = 0; i < names.size() && i < 4; ++i) {
            const pelora::reports::Sheet sheet = pelora::reports::readWorkbook(path, i == 0 ? QString() : names[i]);
            const pelora::data::ResultSet &rs = sheet.rows;
            std::size_t sum = 0;
            for (int r = 0; r < rs.rowCount(); ++r)
                for (int c = 0; c < rs.columnCount(); ++c)
                    sum += static_cast<std::size_t>(rs.text(r, c).size());
            (void)sum;
        }
    } catch (const pelora::reports::WorkbookError &) {
    }
    return 0;
}
