/*
 * Maps the system's two Chinese typeface names, and their Windows spellings, to whichever of a
 * short list of CJK families is installed, and builds fonts that carry those families as
 * fallbacks. installFonts registers the substitutions and sets the application font only when a
 * GUI application exists; songTi and kaiTi work without it. textRowHeight lays out a sample that
 * mixes both scripts and keeps the largest of several measured heights, plus some margin.
 */
#include "shell/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pelora::shell {

namespace {

// Keeps the wanted names in their given order and drops any the font database does not list,
// comparing without case; an empty result means no substitute is installed.
QStringList installed(const QStringList &wanted)
{
    const QStringList families = QFontDatabase::families();
    QStringList out;
    for (const QString &w : wanted)
        if (families.contains(w, Qt::CaseInsensitive))
            out << w;
    return out;
}

QStringList songTiFamilies()
{
    return installed({QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Sans CJK SC")});
}

QStringList kaiTiFamilies()
{
    return installed({QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW"),
                      QStringLiteral("Noto Serif CJK SC")});
}

} // namespace

void installFonts()
{
    QFont::insertSubstitutions(QString::fromUtf16(SongTi), songTiFamilies());
    QFont::insertSubstitutions(QStringLiteral("SimSun"), songTiFamilies());
    QFont::insertSubstitutions(QString::fromUtf16(KaiTi), kaiTiFamilies());
    QFont::insertSubstitutions(QStringLiteral("KaiTi_GB2312"), kaiTiFamilies());
    // setFont needs a QGuiApplication; under a plain QCoreApplication, or with no application at
    // all, the cast yields null and the font is left alone.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setFont(uiFont());
}

namespace {
QFont named(const QString &name, const QStringList &real, double pointSize)
{
    QFont f(name);
    f.setPointSizeF(pointSize);
    // With no installed substitute the font keeps only its own name, and the substitution table
    // decides what is drawn.
    if (!real.isEmpty())
        f.setFamilies(QStringList{name} + real);
    return f;
}
} // namespace

QFont songTi(double pointSize)
{
    return named(QString::fromUtf16(SongTi), songTiFamilies(), pointSize);
}

QFont kaiTi(double pointSize)
{
    return named(QString::fromUtf16(KaiTi), kaiTiFamilies(), pointSize);
}

QFont uiFont()
{
    return songTi(10.5);
}

int textRowHeight(const QFont &font)
{
    // Glyphs with the deepest and tallest strokes of both scripts.
    static const QString sample = QStringLiteral("龘國爨黄员工gjpqyÅÉ|");
    const QFontMetrics fm(font);
    QTextLayout layout(sample, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int drawn = fm.boundingRect(sample).height();
    const int inked = fm.tightBoundingRect(sample).height();
    // The largest of four measures wins, and the tight ink box gets 2 extra pixels. Worked
    // example: tallest 20 gives 20 + max(4, 5) = 25; tallest 12 gives 12 + 4 = 16.
    const int tallest = std::max({fm.height(), static_cast<int>(std::ceil(line.height())), drawn, inked + 2});
    // A little air above and below.
    return tallest + std::max(4, tallest / 4);
}

} // namespace pelora::shell
