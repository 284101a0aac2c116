#include "app/admin/terminal_output.h"

namespace pelora::admin {

PrintableOutput::PrintableOutput(std::FILE *to) : file_(to)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

PrintableOutput::PrintableOutput(QIODevice *sink) : sink_(sink)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 PrintableOutput::writeData(const char *data, qint64 size)
{
    // UTF-8: a C0 control or DEL is one byte of its own (never part of
    // another character); a C1 control is 0xC2 followed by 0x80..0x9F.
    QByteArray out;
    out.reserve(size + 1);
    for (qint64 i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if (pendingLead_) {
            pendingLead_ = false;
            if (b >= 0x80 && b <= 0x9f) {
                out += '?';
                continue;
            }
            out += '\xc2';
        }
        if (b == 0xc2) {
            pendingLead_ = true;
            continue;
        }
        if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7f)
            out += '?';
        else
            out += static_cast<char>(b);
    }
    if (sink_) {
        sink_->write(out);
    } else {
        std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), file_);
        std::fflush(file_);
    }
    return size;
}

} // namespace pelora::admin
