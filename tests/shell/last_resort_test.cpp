// The program's last-resort handler: an exception that leaves an event's
// handler is told in Chinese (a failure by its description, anything else as
// one sentence) and the program goes on.

#include "data/db_error.h"
#include "data/failure.h"
#include "shell/db_step.h"
#include "shell/ui/application.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace pelora;
using namespace Qt::StringLiterals;

namespace {

class LastResort : public test::WindowTest {};

TEST_F(LastResort, AnExceptionLeavingASlotIsToldAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<shell::Application *>(qApp), nullptr);
    const QString programming = QString::fromUtf16(shell::ProgrammingErrorText);
    const struct {
        const char *what;
        std::function<void()> fail;
        QString told;
    } cases[] = {
        {"a logic error", [] { throw std::out_of_range("vector::_M_range_check"); }, programming},
        {"an exception of no known type", [] { throw 42; }, programming},
        {"a settings failure", [] { throw data::SettingsError(u"不能写入设置文件“a.ini”：磁盘已满"_s); },
         u"不能写入设置文件“a.ini”：磁盘已满"_s},
        {"a database failure",
         [] { throw data::DbError(data::DbCondition::IO, u"与数据库服务器的连接中断"_s, u"server closed"_s); },
         u"与数据库服务器的连接中断"_s},
    };
    for (const auto &k : cases) {
        QPushButton button(u"确定"_s);
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            k.fail();
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_EQ(ui.messages.size(), 1u) << k.what;
        EXPECT_EQ(ui.messages[0].text, k.told) << k.what;
        EXPECT_FALSE(ui.messages[0].text.contains(u"range_check"_s)) << k.what;
        ui.clear();
        // The button still works: the program went on.
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, 2) << k.what;
        EXPECT_EQ(ui.messages.size(), 1u) << k.what; // told again
        ui.clear();
    }
}

} // namespace
