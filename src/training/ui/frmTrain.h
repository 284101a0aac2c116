#pragma once

#include "lists/ui/period_list_window.h"

namespace pelora::training {

// The training window (培训管理): the training records of the employees of
// the department clicked (by their department now, not the one stored in
// the record), their end dates within the period. After a record was added
// or changed the list shows every end date of the department.
class frmTrain : public lists::PeriodListWindow {
    Q_OBJECT
public:
    explicit frmTrain(QWidget *parent = nullptr);
    ~frmTrain() override;

    data::Query listQuery() const override;
    void nodeClicked(const QString &code, const QString &name, bool isRoot) override;

    void addRecord() override;
    void modifyRecord() override;
    void deleteRecord() override;

protected:
    void periodChanged() override;

private:
    bool everyEndDate_ = false; // after an edit: no period condition
};

void showTrainingWindow();
// The main menu's training commands.
void registerTrainingCommands();

} // namespace pelora::training
