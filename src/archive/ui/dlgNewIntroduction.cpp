/*
 * Imports employees from a workbook in three button steps whose order is kept by enabling the next
 * button: 打开文件 stages the workbook's sheet in a work table and fills each column combo, 检查数据
 * checks the rows under the current mapping and enables 开始导入 only when the clerk accepts the
 * findings, and 开始导入 imports and closes the dialog. Every step reaches the staged sheet through
 * the same named work session. The combos in choices_ line up one to one with importRows(), and
 * mapping() reads them in that order, the Undetermined entry standing for an unmapped column.
 */
#include "archive/ui/dlgNewIntroduction.h"

#include "data/data_source.h"
#include "data/paths.h"
#include "data/work_tables.h"
#include "reports/ui/workbook_progress.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelora::archive {

namespace {

// Rows 300 twips apart.
constexpr int kRowHeight = 24;
// The panel is high enough for this many mapping rows; the others scroll.
constexpr int kVisibleRows = 12;

QPushButton *button(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Focusing a button does not make it the dialog's default button.
    b->setAutoDefault(false);
    return b;
}

// The dialog's steps (open, check, import: separate button presses) reach
// the workbook they staged through this work session: the staged sheet is a
// work table no other workstation sees.
constexpr char16_t ImportSession[] = u"员工导入";

std::shared_ptr<data::Connection> importSession()
{
    // Each step asks for the session by the same fixed name, so all of them reach the connection
    // that holds the staged sheet.
    return data::workSession(QString::fromUtf16(ImportSession));
}

// A step after the opening that finds the staged sheet gone (the connection
// to the database was lost meanwhile) says so in the clerk's words.
void reportStepFailure(const data::DbError &e)
{
    // Only a missing table is put in the clerk's words; every other database error goes to the
    // general report.
    if (e.condition() == data::DbCondition::NoSuchTable) {
        shell::say(QStringLiteral("打开的Excel文件的数据已不在（与数据库的连接中断过），请重新打开文件。"));
        return;
    }
    shell::reportDbError(e);
}

} // namespace

dlgNewIntroduction::dlgNewIntroduction(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgNewIntroduction"), QStringLiteral("从Excel中导入数据"));

    txtFile_ = new QLineEdit(this);
    txtFile_->setObjectName(QStringLiteral("txtFile"));
    txtFile_->setMinimumWidth(320);
    cmdBrowse_ = button(this, QStringLiteral("浏览"), "cmdBrowse");
    cmdOpen_ = button(this, QStringLiteral("打开文件"), "cmdOpen");
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("选择源文件："), this));
    fileRow->addWidget(txtFile_, 1);
    fileRow->addWidget(cmdBrowse_);
    fileRow->addWidget(cmdOpen_);

    auto *heading = new QLabel(QStringLiteral("请确定数据的相互关系："), this);
    QFont headingFont(QStringLiteral("宋体"));
    headingFont.setPointSizeF(10.5);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: #ff00ff;"));

    // The mapping panel: the archive column and the workbook column feeding
    // it, row under row, separated by lines.
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("Picture2"));
    auto *grid = new QGridLayout(inner);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(12);
    grid->addWidget(new QLabel(QStringLiteral("系统数据库中的列："), inner), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Excel表中的列："), inner), 0, 1);
    // Entry i of importRows() gets the label and the combo with index i; mapping() and
    // automaticMapping rely on this order.
    const auto &rows = importRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // A frameless read-only line edit serves as the label; it takes no focus, so Tab moves
        // between the combos only.
        auto *label = new QLineEdit(rows[i].label, inner);
        label->setObjectName(QStringLiteral("txtColumn%1").arg(i));
        label->setReadOnly(true);
        label->setFrame(false);
        label->setFocusPolicy(Qt::NoFocus);
        label->setFixedHeight(kRowHeight - 2);
        auto *choice = new QComboBox(inner);
        choice->setObjectName(QStringLiteral("cmbColumn%1").arg(i));
        choice->setFixedHeight(kRowHeight - 2);
        choice->setMinimumWidth(200);
        choices_.push_back(choice);
        auto *line = new QFrame(inner);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        // Row 0 holds the headings; entry i takes grid row 1 + 2i and its separator row 2 + 2i
        // across both columns, so entry 0 uses rows 1 and 2 and entry 3 rows 7 and 8.
        grid->addWidget(label, 1 + 2 * i, 0);
        grid->addWidget(choice, 1 + 2 * i, 1);
        grid->addWidget(line, 2 + 2 * i, 0, 1, 2);
    }
    panel_ = new QScrollArea(this);
    panel_->setObjectName(QStringLiteral("Picture1"));
    panel_->setWidget(inner);
    panel_->setWidgetResizable(true);
    panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With 24-pixel rows and 12 visible rows this is 24 × 12 + 30 = 318 pixels.
    panel_->setFixedHeight(kRowHeight * kVisibleRows + 30);

    cmdCheck_ = button(this, QStringLiteral("检查数据"), "cmdCheck");
    cmdImport_ = button(this, QStringLiteral("开始导入"), "cmdImport");
    cmdExit_ = button(this, QStringLiteral("离开"), "cmdExit");
    // Checking needs an opened workbook and importing a passed check, so both start disabled.
    cmdCheck_->setEnabled(false);
    cmdImport_->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCheck_);
    buttons->addWidget(cmdImport_);
    buttons->addWidget(cmdExit_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(14, 14, 14, 12);
    main->addLayout(fileRow);
    main->addSpacing(6);
    main->addWidget(heading);
    main->addWidget(panel_);
    main->addLayout(buttons);

    connect(cmdBrowse_, &QPushButton::clicked, this, &dlgNewIntroduction::cmdBrowse_Click);
    connect(cmdOpen_, &QPushButton::clicked, this, &dlgNewIntroduction::cmdOpen_Click);
    connect(cmdCheck_, &QPushButton::clicked, this, &dlgNewIntroduction::cmdCheck_Click);
    connect(cmdImport_, &QPushButton::clicked, this, &dlgNewIntroduction::cmdImport_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
    shell::fixSizeAndCentre(this);
}

ImportMapping dlgNewIntroduction::mapping() const
{
    ImportMapping m;
    for (QComboBox *c : choices_) {
        const QString t = c->currentText();
        // Undetermined becomes an empty string, meaning the archive column gets no workbook
        // column.
        m.push_back(t == QString::fromUtf16(Undetermined) ? QString() : t);
    }
    return m;
}

void dlgNewIntroduction::cmdBrowse_Click()
{
    // A newly browsed file must be opened before it can be checked.
    cmdCheck_->setEnabled(false);
    shell::FileRequest r;
    r.mode = shell::FileMode::Open;
    r.startFolder = data::reportFolder();
    r.filter = QStringLiteral("(*.XLS)|*.XLS");
    const std::optional<QString> chosen = shell::interaction().chooseFile(r);
    if (!chosen)
        return;
    // The chosen path is shown with the platform's separators; cmdOpen_Click resolves it again
    // before opening.
    txtFile_->setText(QDir::toNativeSeparators(*chosen));
    cmdOpen_->setFocus();
}

void dlgNewIntroduction::cmdOpen_Click()
{
    const QString path = txtFile_->text().trimmed();
    // An empty path or one that is not a workbook is refused before anything is read.
    if (!isWorkbookPath(path)) {
        shell::say(QStringLiteral("没有确定文件或文件格式不对，请先浏览定位文件！"));
        return;
    }
    QStringList columns;
    qint64 rowCount = 0;
    try {
        // The progress window is local to the try block, so it is closed before any failure is
        // reported.
        reports::WorkbookProgress progress(this, QStringLiteral("正在读取工作簿……"));
        const auto c = importSession();
        rowCount = openWorkbookIntoWorkTable(*c, data::resolvePath(path), progress.callback());
        columns = workTableColumns(*c);
    } catch (const data::Failure &e) {
        // Nothing of the workbook was taken: the panel stays as it was.
        shell::reportFailure(e);
        return;
    }
    // A sheet with no rows leaves the combos as they were.
    if (rowCount > 0) {
        const ImportMapping automatic = automaticMapping(columns);
        for (std::size_t i = 0; i < choices_.size(); ++i) {
            QComboBox *choice = choices_[i];
            choice->clear();
            choice->addItem(QString::fromUtf16(Undetermined));
            choice->addItems(columns);
            // Each combo offers Undetermined followed by the sheet's columns; the automatic
            // mapping's column for entry i is selected by its header text, and an empty one
            // selects Undetermined at index 0.
            choice->setCurrentIndex(automatic[i].isEmpty() ? 0 : choice->findText(automatic[i]));
        }
    }
    cmdCheck_->setEnabled(true);
    // The import reads the workbook it checked: a workbook opened after a
    // check is checked before it can be imported.
    cmdImport_->setEnabled(false);
}

void dlgNewIntroduction::cmdCheck_Click()
{
    const ImportMapping m = mapping();
    // When a required archive column has no workbook column the check is refused with a warning
    // and two beeps, and 检查数据 stays enabled.
    if (const QString missing = missingRequiredColumnsText(m); !missing.isEmpty()) {
        shell::say(missing, {}, shell::Icon::Warning);
        shell::interaction().beep();
        shell::interaction().beep();
        return;
    }
    // From here 检查数据 stays disabled, whatever the outcome, until a workbook is opened again.
    cmdCheck_->setEnabled(false);
    std::vector<ImportFinding> findings;
    try {
        shell::BusyCursor busy;
        findings = checkImport(*importSession(), m);
    } catch (const data::DbError &e) {
        reportStepFailure(e);
        return;
    }
    // Findings are taken in order: one that ends the check is told and stops it, any other is
    // asked about, and a No stops it; either way 开始导入 stays disabled.
    for (const ImportFinding &f : findings) {
        if (f.endsCheck()) {
            shell::say(f.text);
            return;
        }
        if (!shell::askYesNo(f.text, {}, shell::Icon::Warning, shell::Answer::Yes))
            return;
    }
    // A check with no findings enables the import at once.
    if (findings.empty()) {
        cmdImport_->setEnabled(true);
        return;
    }
    // After every warning was accepted, a final question decides; No leaves the import disabled
    // and tells that it was given up.
    if (shell::askYesNo(importVerdictQuestion(), {}, shell::Icon::Warning, shell::Answer::Yes)) {
        cmdImport_->setEnabled(true);
        return;
    }
    shell::say(importGiveUpText());
}

void dlgNewIntroduction::cmdImport_Click()
{
    ImportOutcome outcome;
    try {
        reports::WorkbookProgress progress(this, QStringLiteral("正在导入……"));
        // The import uses the mapping the combos show at this moment.
        outcome = importEmployees(*importSession(), mapping(), progress.callback());
    } catch (const data::DbError &e) {
        // The import is one transaction: nothing of it was kept.
        reportStepFailure(e);
        return;
    }
    // The outcome is told before accept closes the dialog.
    shell::say(importOutcomeText(outcome), {}, shell::Icon::Information);
    accept();
}

void showImportDialog()
{
    // The dialog has no parent window.
    dlgNewIntroduction dialog;
    shell::runModal(&dialog);
}

} // namespace pelora::archive
