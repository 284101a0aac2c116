/*
 * Turns fonts into a device-independent layout form whose size is given in twips, then measures
 * and breaks text in that form. TextMeasure keeps the metrics of one layout font and caches the
 * widths of short texts. breakLines splits a text at its line breaks and, when wrap is set, at
 * word boundaries through QTextLayout. It places each line at an aligned x and at a baseline
 * counted from the top.
 */
#include "reports/print_text.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pelora::reports {

double pointSizeOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // A pixel size is read at 96 per inch: 16 px gives 12 pt. A font with neither kind of size
    // counts as 10 pt.
    if (font.pixelSize() > 0)
        return font.pixelSize() * 72.0 / 96.0;
    return 10.0;
}

QFont layoutFont(const QFont &font)
{
    QFont f(font);
    // A 10 pt font becomes 200 pixels, meaning twips; the size never drops below 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSizeOf(font) * TwipsPerPoint))));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

namespace {

// Fonts differ in how much room they leave between lines; CJK faces often
// leave none. A tenth of the size keeps wrapped lines apart.
double lineStepOf(const QFontMetricsF &fm, const QFont &f)
{
    // For a 200-twip font whose height and line spacing are both 230, the step is max(230, 230 +
    // 20) = 250.
    return std::max(fm.lineSpacing(), fm.height() + f.pixelSize() * 0.1);
}

} // namespace

// A font already in layout form is kept as it is. Passed through layoutFont again, its 200
// twip-pixels would be read as screen pixels: 150 pt, and then 3000.
TextMeasure::TextMeasure(const QFont &font)
    : font_(font.pixelSize() > 0 && font.hintingPreference() == QFont::PreferNoHinting ? font : layoutFont(font)),
      fm_(font_),
      lineStep_(lineStepOf(fm_, font_))
{
}

double TextMeasure::width(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    // Only short texts are worth remembering; long ones rarely repeat.
    if (text.size() > 24)
        return fm_.horizontalAdvance(text);
    auto it = widths_.constFind(text);
    if (it != widths_.constEnd())
        return *it;
    const double w = fm_.horizontalAdvance(text);
    // A long report measures many texts once; the table stays small.
    if (widths_.size() >= 8192)
        widths_.clear();
    widths_.insert(text, w);
    return w;
}

std::vector<TextLine> TextMeasure::breakLines(const QString &text, double available, bool wrap, Qt::Alignment align) const
{
    std::vector<TextLine> out;
    auto place = [&](QString line, double w) {
        TextLine l;
        l.width = w;
        // With 1000 twips available and a 400-twip line, right alignment gives x = 600 and
        // centring gives x = 300; left leaves 0.
        if (align & Qt::AlignRight)
            l.x = available - w;
        else if (align & Qt::AlignHCenter)
            l.x = (available - w) / 2;
        // The baseline comes from the number of lines already placed, so it follows line order
        // across paragraphs.
        l.baseline = fm_.ascent() + static_cast<double>(out.size()) * lineStep_;
        l.text = std::move(line);
        out.push_back(std::move(l));
    };

    // Carriage returns are removed before the split at LF, so CRLF yields one break; tabs become
    // spaces.
    QString clean = text;
    clean.remove(u'\r');
    clean.replace(u'\t', u' ');
    const QStringList paragraphs = clean.split(u'\n');
    for (const QString &para : paragraphs) {
        const double natural = width(para);
        // A paragraph is placed whole when wrapping is off, when it fits, when there is no
        // positive width, or when it is under two characters long; such a line may be wider than
        // available.
        if (!wrap || natural <= available || available <= 0 || para.size() < 2) {
            place(para, natural);
            continue;
        }
        QTextLayout layout(para, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(available);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            QString piece = para.mid(line.textStart(), line.textLength());
            // Trailing spaces left at a wrap point are trimmed, so right-aligned and centred lines
            // line up by their visible text.
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            place(piece, width(piece));
        }
    }
    return out;
}

} // namespace pelora::reports
