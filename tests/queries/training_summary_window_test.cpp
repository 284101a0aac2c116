// The training cost summary in the result window is the summary its clerk
// made, whatever another workstation summed up meanwhile.

#include "query_fixture.h"

#include "queries/list_rows.h"
#include "queries/result_window.h"
#include "queries/ui/frmQuery.h"
#include "shell/app_context.h"
#include "shell/ui/date_box.h"
#include "shell/ui/list_grid.h"
#include "training/training_queries.h"
#include "training/ui/dlgTrainquery.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::queries;
using namespace Qt::StringLiterals;

namespace {

class TrainingSummaryWindow : public test::QueryArchive {
protected:
    void SetUp() override
    {
        QueryArchive::SetUp();
        registerQueryListRows();
        registerResultFamilies();
        test::TrainingRow("000001").cost(100).department(u"J001"_qs).from(QDate(2005, 1, 10)).insert(*c);
        test::TrainingRow("000003").cost(7).department(u"J002"_qs).from(QDate(2004, 1, 10)).insert(*c);
    }
    // 部门名称 and 经费小计 of each row as the window shows them.
    static QStringList shown(frmQuery &w)
    {
        QStringList out;
        const shell::ListGridModel *m = w.listGrid()->gridModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->value(r, u"部门名称").toText() + u'=' + QString::number(m->value(r, u"经费小计").toNumber());
        return out;
    }
};

} // namespace

TEST_F(TrainingSummaryWindow, ShowsTheSummaryItsClerkMadeNotAnotherWorkstations)
{
    training::dlgTrainquery d(true);
    ASSERT_TRUE(d.load());
    d.findChild<shell::DateBox *>(u"Text1"_qs)->setText(u"2005-01-01"_qs);
    d.findChild<shell::DateBox *>(u"Text4"_qs)->setText(u"2005-01-31"_qs);
    d.run();
    ASSERT_EQ(shell::appContext().requestingWindow, u"培训经费查询"_qs);

    // Another clerk sums up 2004 meanwhile, on a workstation of its own.
    training::summariseTrainingCosts(*inst.connect(), QDate(2004, 1, 1), QDate(2004, 12, 31), 1);

    frmQuery w;
    EXPECT_EQ(shown(w), (QStringList{u"公司所有部门=100"_qs, u" 行政部=100"_qs}));
    EXPECT_FALSE(w.action(u"打开档案")->isEnabled());
    // Read again when the window becomes active again: still its own.
    w.activate();
    EXPECT_EQ(shown(w), (QStringList{u"公司所有部门=100"_qs, u" 行政部=100"_qs}));
}
