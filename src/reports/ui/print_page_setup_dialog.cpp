/*
 * Lets the person edit a copy of a PageSetup: paper from a list of standard sizes (plus the
 * current one if it is not among them), orientation, four margins shown in millimetres and the
 * page order for lists wider than one page. The constructor fills the widgets from the given setup
 * and connects every editing control to updateLimits. updateLimits reads the widgets back through
 * pageSetup and caps each margin box so the text area keeps at least TableReport::MinTextArea.
 * pageSetup starts from the stored copy, so fields the dialog does not show pass through
 * unchanged.
 */
#include "reports/ui/print_page_setup_dialog.h"

#include "reports/report_table.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pelora::reports {

namespace {

// Margins are kept in twips but edited in millimetres with one decimal; the maximum of 1000 only
// holds until updateLimits lowers it.
QDoubleSpinBox *marginBox(const QString &name, double twips)
{
    auto *b = new QDoubleSpinBox;
    b->setObjectName(name);
    b->setDecimals(1);
    b->setSingleStep(1);
    b->setSuffix(QStringLiteral(" 毫米"));
    b->setRange(0, 1000);
    // Set after the range, because the spin box's default maximum of 99.99 would otherwise clip
    // larger margins.
    b->setValue(twips / TwipsPerMm);
    return b;
}

} // namespace

dlgPageSetup::dlgPageSetup(const PageSetup &setup, QWidget *parent) : QDialog(parent), setup_(setup)
{
    setObjectName(QStringLiteral("dlgPageSetup"));
    setWindowTitle(QStringLiteral("页面设置"));

    paper_ = new QComboBox;
    paper_->setObjectName(QStringLiteral("cboPaper"));
    // Each standard size is listed with its name and rounded millimetre size, and its QPageSize id
    // is stored as item data.
    const QPageSize::PageSizeId ids[] = {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4,
                                         QPageSize::B5, QPageSize::Letter, QPageSize::Legal};
    for (QPageSize::PageSizeId id : ids) {
        const QPageSize s(id);
        const QSizeF mm = s.size(QPageSize::Millimeter);
        paper_->addItem(QStringLiteral("%1 (%2 × %3 毫米)").arg(s.name()).arg(qRound(mm.width())).arg(qRound(mm.height())),
                        static_cast<int>(id));
    }
    // A paper not in the list is added with data -1, which pageSetup reads as "keep the stored
    // paper".
    int at = paper_->findData(static_cast<int>(setup.paper.id()));
    if (at < 0) {
        const QSizeF mm = setup.paper.size(QPageSize::Millimeter);
        paper_->addItem(QStringLiteral("%1 (%2 × %3 毫米)").arg(setup.paper.name()).arg(qRound(mm.width())).arg(qRound(mm.height())), -1);
        at = paper_->count() - 1;
    }
    paper_->setCurrentIndex(at);

    portrait_ = new QRadioButton(QStringLiteral("纵向"));
    portrait_->setObjectName(QStringLiteral("optPortrait"));
    landscape_ = new QRadioButton(QStringLiteral("横向"));
    landscape_->setObjectName(QStringLiteral("optLandscape"));
    (setup.orientation == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);

    top_ = marginBox(QStringLiteral("txtTop"), setup.margins.top);
    bottom_ = marginBox(QStringLiteral("txtBottom"), setup.margins.bottom);
    left_ = marginBox(QStringLiteral("txtLeft"), setup.margins.left);
    right_ = marginBox(QStringLiteral("txtRight"), setup.margins.right);

    auto *paperBox = new QGroupBox(QStringLiteral("纸张"));
    auto *paperLayout = new QFormLayout(paperBox);
    paperLayout->addRow(QStringLiteral("大小(&Z)："), paper_);

    auto *orientBox = new QGroupBox(QStringLiteral("方向"));
    auto *orientLayout = new QHBoxLayout(orientBox);
    orientLayout->addWidget(portrait_);
    orientLayout->addWidget(landscape_);
    orientLayout->addStretch();

    auto *marginGroup = new QGroupBox(QStringLiteral("页边距"));
    auto *marginLayout = new QFormLayout(marginGroup);
    marginLayout->addRow(QStringLiteral("上(&T)："), top_);
    marginLayout->addRow(QStringLiteral("下(&B)："), bottom_);
    marginLayout->addRow(QStringLiteral("左(&L)："), left_);
    marginLayout->addRow(QStringLiteral("右(&R)："), right_);

    // A list too wide for one page is printed in bands of columns.
    order_ = new QComboBox;
    order_->setObjectName(QStringLiteral("cboPageOrder"));
    order_->addItem(QStringLiteral("先行后列"), static_cast<int>(PageOrder::RowsFirst));
    order_->setItemData(0, QStringLiteral("先打完第一组列的所有行，再打下一组列"), Qt::ToolTipRole);
    order_->addItem(QStringLiteral("先列后行"), static_cast<int>(PageOrder::BandsFirst));
    order_->setItemData(1, QStringLiteral("先打完一批行的各组列，再打下一批行"), Qt::ToolTipRole);
    order_->setCurrentIndex(order_->findData(static_cast<int>(setup.order)));
    auto *orderBox = new QGroupBox(QStringLiteral("多页宽时的页序"));
    auto *orderLayout = new QFormLayout(orderBox);
    orderLayout->addRow(QStringLiteral("页序(&O)："), order_);

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(orientBox);
    layout->addWidget(marginGroup);
    layout->addWidget(orderBox);
    layout->addWidget(buttons);

    // Paper, orientation and every margin change the room left for the others, so each re-runs
    // updateLimits; portrait_'s toggled signal fires on both check and uncheck, which also covers
    // a change of landscape_.
    connect(paper_, &QComboBox::currentIndexChanged, this, &dlgPageSetup::updateLimits);
    connect(portrait_, &QRadioButton::toggled, this, &dlgPageSetup::updateLimits);
    for (QDoubleSpinBox *b : {top_, bottom_, left_, right_})
        connect(b, &QDoubleSpinBox::valueChanged, this, &dlgPageSetup::updateLimits);
    // Applies the caps once for the starting values.
    updateLimits();
}

PageSetup dlgPageSetup::pageSetup() const
{
    PageSetup s = setup_;
    // -1 marks the kept non-standard paper, whose QPageSize stays as it was in setup_.
    const int id = paper_->currentData().toInt();
    if (id >= 0)
        s.paper = QPageSize(static_cast<QPageSize::PageSizeId>(id));
    s.orientation = landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    s.order = static_cast<PageOrder>(order_->currentData().toInt());
    // A margin shown in whole tenths of a millimetre and left as it was keeps
    // its exact value.
    auto twips = [](const QDoubleSpinBox *b, double was) {
        // The box showed the old value rounded to a tenth, so a margin of 10.04 mm shows 10.0; if
        // the box still shows 10.0 the original 10.04 mm is returned, while any edit is converted
        // from millimetres.
        return std::abs(b->value() - std::round(was / TwipsPerMm * 10) / 10) < 0.01 ? was : b->value() * TwipsPerMm;
    };
    s.margins.top = twips(top_, setup_.margins.top);
    s.margins.bottom = twips(bottom_, setup_.margins.bottom);
    s.margins.left = twips(left_, setup_.margins.left);
    s.margins.right = twips(right_, setup_.margins.right);
    return s;
}

void dlgPageSetup::updateLimits()
{
    // Each margin may take what the paper leaves after the opposite margin
    // and the least text area.
    const PageSetup s = pageSetup();
    const double least = TableReport::MinTextArea / TwipsPerMm;
    const double w = s.pageWidth() / TwipsPerMm;
    const double h = s.pageHeight() / TwipsPerMm;
    auto limit = [](QDoubleSpinBox *b, double max) {
        // Lowering the maximum can clip the value and emit valueChanged, which would run
        // updateLimits again from inside itself.
        const QSignalBlocker block(b);
        // Floored to a tenth, so a room of 172.36 mm gives a cap of 172.3 and never more than the
        // true room, and never below zero.
        b->setMaximum(std::max(0.0, std::floor(max * 10) / 10));
    };
    // Each cap uses the opposite box's current value, so raising the right margin lowers the left
    // one's maximum and the reverse.
    limit(left_, w - right_->value() - least);
    limit(right_, w - left_->value() - least);
    limit(top_, h - bottom_->value() - least);
    limit(bottom_, h - top_->value() - least);
}

} // namespace pelora::reports
