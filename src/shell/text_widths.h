#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QByteArrayView>
#include <QStringView>

#include <vector>

namespace pelora::shell {

// Widths of many short texts in one font, quickly enough to measure every
// cell of a column of 100,000 rows: each character's advance is asked of
// the font once and then added up (the texts of a list have no ligatures;
// kerning only makes a text narrower than the sum).
class TextWidths {
public:
    explicit TextWidths(const QFont &font);

    // Pixels the text needs; a text of several lines as its widest line.
    int width(QStringView text);
    // The same for a text in UTF-8 (as lists keep their cells).
    int width(QByteArrayView utf8);

private:
    // Inline: a column of 100,000 cells asks for an advance per character.
    int advance(char16_t ch)
    {
        const qint16 known = advances_[ch];
        return known >= 0 ? known : firstAdvance(ch);
    }
    int firstAdvance(char16_t ch); // asked of the font, then kept

    QFontMetrics metrics_;
    // The advance of each character of the basic plane, asked of the font the
    // first time it is met (-1: not yet).
    std::vector<qint16> advances_;
};


} // namespace pelora::shell
