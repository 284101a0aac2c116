/*
 * Implements the tour helpers. snap sizes and shows a window, pumps events briefly, then saves the
 * window's grab as a PNG in the tour folder. installLook applies the fonts, the Chinese locale,
 * Qt's translations and the program style. DemoTour's setup seeds the demo company as of the tour
 * day, then stores the company name, phone and address in the database and the name in the shared
 * context.
 */
#include "tour.h"

#include "app/admin/seed.h"
#include "data/connection.h"
#include "data/dates.h"
#include "organisation/departments.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/translations.h"
#include "shell/ui/app_style.h"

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
    // The default {} is an invalid size, which keeps the window's own size.
    if (size.isValid())
        window->resize(size);
    window->show();
    QElapsedTimer t;
    t.start();
    // Events are pumped for 150 ms in slices of up to 20 ms, so layouts and painting finish before
    // the grab.
    while (t.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QDir().mkpath(tourFolder());
    const QString file = tourFolder() + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

namespace {
const QString kCompany = QStringLiteral("朔岚示范有限公司");
} // namespace

void installLook()
{
    shell::installFonts();
    shell::useChineseLocale();
    shell::installQtTranslations(*qApp);
    shell::installAppStyle(*qApp);
}

void DemoTour::SetUp()
{
    WindowTest::SetUp();
    installLook();
    auto c = inst.connect();
    admin::SeedOptions o;
    o.employees = employees_;
    o.today = kTourDay;
    admin::seedDemoData(*c, o);
    organisation::storeCompanyInfo(*c, {kCompany, QStringLiteral("0571-88886666"),
                                        QStringLiteral("杭州市西湖区文三路 398 号")});
    shell::appContext().companyName = kCompany;
}

} // namespace pelora::tour
