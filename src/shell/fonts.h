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

} // namespace pelora::shell
