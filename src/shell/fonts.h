#pragma once

#include <QFont>

namespace pelora::shell {

// The system's two typefaces, 宋体 for the interface and most printing and
// 楷体_GB2312 for headings of printed forms, stand for installed CJK fonts
// (AR PL UMing / Noto Serif CJK SC and AR PL UKai). Installs the mapping, so
// that a font asked for by either name finds a real font, and sets the
// interface font of the application.
void installFonts();

inline constexpr char16_t SongTi[] = u"宋体";
inline constexpr char16_t KaiTi[] = u"楷体_GB2312";

QFont songTi(double pointSize);
QFont kaiTi(double pointSize);

// The interface font of the windows (宋体, 10.5 pt).
QFont uiFont();

// The height, in pixels, of one line of text in `font` with room to spare:
// measured on Chinese and Latin glyphs as they are really drawn (a font
// falling back to another face for CJK glyphs, or a CJK face whose glyphs
// fill its whole line, needs more than its own metrics say). Rows of lists
// and drop-downs are at least this tall.
int textRowHeight(const QFont &font);

} // namespace pelora::shell
