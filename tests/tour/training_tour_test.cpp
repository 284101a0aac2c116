/*
 * Photographs the training and reward windows and their dialogs, with the training and reward list
 * rows registered and the personnel right granted. The edit dialogs open on the lowest ID in 培训管理
 * or IDD in 奖惩表 that firstId returns, and a zero result skips that step. The new-training dialog
 * marks up to three available items and adds them before its picture is taken.
 */
#include "data/connection.h"
#include "rewards/list_rows.h"
#include "rewards/ui/dlgRewardPunish.h"
#include "rewards/ui/frmRewardPunish.h"
#include "shell/app_context.h"
#include "tour.h"
#include "training/list_rows.h"
#include "training/ui/dlgtrain.h"
#include "training/ui/dlgTrainquery.h"
#include "rewards/ui/gldWPQuery.h"
#include "training/ui/frmTrain.h"

#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

class TrainingTour : public tour::DemoTour {
protected:
    void SetUp() override
    {
        DemoTour::SetUp();
        training::registerTrainingListRows();
        rewards::registerRewardListRows();
        shell::appContext().userRights[shell::PersonnelRight] = true;
    }
    qint64 firstId(const char *sql) { return inst.connect()->scalar(data::Query(sql)).toInteger(); }
};

TEST_F(TrainingTour, TrainingAndRewardWindows)
{
    const QSize size(1240, 720);
    {
        training::frmTrain w;
        tour::snap(&w, QStringLiteral("110-培训管理"), size);
    }
    {
        training::dlgtrain d(std::nullopt);
        ASSERT_TRUE(d.load());
        // The r < topLevelItemCount test keeps the loop inside a shorter list: with two items,
        // only rows 0 and 1 are selected.
        for (int r = 0; r < 3 && r < d.available()->topLevelItemCount(); ++r)
            d.available()->topLevelItem(r)->setSelected(true);
        d.addSelected();
        tour::snap(&d, QStringLiteral("111-培训记录-新增"));
    }
    if (const qint64 id = firstId("SELECT min(ID) FROM 培训管理")) {
        training::dlgtrain d(id);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("112-培训记录-修改"));
    }
    {
        rewards::frmRewardPunish w;
        tour::snap(&w, QStringLiteral("113-奖惩管理"), size);
    }
    if (const qint64 id = firstId("SELECT min(IDD) FROM 奖惩表")) {
        rewards::dlgRewardPunish d({}, id);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("114-修改奖惩记录"));
    }
    {
        // The same dialog class is opened with false and then with true, and each is saved under
        // its own picture.
        training::dlgTrainquery d(false);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("115-培训记录查询选项"));
    }
    {
        training::dlgTrainquery d(true);
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("116-培训经费汇总"));
    }
    {
        rewards::gldWPQuery d;
        ASSERT_TRUE(d.load());
        tour::snap(&d, QStringLiteral("117-奖惩查询"));
    }
}

} // namespace
