#pragma once

#include "reports/print_document.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace pelora::reports {

// The page set-up of the report preview: paper, orientation, the four
// margins in millimetres and the order of the pages of a list printed in
// bands of columns. A margin can never leave less than 300 twips of
// text area.
class dlgPageSetup : public QDialog {
    Q_OBJECT
public:
    explicit dlgPageSetup(const PageSetup &setup, QWidget *parent = nullptr);
    PageSetup pageSetup() const;

private:
    void updateLimits();

    PageSetup setup_;
    QComboBox *paper_;
    QRadioButton *portrait_;
    QRadioButton *landscape_;
    QDoubleSpinBox *top_;
    QDoubleSpinBox *bottom_;
    QDoubleSpinBox *left_;
    QDoubleSpinBox *right_;
    QComboBox *order_;
};

} // namespace pelora::reports
