#include "tour.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace pelora::tour {

QString tourFolder()
{
    return QStringLiteral(PELORA_TOUR_DIR);
}

void snap(QWidget *window, const QString &name, QSize size)
{
    if (size.isValid())
        window->resize(size);
    window->show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QDir().mkpath(tourFolder());
    const QString file = tourFolder() + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

} // namespace pelora::tour
