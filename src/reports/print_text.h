#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <vector>

namespace pelora::reports {

// Printed pages are measured in twips: 1440 to the inch, 20 to the point,
// 56.7 to the millimetre.
inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double TwipsPerPoint = 20.0;
inline constexpr double TwipsPerMm = 56.7;

// Text is laid out once, in twips, and every device (screen, printer, PDF)
// paints the result scaled. To get the same widths and line breaks
// everywhere, the layout and the painting use the same font in a form that
// does not depend on the device: its size given in twips as "pixels" (a
// 10 pt font is 200 twips high) and no hinting.
QFont layoutFont(const QFont &font);

// The size of a font in points, whichever way it was given.
double pointSizeOf(const QFont &font);

// One line of laid-out text: where its baseline starts, in twips.
struct TextLine {
    QString text;
    double x = 0;
    double baseline = 0;
    double width = 0;
};

// Metrics of one layout font, with the widths of texts already measured
// (tables repeat the same short texts many times).
class TextMeasure {
public:
    explicit TextMeasure(const QFont &font); // any font; the layout form is taken
    const QFont &font() const { return font_; }

    double width(const QString &text) const;
    double ascent() const { return fm_.ascent(); }
    double descent() const { return fm_.descent(); }
    // The height of one line of text (what a text of one capital letter takes).
    double height() const { return fm_.height(); }
    // The distance from one baseline to the next in a paragraph.
    double lineStep() const { return lineStep_; }

    // Breaks a text into lines no wider than the given width (line breaks in
    // the text are kept; wrap false: only those). The lines come with x
    // relative to the left end of the width for the horizontal part of the
    // alignment, and baselines relative to the top of the first line.
    std::vector<TextLine> breakLines(const QString &text, double available, bool wrap, Qt::Alignment align) const;

private:
    QFont font_;
    QFontMetricsF fm_;
    double lineStep_;
    mutable QHash<QString, double> widths_;
};

} // namespace pelora::reports
