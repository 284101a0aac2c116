#include "shell/text_widths.h"

#include "shell/list_grid_model.h"

#include <algorithm>

namespace pelora::shell {

TextWidths::TextWidths(const QFont &font) : metrics_(font), advances_(0x10000, -1)
{
}

int TextWidths::advance(char16_t ch)
{
    qint16 &known = advances_[ch];
    if (known < 0)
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

int widestCell(const ListGridModel &model, int column, TextWidths &widths)
{
    return model.widestCellText(column, [&widths](QStringView text) { return widths.width(text); });
}

} // namespace pelora::shell
