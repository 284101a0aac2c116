#pragma once

#include <QProxyStyle>

class QApplication;

namespace pelora::shell {

// The look every window of the program shares, over the platform's style:
// - password boxes show "*" for each character typed;
// - a sorted column's header shows ▲ when the list runs ascending and ▼ when
//   it runs descending, as the clerks' other programs do (Qt's headers ask
//   for the opposite arrows);
// - rows of lists and drop-downs, and the drop-downs themselves, are at
//   least as tall as the text they show needs, Chinese glyphs included (the
//   interface font's own metrics leave its CJK glyphs touching or cut).
class AppStyle : public QProxyStyle {
public:
    AppStyle() = default;
    explicit AppStyle(QStyle *base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
};

// Makes AppStyle the application's style (over the style it has).
void installAppStyle(QApplication &app);

} // namespace pelora::shell
