#include "shell/text_widths.h"

#include "shell/list_grid_model.h"

#include <algorithm>

namespace pelora::shell {

TextWidths::TextWidths(const QFont &font) : metrics_(font)
{
    for (int c = 0; c < 128; ++c)
        ascii_[c] = metrics_.horizontalAdvance(QChar(c));
}

int TextWidths::advance(char16_t ch)
{
    if (ch < 128)
        return ascii_[ch];
    auto it = others_.constFind(ch);
    if (it != others_.constEnd())
        return *it;
    const int w = metrics_.horizontalAdvance(QChar(ch));
    others_.insert(ch, w);
    return w;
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

int widestCell(const ListGridModel &model, int column, TextWidths &widths)
{
    int widest = 0;
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r)
        widest = std::max(widest, widths.width(model.cellText(r, column)));
    return widest;
}

} // namespace pelora::shell
