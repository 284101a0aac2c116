/*
 * A modal preview window for one fixed personnel form. The constructor builds a button bar over a
 * PrintPreviewView and then calls render. render reads the form kind and its inputs from the
 * shared AppContext, lays the form into doc_ and hands doc_ to the preview; print sends the same
 * doc_ to the printer. openPersonPrint must set AppContext::printKind before the window is built,
 * because render runs inside the constructor. registerPersonPrintCommands binds three shell
 * commands to openPersonPrint, one kind each.
 */
#include "reports/ui/frmPerson_print.h"
#include "reports/ui/preview_buttons.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/db_error.h"
#include "reports/person_forms.h"
#include "reports/ui/print_output.h"
#include "reports/ui/print_preview_view.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelora::reports {

frmPerson_print::frmPerson_print(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPerson_print"));
    setWindowTitle(QStringLiteral("人事档案打印"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    command4_ = commandButton(QStringLiteral("Command4"), QStringLiteral("打印"));
    command6_ = commandButton(QStringLiteral("Command6"), QStringLiteral("关闭"));
    previous_ = navButton(QStringLiteral("cmdPreviousPage"), QStringLiteral("◀"), QStringLiteral("上一页"));
    next_ = navButton(QStringLiteral("cmdNextPage"), QStringLiteral("▶"), QStringLiteral("下一页"));
    pageLabel_ = new QLabel;
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setAlignment(Qt::AlignCenter);
    // Wide enough for a four-digit page label, so the bar does not shift as the numbers grow.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("第 8888 页 / 共 8888 页")));

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(command4_);
    bar->addWidget(command6_);
    bar->addStretch(1);
    bar->addWidget(previous_);
    bar->addWidget(pageLabel_);
    bar->addWidget(next_);

    vp_ = new PrintPreviewView;
    vp_->setObjectName(QStringLiteral("vp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(bar);
    layout->addWidget(vp_, 1);

    connect(command4_, &QPushButton::clicked, this, &frmPerson_print::print);
    connect(command6_, &QPushButton::clicked, this, &frmPerson_print::close);
    // goToPage gets currentPage plus or minus one without a check; updatePageLabel disables the
    // buttons on the first and last page instead.
    connect(previous_, &QToolButton::clicked, vp_, [this] { vp_->goToPage(vp_->currentPage() - 1); });
    connect(next_, &QToolButton::clicked, vp_, [this] { vp_->goToPage(vp_->currentPage() + 1); });
    connect(vp_, &PrintPreviewView::currentPageChanged, this, &frmPerson_print::updatePageLabel);

    // Starts at 1000×860 but is bounded by 92% of the primary screen's free area, e.g. a 1366×728
    // area gives 1257×670 and so a 1000×670 window.
    QSize size(1000, 860);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.92);
    resize(size);
    shell::placeCentred(this);

    render();
}

frmPerson_print::~frmPerson_print() = default;

void frmPerson_print::render()
{
    const shell::AppContext &ctx = shell::appContext();
    // kind_ keeps the kind that was laid out, so print titles the job by that form even if
    // printKind changes while the window is open.
    kind_ = ctx.printKind;
    PersonFormRequest request;
    request.kind = kind_;
    request.employeeNo = ctx.selectedEmployeeNo;
    request.companyName = ctx.companyName;
    request.list = ctx.currentQuery;
    // The list request is the current query followed by currentOrderBy, built from a copy so the
    // context itself is not changed.
    request.list.append(ctx.currentOrderBy);
    request.department = ctx.printDepartment;
    request.attendanceDay = ctx.attendanceDay;

    QString error;
    {
        // The busy cursor covers only the rendering, so it is gone before any error message is
        // shown below.
        const shell::BusyCursor busy;
        try {
            auto c = data::openConnection();
            // A non-empty result is shown as a message afterwards; a DbError instead takes the
            // fallback below, which still fills doc_.
            error = renderPersonForm(doc_, *c, request);
        } catch (const data::DbError &e) {
            // Without the database the form is laid out empty.
            error = e.description();
            // The fallback picks the layout by kind_ with empty data; any kind other than the
            // attendance sheet and the renewal form gets the archive card.
            if (kind_ == QStringView(AttendanceSheetKind))
                layAttendanceSheet(doc_, {}, request.department, request.attendanceDay, request.companyName);
            else if (kind_ == QStringView(RenewalFormKind))
                layRenewalForm(doc_, {}, request.companyName);
            else
                layArchiveCard(doc_, {}, request.companyName);
        }
        vp_->setDocument(&doc_);
        vp_->setZoomMode(PrintPreviewView::ZoomMode::FitWidth);
        // The label and buttons are set from the preview's own state once the document is in, not
        // left to a signal.
        updatePageLabel(vp_->currentPage(), vp_->pageCount());
    }
    if (!error.isEmpty())
        shell::say(error);
}

void frmPerson_print::print()
{
    printDocument(doc_, personFormTitle(kind_), this);
}

void frmPerson_print::updatePageLabel(int page, int count)
{
    // page is zero-based: page 0 of 3 shows as 第 1 页 / 共 3 页; with no pages the label is blank and
    // both buttons are disabled.
    pageLabel_->setText(count == 0 ? QString() : QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(count));
    previous_->setEnabled(page > 0);
    next_->setEnabled(page + 1 < count);
}

void openPersonPrint(const QString &kind, QWidget *parent)
{
    // Set first because the constructor renders at once; the window lives on the stack for as long
    // as runModal runs.
    shell::appContext().printKind = kind;
    frmPerson_print window(parent);
    shell::runModal(&window);
}

void registerPersonPrintCommands()
{
    // Each command opens one fixed kind, with no parent window.
    shell::registerCommand(QString::fromUtf16(shell::PrintCardCommand),
                           [] { openPersonPrint(QString::fromUtf16(ArchiveCardKind)); });
    shell::registerCommand(QString::fromUtf16(shell::AttendanceSheetCommand),
                           [] { openPersonPrint(QString::fromUtf16(AttendanceSheetKind)); });
    shell::registerCommand(QString::fromUtf16(shell::RenewalFormCommand),
                           [] { openPersonPrint(QString::fromUtf16(RenewalFormKind)); });
}

} // namespace pelora::reports
