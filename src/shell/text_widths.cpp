/*
 * Measures text widths by adding per-character advances that are cached in a table covering all
 * 65,536 code units of the basic plane. advance() checks the cache and calls firstAdvance only for
 * a character it has not seen. Both width overloads split the text at '\n', ignore '\r', and
 * return the widest line. Characters outside the basic plane bypass the cache and are measured by
 * the font directly. The UTF-8 overload decodes the bytes itself, so no QString is made for most
 * cells.
 */
#include "shell/text_widths.h"

#include <algorithm>

namespace pelora::shell {

// The table starts with every entry at -1, meaning the character has not been measured yet.
TextWidths::TextWidths(const QFont &font) : metrics_(font), advances_(0x10000, -1)
{
}

int TextWidths::firstAdvance(char16_t ch)
{
    qint16 &known = advances_[ch];
    // The width is capped at 0x7fff so that it fits in qint16.
    known = static_cast<qint16>(std::min(metrics_.horizontalAdvance(QChar(ch)), 0x7fff));
    return known;
}

int TextWidths::width(QStringView text)
{
    int widest = 0, line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u'\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if (QChar::isHighSurrogate(ch) && i + 1 < text.size()) {
            // A character outside the basic plane: measured as a pair.
            line += metrics_.horizontalAdvance(text.mid(i, 2).toString());
            ++i;
        } else if (ch != u'\r') {
            line += advance(ch);
        }
    }
    return std::max(widest, line);
}

int TextWidths::width(QByteArrayView utf8)
{
    int widest = 0, line = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            if (b == '\n') {
                widest = std::max(widest, line);
                line = 0;
            } else if (b != '\r') {
                line += advance(char16_t(b));
            }
            ++p;
            continue;
        }
        // The lead byte gives the sequence length. Bytes 0x80 to 0xBF, which cannot start a
        // sequence, get length 1 and are treated as invalid. Continuation bytes are not checked.
        const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // A sequence cut short by the end of the buffer counts one replacement character for each
        // remaining byte, advancing one byte at a time.
        if (len == 1 || end - p < len) {
            line += advance(u'\uFFFD'); // not UTF-8: shown as the replacement character
            ++p;
            continue;
        }
        if (len == 4) {
            // A character outside the basic plane: measured by the font as a whole.
            line += metrics_.horizontalAdvance(QString::fromUtf8(reinterpret_cast<const char *>(p), 4));
        } else {
            // For example, "é" is C3 A9: (0x03 << 6) | 0x29 gives 0xE9. A three-byte sequence
            // always fits in char16_t.
            const char32_t cp = len == 2 ? (char32_t(b & 0x1F) << 6 | (p[1] & 0x3F))
                                         : (char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            line += advance(char16_t(cp));
        }
        p += len;
    }
    return std::max(widest, line);
}

} // namespace pelora::shell
