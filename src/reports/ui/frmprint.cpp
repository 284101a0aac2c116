/*
 * A modal preview of a table report held in report_, with page navigation and zoom. It also offers
 * a margin and orientation dialog, a panel for columns, title and font, and a mode for dragging
 * margins and column edges on the page. The constructor reads the request from AppContext, opens
 * the report and shows its first rendering. Each change goes into report_ and is shown again
 * through showDocument: iniVp(true) re-lays the whole report after taking the panel's ticks and
 * title, while redrawTable only redraws the table. The drag handlers share dragTarget_,
 * dragColumn_ and dragPage_. A move with no button pressed hit-tests and records the target, a
 * left-button move shows a guide line, and the release hands the point to report_.drop.
 */
#include "reports/ui/frmprint.h"
#include "reports/ui/preview_buttons.h"

#include "reports/ui/print_output.h"
#include "reports/ui/print_page_setup_dialog.h"
#include "reports/ui/print_preview_view.h"
#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelora::reports {

namespace {

// Index 0 and 1 are the two fit modes and the rest are percentages; the activation handler and
// updateZoomBox rely on this order.
const QStringList &zoomChoices()
{
    static const QStringList c = {QStringLiteral("适合宽度"), QStringLiteral("整页"), QStringLiteral("50%"),
                                  QStringLiteral("75%"),      QStringLiteral("100%"), QStringLiteral("125%"),
                                  QStringLiteral("150%"),     QStringLiteral("200%"), QStringLiteral("300%")};
    return c;
}

} // namespace

frmprint::frmprint(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmprint"));
    setWindowTitle(QStringLiteral("工资打印"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    command4_ = commandButton(QStringLiteral("Command4"), QStringLiteral("打印"));
    command7_ = commandButton(QStringLiteral("Command7"), QStringLiteral("边距/方向"));
    command5_ = commandButton(QStringLiteral("Command5"), QStringLiteral("列宽"));
    // Checkable so it looks pressed in column-width mode; toggleColumnWidths sets its state from
    // the report, not from the click.
    command5_->setCheckable(true);
    command5_->setToolTip(QStringLiteral("拖动页边距和列边线调整列宽"));
    command1_ = commandButton(QStringLiteral("Command1"), QStringLiteral("调整项目"));
    command6_ = commandButton(QStringLiteral("Command6"), QStringLiteral("关闭"));

    first_ = navButton(QStringLiteral("cmdFirstPage"), QStringLiteral("|◀"), QStringLiteral("首页"));
    previous_ = navButton(QStringLiteral("cmdPreviousPage"), QStringLiteral("◀"), QStringLiteral("上一页"));
    next_ = navButton(QStringLiteral("cmdNextPage"), QStringLiteral("▶"), QStringLiteral("下一页"));
    last_ = navButton(QStringLiteral("cmdLastPage"), QStringLiteral("▶|"), QStringLiteral("末页"));
    pageLabel_ = new QLabel;
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("第 8888 页 / 共 8888 页")));
    pageLabel_->setAlignment(Qt::AlignCenter);
    auto *zoomOut = navButton(QStringLiteral("cmdZoomOut"), QStringLiteral("－"), QStringLiteral("缩小"));
    auto *zoomIn = navButton(QStringLiteral("cmdZoomIn"), QStringLiteral("＋"), QStringLiteral("放大"));
    zoom_ = new QComboBox;
    zoom_->setObjectName(QStringLiteral("cboZoom"));
    zoom_->setEditable(true);
    // Editable so a percentage can be typed, but NoInsert keeps typed values out of the list,
    // whose indices the handler maps to modes.
    zoom_->setInsertPolicy(QComboBox::NoInsert);
    zoom_->addItems(zoomChoices());
    zoom_->setMinimumContentsLength(6);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    for (QPushButton *b : {command4_, command7_, command5_, command1_, command6_})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(first_);
    bar->addWidget(previous_);
    bar->addWidget(pageLabel_);
    bar->addWidget(next_);
    bar->addWidget(last_);
    bar->addSpacing(12);
    bar->addWidget(zoomOut);
    bar->addWidget(zoom_);
    bar->addWidget(zoomIn);

    vp_ = new PrintPreviewView;
    vp_->setObjectName(QStringLiteral("vp"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(bar);
    layout->addWidget(vp_, 1);

    // The adjustment panel, over the preview.
    picture1_ = new QFrame(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFrameShape(QFrame::StyledPanel);
    picture1_->setFrameShadow(QFrame::Raised);
    // Filled so the preview does not show through the panel floating over it.
    picture1_->setAutoFillBackground(true);
    list1_ = new QListWidget;
    list1_->setObjectName(QStringLiteral("List1"));
    // Entries run top to bottom and wrap into further columns; with the vertical bar off, an
    // overflow scrolls sideways.
    list1_->setFlow(QListView::TopToBottom);
    list1_->setWrapping(true);
    list1_->setResizeMode(QListView::Adjust);
    list1_->setSpacing(0);
    list1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Watched so eventFilter can resize the entries each time the viewport changes size.
    list1_->viewport()->installEventFilter(this);
    text1_ = new QLineEdit;
    text1_->setObjectName(QStringLiteral("Text1"));
    check1_ = new QCheckBox(QStringLiteral("工资条加入日期"));
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setEnabled(false);
    auto *command8 = commandButton(QStringLiteral("Command8"), QStringLiteral("字体"));
    auto *command2 = commandButton(QStringLiteral("Command2"), QStringLiteral("取消"));
    auto *command3 = commandButton(QStringLiteral("Command3"), QStringLiteral("确定"));
    auto *panel = new QVBoxLayout(picture1_);
    panel->addWidget(new QLabel(QStringLiteral("调整工资项目：")));
    panel->addWidget(list1_, 1);
    panel->addWidget(new QLabel(QStringLiteral("标题：")));
    panel->addWidget(text1_);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(check1_);
    panelButtons->addStretch(1);
    panelButtons->addWidget(command8);
    panelButtons->addWidget(command2);
    panelButtons->addWidget(command3);
    panel->addLayout(panelButtons);
    picture1_->hide();

    connect(command4_, &QPushButton::clicked, this, &frmprint::print);
    connect(command7_, &QPushButton::clicked, this, &frmprint::pageSetup);
    connect(command5_, &QPushButton::clicked, this, &frmprint::toggleColumnWidths);
    connect(command1_, &QPushButton::clicked, this, &frmprint::showAdjustPanel);
    connect(command6_, &QPushButton::clicked, this, &frmprint::close);
    connect(command8, &QPushButton::clicked, this, &frmprint::chooseFont);
    connect(command2, &QPushButton::clicked, this, &frmprint::cancelPanel);
    connect(command3, &QPushButton::clicked, this, &frmprint::applyPanel);
    connect(first_, &QToolButton::clicked, vp_, [this] { vp_->goToPage(0); });
    connect(previous_, &QToolButton::clicked, vp_, [this] { vp_->goToPage(vp_->currentPage() - 1); });
    connect(next_, &QToolButton::clicked, vp_, [this] { vp_->goToPage(vp_->currentPage() + 1); });
    connect(last_, &QToolButton::clicked, vp_, [this] { vp_->goToPage(vp_->pageCount() - 1); });
    // The buttons multiply the zoom by 1.25 or its inverse, so one step in and one out come back
    // to the same scale, e.g. 100% to 125% and back to 100%.
    connect(zoomOut, &QToolButton::clicked, vp_, [this] { vp_->zoomBy(1 / 1.25); });
    connect(zoomIn, &QToolButton::clicked, vp_, [this] { vp_->zoomBy(1.25); });
    connect(zoom_, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            vp_->setZoomMode(PrintPreviewView::ZoomMode::FitWidth);
        else if (index == 1)
            vp_->setZoomMode(PrintPreviewView::ZoomMode::FitPage);
        else
            vp_->setZoomPercent(zoomChoices()[index].chopped(1).toDouble());
        vp_->setFocus();
    });
    connect(zoom_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // Typed text may be "80" or "80%"; zero, negative or unreadable input leaves the zoom
        // unchanged, and the box is rewritten from the preview either way, so rejected text is
        // replaced.
        QString t = zoom_->currentText().trimmed();
        t.remove(u'%');
        bool ok = false;
        const double percent = t.toDouble(&ok);
        if (ok && percent > 0)
            vp_->setZoomPercent(percent);
        updateZoomBox(vp_->zoomPercent());
    });
    connect(vp_, &PrintPreviewView::currentPageChanged, this, &frmprint::updatePageLabel);
    connect(vp_, &PrintPreviewView::zoomChanged, this, &frmprint::updateZoomBox);
    connect(vp_, &PrintPreviewView::pageMouseMoved, this, &frmprint::onMouseMoved);
    connect(vp_, &PrintPreviewView::pageMousePressed, this, &frmprint::onMousePressed);
    connect(vp_, &PrintPreviewView::pageMouseReleased, this, &frmprint::onMouseReleased);

    QSize size(1180, 820);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.92);
    resize(size);

    // Opening: the caller's list, the column list and the first rendering.
    const shell::BusyCursor busy;
    const shell::AppContext &ctx = shell::appContext();
    ReportRequest request;
    request.kind = ctx.printKind;
    request.query = ctx.printQuery;
    request.companyName = ctx.companyName;
    request.periodStart = ctx.periodStart;
    request.periodEnd = ctx.periodEnd;
    // Any error report_ keeps from opening is shown by reportError only after the first rendering
    // is on screen.
    report_.open(request);
    fillColumnList();
    text1_->setText(report_.title());
    showDocument(false);
    reportError();
}

frmprint::~frmprint() = default;

void frmprint::fillColumnList()
{
    list1_->clear();
    // One checkable entry per column choice in the same order, since takePanelChoices maps the
    // entries back by index.
    for (const ColumnChoice &c : report_.columnChoices()) {
        auto *item = new QListWidgetItem(c.text, list1_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(c.ticked ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(c.text);
    }
    if (list1_->count() > 0)
        list1_->setCurrentRow(0);
}

void frmprint::takePanelChoices()
{
    auto &choices = report_.columnChoices();
    // Walks both lists by index and stops at the shorter, so only the common part is copied back.
    for (int i = 0; i < list1_->count() && i < static_cast<int>(choices.size()); ++i)
        choices[i].ticked = list1_->item(i)->checkState() == Qt::Checked;
    report_.setTitle(text1_->text());
}

void frmprint::showDocument(bool keepPosition)
{
    // Callers pass true when only the table was redrawn, a drop applied or the width mode toggled,
    // and false after a new layout.
    vp_->setDocument(&report_.document(), keepPosition);
    updatePageLabel(vp_->currentPage(), vp_->pageCount());
}

void frmprint::reportError()
{
    if (!report_.error().isEmpty())
        shell::say(report_.error());
}

void frmprint::iniVp(bool redo)
{
    {
        const shell::BusyCursor busy;
        // With redo the panel's ticks and title go into report_ before it is re-laid; without it
        // the title box is refilled from the report instead. The error is shown once the busy
        // cursor's scope has ended.
        if (redo)
            takePanelChoices();
        report_.iniVp(redo);
        if (!redo)
            text1_->setText(report_.title());
        showDocument(false);
    }
    reportError();
}

void frmprint::redrawTable()
{
    const shell::BusyCursor busy;
    report_.redrawTable();
    showDocument(true);
}

void frmprint::print()
{
    // Printing first leaves column-width mode through the same toggle the button uses.
    if (report_.columnWidthMode())
        toggleColumnWidths();
    // The table is redrawn with PaperPen for the printed copy, then with pen 0 again, so the
    // preview ends as it was before printing.
    report_.setTablePen(TableReport::PaperPen);
    redrawTable();
    printDocument(report_.document(), report_.title(), this);
    report_.setTablePen(0);
    redrawTable();
}

void frmprint::pageSetup()
{
    dlgPageSetup dialog(report_.pageSetup(), this);
    // A cancelled dialog changes nothing; an accepted one re-lays the whole report and takes the
    // panel's current ticks and title along.
    if (shell::runModal(&dialog) != QDialog::Accepted)
        return;
    report_.setPageSetup(dialog.pageSetup());
    iniVp(true);
}

void frmprint::toggleColumnWidths()
{
    report_.setColumnWidthMode(!report_.columnWidthMode());
    command5_->setChecked(report_.columnWidthMode());
    // Leaving the mode clears the target, guide and resize cursor and gives mouse handling back to
    // the preview, so dragging scrolls again.
    if (!report_.columnWidthMode()) {
        dragTarget_ = DragTarget::None;
        vp_->hideGuide();
        vp_->setOwnMouseHandling(true);
        vp_->viewport()->setCursor(Qt::ArrowCursor);
    }
    showDocument(true);
}

void frmprint::placePanel()
{
    // At most 720×400 and 16 pixels inside the preview each way; it sits a quarter of the width
    // in, level with page 0's top margin, and is clamped inside the preview. E.g. a 900-wide
    // preview gives a 720-wide panel whose x offset of 225 is clamped to 180.
    const QSize want(std::min(720, vp_->width() - 16), std::min(400, vp_->height() - 16));
    picture1_->resize(want);
    int x = vp_->x() + vp_->width() / 4;
    int y = vp_->y() + static_cast<int>(vp_->toViewport(0, QPointF(0, report_.pageSetup().margins.top)).y());
    x = std::clamp(x, vp_->x(), vp_->x() + vp_->width() - want.width());
    y = std::clamp(y, vp_->y(), vp_->y() + vp_->height() - want.height());
    picture1_->move(x, y);
}

bool frmprint::eventFilter(QObject *watched, QEvent *event)
{
    // Three columns of entries across the list, whatever its width.
    if (watched == list1_->viewport() && event->type() == QEvent::Resize) {
        // Each cell is a third of the viewport less 8 pixels and at least 60 wide, e.g. a 608-wide
        // viewport gives 200-pixel cells; the height is one text line plus 8.
        const QSize cell(std::max(60, (list1_->viewport()->width() - 8) / 3), list1_->fontMetrics().height() + 8);
        for (int i = 0; i < list1_->count(); ++i)
            list1_->item(i)->setSizeHint(cell);
    }
    return QDialog::eventFilter(watched, event);
}

void frmprint::showAdjustPanel()
{
    placePanel();
    picture1_->show();
    picture1_->raise();
    text1_->setFocus();
}

void frmprint::chooseFont()
{
    QFont current = report_.bodyFont();
    // The family becomes the one QFontInfo resolves, so the dialog opens on a family that actually
    // matched.
    current.setFamily(QFontInfo(current).family());
    QFontDialog dialog(current, this);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    dialog.setWindowTitle(QStringLiteral("字体"));
    if (shell::runModal(&dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.currentFont();
    // Only the family and point size are kept from the choice; weight, style and other attributes
    // from the dialog start from defaults again.
    QFont body(chosen.family());
    body.setPointSizeF(pointSizeOf(chosen));
    report_.setBodyFont(body);
}

void frmprint::applyPanel()
{
    picture1_->hide();
    iniVp(true);
}

void frmprint::cancelPanel()
{
    // Only hides the panel; the ticks and title keep their edits, and the next re-layout, page
    // setup or drop takes them from the panel.
    picture1_->hide();
}

void frmprint::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The panel is a child laid over the preview, not part of the layout, so it is moved by hand
    // when the window resizes.
    if (picture1_->isVisible())
        placePanel();
}

void frmprint::updatePageLabel(int page, int count)
{
    // The first and last buttons follow the same rule as previous and next.
    pageLabel_->setText(count == 0 ? QString() : QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(count));
    first_->setEnabled(page > 0);
    previous_->setEnabled(page > 0);
    next_->setEnabled(page + 1 < count);
    last_->setEnabled(page + 1 < count);
}

void frmprint::updateZoomBox(double percent)
{
    // The fit modes show their name and ignore percent; in Percent mode the value is rounded, e.g.
    // 112.5 shows as 113%.
    switch (vp_->zoomMode()) {
    case PrintPreviewView::ZoomMode::FitWidth:
        zoom_->setEditText(zoomChoices()[0]);
        break;
    case PrintPreviewView::ZoomMode::FitPage:
        zoom_->setEditText(zoomChoices()[1]);
        break;
    case PrintPreviewView::ZoomMode::Percent:
        zoom_->setEditText(QString::number(qRound(percent)) + u'%');
        break;
    }
}

// --- dragging margins and column edges ----------------------------------------

void frmprint::onMouseMoved(int page, const QPoint &pos, Qt::MouseButtons buttons)
{
    // Mouse events outside column-width mode or with a negative page are ignored.
    if (!report_.columnWidthMode() || page < 0)
        return;
    // During a left-button drag the target found while hovering stays fixed. The guide is drawn on
    // the page where the drag began: horizontal for the top and bottom margins, vertical for the
    // rest.
    if (buttons & Qt::LeftButton) {
        if (dragTarget_ == DragTarget::None)
            return;
        const QPointF p = vp_->toPage(dragPage_, pos);
        if (dragTarget_ == DragTarget::TopMargin || dragTarget_ == DragTarget::BottomMargin)
            vp_->showGuide(Qt::Horizontal, dragPage_, p.y());
        else
            vp_->showGuide(Qt::Vertical, dragPage_, p.x());
        return;
    }
    // With no button held, each move hit-tests again and stores target, column and page for the
    // press and release that follow.
    const auto [target, column] = report_.hitTest(vp_->toPage(page, pos));
    dragTarget_ = target;
    dragColumn_ = column;
    dragPage_ = page;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (target == DragTarget::LeftMargin || target == DragTarget::RightMargin || target == DragTarget::ColumnEdge)
        shape = Qt::SizeHorCursor;
    else if (target == DragTarget::TopMargin || target == DragTarget::BottomMargin)
        shape = Qt::SizeVerCursor;
    vp_->viewport()->setCursor(shape);
    // While a target is under the pointer, the preview does not scroll on a drag.
    vp_->setOwnMouseHandling(target == DragTarget::None);
}

void frmprint::onMousePressed(int, const QPoint &pos, Qt::MouseButton button)
{
    // A press replays the move with the left button so the guide appears at once, before the
    // pointer moves.
    if (report_.columnWidthMode() && button == Qt::LeftButton && dragTarget_ != DragTarget::None)
        onMouseMoved(dragPage_, pos, Qt::LeftButton);
}

void frmprint::onMouseReleased(int, const QPoint &pos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton || dragTarget_ == DragTarget::None || !report_.columnWidthMode())
        return;
    // The point is taken against dragPage_, the page the drag began on, even when the pointer is
    // now over another page.
    const QPointF p = vp_->toPage(dragPage_, pos);
    const DragTarget target = dragTarget_;
    bool applied = false;
    {
        const shell::BusyCursor busy;
        takePanelChoices(); // a new rendering applies the panel's choices
        applied = report_.drop(target, dragColumn_, p);
    }
    // The drag state is cleared whether or not the drop was applied.
    vp_->hideGuide();
    dragTarget_ = DragTarget::None;
    vp_->viewport()->setCursor(Qt::ArrowCursor);
    vp_->setOwnMouseHandling(true);
    if (applied) {
        showDocument(true);
        // Errors are reported after margin drops only, never after a column-edge drop.
        if (target != DragTarget::ColumnEdge)
            reportError();
    }
}

void openReportPreview(QWidget *parent)
{
    // The constructor reads printKind, printQuery and the period from AppContext, so the caller
    // sets them before this call.
    frmprint window(parent);
    shell::runModal(&window);
}

} // namespace pelora::reports
