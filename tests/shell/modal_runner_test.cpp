#include "shell/ui/modal.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

// A plain window that refuses the first close, as a window with pending edits
// does when the user cancels the question, and accepts the second.
class RefusesFirstClose : public QWidget {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (++closeRequests == 1)
            e->ignore();
        else
            e->accept();
    }
};

TEST(ModalRunner, AWindowThatRefusesToCloseStaysOpenUntilItCloses)
{
    RefusesFirstClose w;
    bool openAfterRefusal = false;
    QTimer::singleShot(0, &w, [&] {
        w.close();
        openAfterRefusal = w.isVisible();
        QTimer::singleShot(0, &w, [&] { w.close(); });
    });
    int closedNotices = 0;
    shell::setWindowClosedListener([&] { ++closedNotices; });
    shell::runModal(&w);
    shell::setWindowClosedListener({});

    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(w.closeRequests, 2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closedNotices, 1);
}

} // namespace
