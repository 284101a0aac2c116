#include "shell/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace pelora::shell {

namespace {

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
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setFont(uiFont());
}

namespace {
QFont named(const QString &name, const QStringList &real, double pointSize)
{
    QFont f(name);
    f.setPointSizeF(pointSize);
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

} // namespace pelora::shell
