#include "archive/ui/frmPersonDetail.h"

#include "archive/ui/archive_windows.h"
#include "archive/ui/dlgAddfamilymember.h"
#include "archive/ui/dlgCareer.h"
#include "archive/ui/record_fields.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "organisation/code_tables.h"
#include "organisation/ui/dlgSelectDeppartment.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>

namespace pelora::archive {

namespace {

using data::Value;

// The tabs in the order of the strip.
constexpr std::array<int, 7> kStripOrder = {frmPersonDetail::Basic,       frmPersonDetail::Resume,
                                            frmPersonDetail::Family,      frmPersonDetail::WorkHistory,
                                            frmPersonDetail::Changes,     frmPersonDetail::Training,
                                            frmPersonDetail::Rewards};

int stripIndex(int tab)
{
    for (int i = 0; i < static_cast<int>(kStripOrder.size()); ++i)
        if (kStripOrder[i] == tab)
            return i;
    return 0;
}

const QString kSaveRefused = QStringLiteral("修改档案资料要慎重，必须由人事主管亲自来做，您只能浏览。");
const QString kAskSave = QStringLiteral("记录已经改变，要保存吗？");
const QString kStatusWarning = QStringLiteral("如果是正常的工作状态改变，请执行 <人事变动—>离职登记> 。\n"
                                              "在此的修改不会另加修改记录，以后查不到具体的变动内容。\n"
                                              "坚持要修改请按 是，放弃请按 否。");
const QString kEmploymentNote = QStringLiteral(" 在此处改变雇用性质,前提必须是：合同管理中还没有签订合同记录，\n"
                                               "在合同管理中对合同类别赋值后，此处即自行更正。");
const QString kDepartmentWarning = QStringLiteral("如果是正常的内部调动工作，请执行 <人事变动—>人事调动> 。\n"
                                                  "在此的修改不会另加修改记录，以后查不到具体的调动内容。\n"
                                                  "坚持要修改请按 是，放弃请按 否。");
const QString kSalaryNote = QStringLiteral("友好提醒：工资项目的编辑与修改最好在薪资调整窗口内进行，此处的变更不会记录在调资记录中。"
                                           "\n\n按[取消]放弃修改，按[确定]进行修改。");
const QString kPhotoFilter = QStringLiteral("picture(*.bmp;jpg;jpeg)|*.bmp;*.jpg;*.JPEG");

QString col(const char16_t *name)
{
    return QString::fromUtf16(name);
}

// A box that cannot be typed into shows so: the window's colour behind it.
void setComboText(QComboBox *box, const QString &text)
{
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    int i = box->findText(text);
    if (i < 0) {
        box->addItem(text);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

} // namespace

// --- building ----------------------------------------------------------------------

frmPersonDetail::frmPersonDetail(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPersonDetail"));
    setFont(shell::uiFont());
    const shell::AppContext &ctx = shell::appContext();
    employeeNo_ = ctx.selectedEmployeeNo;
    salaryVisible_ = ctx.maySeeSalaries();

    Toolbar1_ = shell::makeToolBar(this, {
        {u"保存记录", QStyle::SP_DialogSaveButton, [this] { saveRecord(); }},
        {u"取消编辑", QStyle::SP_DialogResetButton, [this] { cancelEdit(); }},
        {u"打印", QStyle::SP_FileDialogDetailedView, [this] { printRecord(); }},
        {u"关闭窗口", QStyle::SP_DialogCloseButton, [this] { closeWindow(); }, true},
    });
    toolButton(QStringLiteral("保存记录"))->setShortcut(QKeySequence::Save);
    toolButton(QStringLiteral("保存记录"))->setToolTip(QStringLiteral("保存记录 (Ctrl+S)"));

    TabStrip1_ = new QTabBar(this);
    TabStrip1_->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1_->setDrawBase(false);
    TabStrip1_->setExpanding(false);
    for (const char16_t *caption : {u"基本信息", u"个人简历", u"家庭成员/社会关系", u"工作历程", u"变动记录",
                                    u"培训记录", u"奖惩记录"})
        TabStrip1_->addTab(QString::fromUtf16(caption));

    pages_ = new QStackedWidget(this);
    pages_->setFrameShape(QFrame::StyledPanel);

    auto *scroll = new QScrollArea(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    basicPage_ = buildBasicPage();
    scroll->setWidget(basicPage_);
    pages_->addWidget(scroll);

    txtResume_ = new QPlainTextEdit(pages_);
    txtResume_->setObjectName(QStringLiteral("txt个人简历"));
    txtResume_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(txtResume_, &QPlainTextEdit::textChanged, this, &frmPersonDetail::markChanged);
    pages_->addWidget(txtResume_);

    listPage_ = new QWidget(pages_);
    cmdAdd_ = new QPushButton(QStringLiteral("新  增 "), listPage_);
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    cmdModify_ = new QPushButton(QStringLiteral("修  改"), listPage_);
    cmdModify_->setObjectName(QStringLiteral("cmdModify"));
    cmdDelete_ = new QPushButton(QStringLiteral("删  除"), listPage_);
    cmdDelete_->setObjectName(QStringLiteral("cmdDelete"));
    fg_ = new shell::ListGrid(listPage_);
    fg_->setObjectName(QStringLiteral("fg"));
    fg_->setEditable(false);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(cmdAdd_);
    buttons->addWidget(cmdModify_);
    buttons->addWidget(cmdDelete_);
    buttons->addStretch(1);
    auto *listLayout = new QVBoxLayout(listPage_);
    listLayout->setContentsMargins(8, 8, 8, 8);
    listLayout->setSpacing(6);
    listLayout->addLayout(buttons);
    listLayout->addWidget(fg_, 1);
    pages_->addWidget(listPage_);
    connect(cmdAdd_, &QPushButton::clicked, this, &frmPersonDetail::addRow);
    connect(cmdModify_, &QPushButton::clicked, this, &frmPersonDetail::modifyRow);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmPersonDetail::deleteRow);
    connect(fg_, &shell::ListGrid::rowActivated, this, [this] {
        if (listTabEditable())
            modifyRow();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1_);
    layout->addSpacing(4);
    layout->addWidget(TabStrip1_);
    layout->addWidget(pages_, 1);
    connect(TabStrip1_, &QTabBar::currentChanged, this, &frmPersonDetail::tabClicked);

    // Enter in a field presses no button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // Opening: the lists, the record, the photo, the first tab.
    fillCodeLists();
    loadTab();
    opened_ = true;
    const QString name = record_ ? record_->value(col(u"姓名")).toText() : ctx.selectedEmployeeName;
    setWindowTitle(QStringLiteral("员工档案资料  ") + name);
    changed_ = false;

    resize(1190, 660);
    shell::placeCentred(this);
}

frmPersonDetail::~frmPersonDetail() = default;

QAction *frmPersonDetail::toolButton(const QString &caption) const
{
    return shell::findToolButton(Toolbar1_, caption);
}

QGroupBox *frmPersonDetail::group(const QString &title, const QString &name)
{
    auto *box = new QGroupBox(title, basicPage_);
    box->setObjectName(name);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    return box;
}

void frmPersonDetail::place(QGridLayout *grid, int pairsPerRow, int &slot, const QString &label, QWidget *field,
                            int span)
{
    const int row = slot / pairsPerRow;
    const int pair = slot % pairsPerRow;
    auto *caption = new QLabel(label, grid->parentWidget());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(field);
    // One label width everywhere, so that the fields of the groups above
    // each other line up.
    caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(QStringLiteral("参加工作日期")));
    grid->addWidget(caption, row, pair * 2);
    grid->addWidget(field, row, pair * 2 + 1, 1, span * 2 - 1);
    for (int p = 0; p < pairsPerRow; ++p)
        grid->setColumnStretch(p * 2 + 1, 1);
    slot += span;
}

QLineEdit *frmPersonDetail::readOnlyBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::ClickFocus);
    shell::showLocked(box, true);
    return box;
}

QComboBox *frmPersonDetail::listField(QWidget *parent, const QString &column, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(this);
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    box->setObjectName(QStringLiteral("txt") + column);
    box->setMinimumContentsLength(6);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QWidget *frmPersonDetail::addField(QWidget *parent, FieldKind kind, const QString &column)
{
    QWidget *w = nullptr;
    switch (kind) {
    case FieldKind::Text: {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("txt") + column);
        connect(e, &QLineEdit::textEdited, this, &frmPersonDetail::markChanged);
        w = e;
        break;
    }
    case FieldKind::ReadOnly: w = readOnlyBox(parent, QStringLiteral("txt") + column); break;
    case FieldKind::List: {
        QComboBox *b = listField(parent, column, true);
        connect(b, &QComboBox::editTextChanged, this, &frmPersonDetail::markChanged);
        // A chosen entry becomes the field's text; the field keeps the focus.
        connect(b, &QComboBox::activated, b, [b] { b->setFocus(); });
        w = b;
        break;
    }
    case FieldKind::Choice:
    case FieldKind::YesNoChoice: {
        QComboBox *b = listField(parent, column, false);
        connect(b, &QComboBox::activated, this, &frmPersonDetail::markChanged);
        w = b;
        break;
    }
    case FieldKind::Date: {
        shell::DateBox *b = makeOptionalDateBox(parent, column);
        connect(b, &QLineEdit::textEdited, this, &frmPersonDetail::markChanged);
        connect(b, &shell::DateBox::datePicked, this, &frmPersonDetail::markChanged);
        if (!derivedYearsColumn(column).isEmpty())
            connect(b, &QLineEdit::textChanged, this, [this, column] { updateYears(column); });
        w = b;
        break;
    }
    case FieldKind::Check: {
        auto *b = new QCheckBox(QStringLiteral("参与工资核算"), parent);
        b->setObjectName(QStringLiteral("chk") + column);
        connect(b, &QCheckBox::clicked, this, &frmPersonDetail::markChanged);
        w = b;
        break;
    }
    case FieldKind::Salary: {
        auto *b = new AmountBox(parent);
        b->setObjectName(QStringLiteral("txt") + column);
        b->setReadOnly(true);
        connect(b, &QLineEdit::textEdited, this, &frmPersonDetail::markChanged);
        w = b;
        break;
    }
    }
    fields_[column] = Field{kind, w, {}};
    return w;
}

QWidget *frmPersonDetail::buildBasicPage()
{
    basicPage_ = new QWidget;
    basicPage_->setObjectName(QStringLiteral("basicPage"));
    using K = FieldKind;

    // Person.
    QGroupBox *person = group(QStringLiteral("个人信息"), QStringLiteral("fraPerson"));
    {
        auto *g = static_cast<QGridLayout *>(person->layout());
        int slot = 0;
        const auto add = [&](const char16_t *label, K kind, const char16_t *column, int span = 1) {
            place(g, 2, slot, QString::fromUtf16(label), addField(person, kind, col(column)), span);
        };
        add(u"姓名", K::ReadOnly, u"姓名");
        add(u"年龄", K::ReadOnly, u"年龄");
        add(u"身份证", K::Text, u"身份证", 2);
        add(u"曾用名", K::Text, u"曾用名");
        add(u"性别", K::List, u"性别");
        add(u"出生日期", K::Date, u"出生日期");
        add(u"婚姻状况", K::Choice, u"婚姻状况");
        add(u"政治面貌", K::List, u"政治面貌");
        add(u"民族", K::List, u"民族");
        add(u"学历", K::List, u"学历");
        add(u"毕业日期", K::Date, u"毕业日期");
        add(u"专业", K::Text, u"专业", 2);
        add(u"毕业院校", K::Text, u"毕业院校", 2);
    }

    // Contact.
    QGroupBox *contact = group(QStringLiteral("联系方式"), QStringLiteral("fraContact"));
    {
        auto *g = static_cast<QGridLayout *>(contact->layout());
        int slot = 0;
        const auto add = [&](const char16_t *label, const char16_t *column, int span = 1) {
            place(g, 2, slot, QString::fromUtf16(label), addField(contact, K::Text, col(column)), span);
        };
        add(u"籍贯", u"籍贯");
        add(u"联系电话", u"电话");
        add(u"手机", u"手机");
        add(u"电子邮件", u"EMAIL");
        add(u"户口所在地", u"户口所在地", 2);
        add(u"家庭住址", u"家庭住址", 2);
    }

    // Employment.
    QGroupBox *work = group(QStringLiteral("工作信息"), QStringLiteral("fraEmployment"));
    {
        auto *g = static_cast<QGridLayout *>(work->layout());
        int slot = 0;
        const auto add = [&](const char16_t *label, K kind, const char16_t *column, int span = 1) {
            place(g, 2, slot, QString::fromUtf16(label), addField(work, kind, col(column)), span);
        };
        auto *department = new QWidget(work);
        txtDepartment_ = readOnlyBox(department, QStringLiteral("txt所属部门"));
        cmdDepartment_ = new QPushButton(QStringLiteral("…"), department);
        cmdDepartment_->setObjectName(QStringLiteral("cmdDepartment"));
        cmdDepartment_->setToolTip(QStringLiteral("从部门树图中选择部门"));
        cmdDepartment_->setFixedWidth(30);
        auto *row = new QHBoxLayout(department);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(txtDepartment_, 1);
        row->addWidget(cmdDepartment_);
        connect(cmdDepartment_, &QPushButton::clicked, this, &frmPersonDetail::chooseDepartment);
        place(g, 2, slot, QStringLiteral("所属部门"), department, 2);
        add(u"职称", K::List, u"职称");
        add(u"担任职务", K::List, u"担任职务");
        add(u"状态", K::Choice, u"状态");
        add(u"员工类别", K::List, u"员工类别");
        add(u"雇用性质", K::List, u"雇用性质", 2);
        add(u"参加工作日期", K::Date, u"参加工作日期");
        add(u"进本单位日期", K::Date, u"进本单位日期");
        add(u"工龄", K::ReadOnly, u"工龄");
        add(u"本单位工龄", K::ReadOnly, u"本单位工龄");
    }

    // Contract summary, read-only but for the probation.
    QGroupBox *contract = group(QStringLiteral("合同信息"), QStringLiteral("fraContract"));
    {
        auto *g = static_cast<QGridLayout *>(contract->layout());
        int slot = 0;
        const auto summary = [&](const char16_t *label, const char16_t *name) {
            QLineEdit *box = readOnlyBox(contract, QStringLiteral("txt") + col(name));
            contractBoxes_[col(name)] = box;
            place(g, 2, slot, QString::fromUtf16(label), box);
        };
        summary(u"有无合同", u"有无合同");
        summary(u"年限", u"合同累计期限");
        summary(u"合同状态", u"合同状态");
        summary(u"到期日期", u"最后到期日期");
        summary(u"合同编号", u"合同编号");
        summary(u"签订日期", u"首次签订日期");
        place(g, 2, slot, QStringLiteral("是否转正"), addField(contract, K::YesNoChoice, col(u"是否转正")));
        place(g, 2, slot, QStringLiteral("转正日期"), addField(contract, K::Date, col(u"转正日期")));
    }

    // Salary.
    QGroupBox *salary = group(QStringLiteral("工资"), QStringLiteral("fraSalary"));
    {
        auto *g = static_cast<QGridLayout *>(salary->layout());
        int slot = 0;
        for (const QString &column : salaryFieldColumns())
            place(g, 2, slot, column, addField(salary, K::Salary, column));
        auto *actions = new QWidget(salary);
        auto *row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(addField(actions, K::Check, col(u"核算")));
        row->addStretch(1);
        cmdSalary_ = new QPushButton(QStringLiteral("工资修改"), actions);
        cmdSalary_->setObjectName(QStringLiteral("cmdSalary"));
        row->addWidget(cmdSalary_);
        connect(cmdSalary_, &QPushButton::clicked, this, &frmPersonDetail::editSalary);
        g->addWidget(actions, slot / 2, 2, 1, 2);
    }

    // Bank.
    QGroupBox *bank = group(QStringLiteral("银行帐号"), QStringLiteral("fraBank"));
    {
        auto *g = static_cast<QGridLayout *>(bank->layout());
        int slot = 0;
        place(g, 2, slot, QStringLiteral("代发银行"), addField(bank, K::List, col(u"代发银行")));
        place(g, 2, slot, QStringLiteral("养保帐号"), addField(bank, K::Text, col(u"养保帐号")));
        place(g, 2, slot, QStringLiteral("银行帐号"), addField(bank, K::Text, col(u"银行帐号")), 2);
        place(g, 2, slot, QStringLiteral("公积金帐号"), addField(bank, K::Text, col(u"公积金帐号")));
    }

    // Photo.
    QGroupBox *photo = group(QStringLiteral("照片"), QStringLiteral("fraPhoto"));
    {
        auto *g = static_cast<QGridLayout *>(photo->layout());
        picPhoto_ = new QLabel(photo);
        picPhoto_->setObjectName(QStringLiteral("picPhoto"));
        picPhoto_->setFixedSize(150, 190);
        picPhoto_->setFrameShape(QFrame::Panel);
        picPhoto_->setFrameShadow(QFrame::Sunken);
        picPhoto_->setScaledContents(true);
        cmdLoadPhoto_ = new QPushButton(QStringLiteral("调入照片"), photo);
        cmdLoadPhoto_->setObjectName(QStringLiteral("cmdLoadPhoto"));
        cmdClearPhoto_ = new QPushButton(QStringLiteral("取消照片"), photo);
        cmdClearPhoto_->setObjectName(QStringLiteral("cmdClearPhoto"));
        g->addWidget(picPhoto_, 0, 0, 1, 2, Qt::AlignHCenter);
        g->addWidget(cmdLoadPhoto_, 1, 0);
        g->addWidget(cmdClearPhoto_, 1, 1);
        g->setRowStretch(2, 1);
        connect(cmdLoadPhoto_, &QPushButton::clicked, this, &frmPersonDetail::loadPhoto);
        connect(cmdClearPhoto_, &QPushButton::clicked, this, &frmPersonDetail::clearPhoto);
    }

    // Fixed choices and the two lists with a word of their own.
    auto *marriage = static_cast<QComboBox *>(fields_[col(u"婚姻状况")].widget);
    marriage->addItems({QString(), col(u"已婚"), col(u"未婚"), col(u"离异"), col(u"丧偶")});
    auto *sex = static_cast<QComboBox *>(fields_[col(u"性别")].widget);
    sex->addItems({col(u"男"), col(u"女")});
    auto *probation = static_cast<QComboBox *>(fields_[col(u"是否转正")].widget);
    probation->addItems({QString(), col(u"是"), col(u"否")});
    auto *status = static_cast<QComboBox *>(fields_[col(u"状态")].widget);
    status->addItems({col(u"在职"), col(u"退休"), col(u"请辞"), col(u"停薪留职"), col(u"外调")});
    disconnect(status, &QComboBox::activated, this, &frmPersonDetail::markChanged);
    connect(status, &QComboBox::activated, this, &frmPersonDetail::statusChosen);
    auto *employment = static_cast<QComboBox *>(fields_[col(u"雇用性质")].widget);
    employment->addItems({QString(), col(u"全民合同制员工"), col(u"集体合同制员工"), col(u"临时合同工"),
                          col(u"劳动合同"), col(u"劳动聘用合同"), col(u"特聘合同")});
    connect(employment, &QComboBox::activated, this, &frmPersonDetail::employmentChosen);

    // The fields of each group keep together at its top.
    for (QGroupBox *box : {person, contact, work, contract, salary, bank}) {
        auto *g = static_cast<QGridLayout *>(box->layout());
        g->setRowStretch(g->rowCount(), 1);
    }

    // Two columns of groups with the photo on the right.
    auto *grid = new QGridLayout(basicPage_);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(person, 0, 0);
    grid->addWidget(contact, 1, 0);
    grid->addWidget(work, 0, 1);
    grid->addWidget(contract, 1, 1);
    grid->addWidget(salary, 2, 0);
    grid->addWidget(bank, 2, 1);
    grid->addWidget(photo, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return basicPage_;
}

void frmPersonDetail::fillCodeLists()
{
    const std::pair<const char16_t *, const char16_t *> lists[] = {
        {u"政治面貌", u"政治面貌"}, {u"民族", u"民族表"},     {u"学历", u"学历表"},         {u"职称", u"职称表"},
        {u"担任职务", u"职务表"},   {u"员工类别", u"员工类别表"}, {u"代发银行", u"银行名称表"},
    };
    try {
        auto c = data::openConnection();
        for (const auto &[column, table] : lists) {
            const organisation::CodeTableEntry *entry = organisation::findCodeTable(col(table));
            if (!entry)
                continue;
            const data::ResultSet rs = organisation::readCodeTable(*c, entry->table);
            const int value = rs.columnIndex(entry->table.valueColumn);
            auto *box = static_cast<QComboBox *>(fields_[col(column)].widget);
            for (int r = 0; r < rs.rowCount(); ++r)
                box->addItem(rs.text(r, value));
        }
    } catch (const data::DbError &e) {
        shell::say(e.description());
    }
}

// --- showing -----------------------------------------------------------------------

void frmPersonDetail::tabClicked(int index)
{
    if (switching_ || index < 0)
        return;
    const int tab = kStripOrder[index];
    if (tab == tab_)
        return;
    if (!AskUpdate()) {
        // Staying: the strip shows the tab with the pending edits again.
        switching_ = true;
        TabStrip1_->setCurrentIndex(stripIndex(tab_));
        switching_ = false;
        return;
    }
    tab_ = tab;
    loadTab();
}

bool frmPersonDetail::showTab(int tab)
{
    TabStrip1_->setCurrentIndex(stripIndex(tab));
    return tab_ == tab;
}

void frmPersonDetail::loadTab()
{
    loading_ = true;
    switch (tab_) {
    case Basic:
        pages_->setCurrentIndex(0);
        loadRecord();
        // A photo that cannot be shown is told when the window opens.
        showPhoto(!opened_);
        break;
    case Resume:
        pages_->setCurrentIndex(1);
        try {
            auto c = data::openConnection();
            txtResume_->setPlainText(readResume(*c, employeeNo_));
        } catch (const data::DbError &e) {
            shell::say(e.description());
        }
        break;
    default:
        pages_->setCurrentIndex(2);
        rerunList();
        break;
    }
    cmdAdd_->setEnabled(listTabEditable());
    cmdModify_->setEnabled(listTabEditable());
    cmdDelete_->setEnabled(listTabEditable());
    loading_ = false;
    changed_ = false;
}

void frmPersonDetail::loadRecord()
{
    std::optional<ContractSummary> contract;
    record_.reset();
    try {
        auto c = data::openConnection();
        record_ = readPersonRecord(*c, employeeNo_);
        contract = readContractSummary(*c, employeeNo_);
    } catch (const data::DbError &e) {
        shell::say(e.description());
    }
    pickedDepartment_.reset();
    setSalaryEditable(false);
    showRecord();
    showContract(record_ ? contract : std::nullopt);
}

void frmPersonDetail::showRecord()
{
    const bool was = loading_;
    loading_ = true;
    for (auto &[column, field] : fields_) {
        const Value v = record_ ? record_->value(column) : Value();
        switch (field.kind) {
        case FieldKind::Text:
        case FieldKind::ReadOnly: static_cast<QLineEdit *>(field.widget)->setText(v.toText()); break;
        case FieldKind::List:
        case FieldKind::Choice: setComboText(static_cast<QComboBox *>(field.widget), v.toText()); break;
        case FieldKind::YesNoChoice:
            setComboText(static_cast<QComboBox *>(field.widget),
                         v.isNull() ? QString() : v.toYesNo() ? col(u"是") : col(u"否"));
            break;
        case FieldKind::Date: static_cast<shell::DateBox *>(field.widget)->setDate(v.toDate()); break;
        case FieldKind::Check: static_cast<QCheckBox *>(field.widget)->setChecked(v.toYesNo()); break;
        case FieldKind::Salary:
            static_cast<QLineEdit *>(field.widget)->setText(salaryAmountText(v, salaryVisible_));
            break;
        }
    }
    // The derived years follow their dates as of today; without a date they
    // show what is stored.
    for (const QString &date : personDateColumns()) {
        const QString years = derivedYearsColumn(date);
        if (years.isEmpty())
            continue;
        const QDate d = record_ ? record_->value(date).toDate() : QDate();
        static_cast<QLineEdit *>(fields_[years].widget)
            ->setText(d.isValid() ? QString::number(yearsSince(d, data::today()))
                                  : record_ ? record_->value(years).toText() : QString());
    }
    for (auto &[column, field] : fields_) {
        switch (field.kind) {
        case FieldKind::Text:
        case FieldKind::ReadOnly:
        case FieldKind::Salary:
        case FieldKind::Date: field.loaded = static_cast<QLineEdit *>(field.widget)->text(); break;
        case FieldKind::List:
        case FieldKind::Choice:
        case FieldKind::YesNoChoice: field.loaded = static_cast<QComboBox *>(field.widget)->currentText(); break;
        case FieldKind::Check:
            field.loaded = static_cast<QCheckBox *>(field.widget)->isChecked() ? QStringLiteral("1") : QString();
            break;
        }
    }
    statusShown_ = fields_[col(u"状态")].loaded;
    txtDepartment_->setText(record_ ? record_->departmentName : QString());
    photoPath_ = record_ ? record_->value(col(u"照片")).toText() : QString();
    basicPage_->setEnabled(record_.has_value());
    loading_ = was;
}

void frmPersonDetail::showContract(const std::optional<ContractSummary> &s)
{
    const auto set = [this](const char16_t *name, const QString &text) { contractBoxes_[col(name)]->setText(text); };
    set(u"有无合同", s && s->signedContract ? col(u"有") : col(u"无"));
    set(u"合同累计期限", s ? s->totalYears.toText() : QString());
    set(u"合同状态", s ? s->status : QString());
    set(u"最后到期日期", s ? data::dateText(s->lastEnd) : QString());
    set(u"合同编号", s ? s->number : QString());
    set(u"首次签订日期", s ? data::dateText(s->firstSigned) : QString());
}

void frmPersonDetail::showPhoto(bool tellProblem)
{
    picPhoto_->clear();
    if (photoPath_.isEmpty())
        return;
    const QString problem = photoProblem(photoPath_);
    if (problem.isEmpty()) {
        picPhoto_->setPixmap(QPixmap(photoPath_));
        return;
    }
    if (tellProblem)
        shell::say(missingPhotoMessage(problem));
}

void frmPersonDetail::updateYears(const QString &dateColumn)
{
    auto *box = static_cast<shell::DateBox *>(fields_[dateColumn].widget);
    auto *years = static_cast<QLineEdit *>(fields_[derivedYearsColumn(dateColumn)].widget);
    if (box->text().trimmed().isEmpty())
        years->setText(QStringLiteral("0"));
    else if (const QDate d = box->date(); d.isValid())
        years->setText(QString::number(yearsSince(d, data::today())));
}

void frmPersonDetail::markChanged()
{
    if (!loading_)
        changed_ = true;
}

void frmPersonDetail::setSalaryEditable(bool on)
{
    salaryEditable_ = on;
    for (const QString &column : salaryFieldColumns())
        shell::showLocked(static_cast<QLineEdit *>(fields_[column].widget), !on);
}

// --- the choices with a word of their own ----------------------------------------------

void frmPersonDetail::statusChosen(int index)
{
    auto *box = static_cast<QComboBox *>(fields_[col(u"状态")].widget);
    if (box->itemText(index) == statusShown_)
        return;
    if (!shell::askYesNo(kStatusWarning, {}, shell::Icon::Warning, shell::Answer::No)) {
        setComboText(box, statusShown_);
        return;
    }
    statusShown_ = box->itemText(index);
    markChanged();
    box->setFocus();
}

void frmPersonDetail::employmentChosen(int)
{
    auto *box = static_cast<QComboBox *>(fields_[col(u"雇用性质")].widget);
    const QString chosen = box->currentText();
    shell::say(kEmploymentNote);
    box->setEditText(chosen);
    box->setFocus();
}

void frmPersonDetail::chooseDepartment()
{
    if (!record_)
        return;
    if (!shell::askYesNo(kDepartmentWarning, {}, shell::Icon::Warning, shell::Answer::No))
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.pickedDepartmentName.clear();
    ctx.pickedDepartmentCode.clear();
    organisation::pickDepartment();
    if (!ctx.pickedDepartmentCode.isEmpty()) {
        txtDepartment_->setText(ctx.pickedDepartmentName);
        pickedDepartment_ = ctx.pickedDepartmentCode;
        markChanged();
    }
    ctx.pickedDepartmentName.clear();
    ctx.pickedDepartmentCode.clear();
}

void frmPersonDetail::editSalary()
{
    if (!record_)
        return;
    if (!shell::askOkCancel(kSalaryNote, {}, shell::Icon::Information))
        return;
    setSalaryEditable(true);
    fields_[col(u"级别工资")].widget->setFocus();
}

void frmPersonDetail::loadPhoto()
{
    if (!record_)
        return;
    shell::FileRequest r;
    r.mode = shell::FileMode::Open;
    r.title = QStringLiteral("调入照片");
    r.filter = kPhotoFilter;
    const std::optional<QString> path = shell::interaction().chooseFile(r);
    if (!path || path->isEmpty())
        return;
    if (const QString problem = photoProblem(*path); !problem.isEmpty()) {
        shell::say(problem);
        return;
    }
    photoPath_ = *path;
    showPhoto(false);
    markChanged();
}

void frmPersonDetail::clearPhoto()
{
    if (!record_)
        return;
    photoPath_.clear();
    picPhoto_->clear();
    markChanged();
}

// --- saving ----------------------------------------------------------------------

bool frmPersonDetail::collectChanges(std::map<QString, Value> *changes)
{
    for (const auto &[column, field] : fields_) {
        switch (field.kind) {
        case FieldKind::ReadOnly: break;
        case FieldKind::Text: {
            const QString t = static_cast<QLineEdit *>(field.widget)->text();
            if (t != field.loaded)
                (*changes)[column] = t;
            break;
        }
        case FieldKind::List:
        case FieldKind::Choice: {
            const QString t = static_cast<QComboBox *>(field.widget)->currentText();
            if (t != field.loaded)
                (*changes)[column] = t;
            break;
        }
        case FieldKind::YesNoChoice: {
            const QString t = static_cast<QComboBox *>(field.widget)->currentText();
            if (t != field.loaded)
                (*changes)[column] = t.isEmpty() ? Value() : Value(t == u"是");
            break;
        }
        case FieldKind::Date: {
            auto *box = static_cast<shell::DateBox *>(field.widget);
            if (!box->check()) {
                if (tab_ != Basic)
                    showTab(Basic);
                return false;
            }
            if (box->text() != field.loaded)
                (*changes)[column] = Value(box->date());
            break;
        }
        case FieldKind::Check: {
            const bool on = static_cast<QCheckBox *>(field.widget)->isChecked();
            if (on != !field.loaded.isEmpty())
                (*changes)[column] = on;
            break;
        }
        case FieldKind::Salary: {
            auto *box = static_cast<QLineEdit *>(field.widget);
            if (box->text() == field.loaded)
                break; // also a masked amount nobody retyped
            if (column == u"工资级别") {
                (*changes)[column] = box->text();
                break;
            }
            const std::optional<Value> v = amountValue(box->text());
            if (!v) {
                shell::say(QStringLiteral("“%1”不是有效的金额，请输入数字。").arg(box->text()));
                box->setFocus();
                box->selectAll();
                return false;
            }
            (*changes)[column] = *v;
            break;
        }
        }
    }
    if (pickedDepartment_)
        (*changes)[col(u"部门级码")] = *pickedDepartment_;
    if (record_ && photoPath_ != record_->value(col(u"照片")).toText())
        (*changes)[col(u"照片")] = photoPath_;
    return true;
}

bool frmPersonDetail::writePending()
{
    std::map<QString, Value> changes;
    if (tab_ == Basic && !collectChanges(&changes))
        return false;
    try {
        if (tab_ == Basic) {
            if (record_ && !changes.empty()) {
                auto c = data::openConnection();
                writePersonChanges(*c, employeeNo_, changes);
            }
        } else if (tab_ == Resume) {
            auto c = data::openConnection();
            writeResume(*c, employeeNo_, txtResume_->toPlainText());
        }
    } catch (const data::DbError &e) {
        // A value the column cannot hold is told with the engine's number.
        if (e.condition() == data::DbCondition::CheckViolation)
            shell::say(QString::number(e.engineCode()) + u' ' + e.description());
        else
            shell::say(e.description());
        return false;
    }
    return true;
}

bool frmPersonDetail::AskUpdate()
{
    if (!changed_)
        return true;
    if (!shell::hasRight(shell::PersonnelRight)) {
        changed_ = false; // a viewer's typing is dropped
        return true;
    }
    shell::Message m;
    m.text = kAskSave;
    m.icon = shell::Icon::Question;
    m.buttons = shell::Buttons::YesNoCancel;
    m.defaultAnswer = shell::Answer::Yes;
    switch (shell::interaction().message(m)) {
    case shell::Answer::Yes:
        if (!writePending())
            return false; // the edits stay, and so does the window
        shell::interaction().beep();
        shell::interaction().beep();
        break;
    case shell::Answer::No: break;
    default: return false;
    }
    changed_ = false;
    return true;
}

void frmPersonDetail::saveRecord()
{
    if (!shell::hasRight(shell::PersonnelRight)) {
        shell::say(kSaveRefused);
        changed_ = false;
        return;
    }
    if (!changed_)
        return;
    if (!writePending())
        return; // the edits stay pending
    shell::interaction().beep();
    shell::interaction().beep();
    changed_ = false;
    if (tab_ == Basic)
        loadTab();
}

void frmPersonDetail::cancelEdit()
{
    if (tab_ == Basic || tab_ == Resume)
        loadTab();
    changed_ = false;
}

void frmPersonDetail::printRecord()
{
    shell::say(QStringLiteral("打印：尚未提供。"));
}

void frmPersonDetail::closeWindow()
{
    reject();
}

void frmPersonDetail::reject()
{
    if (!AskUpdate())
        return; // the window stays with the pending edits
    QDialog::reject();
}

bool frmPersonDetail::eventFilter(QObject *watched, QEvent *e)
{
    // Turning the wheel over a list the person is not in changes nothing
    // (it would choose a status, with its warning).
    if (e->type() == QEvent::Wheel)
        if (auto *box = qobject_cast<QComboBox *>(watched); box && !box->hasFocus())
            return true;
    return QDialog::eventFilter(watched, e);
}

// --- the lists ----------------------------------------------------------------------

PersonList frmPersonDetail::listOfTab() const
{
    switch (tab_) {
    case Family: return PersonList::Family;
    case WorkHistory: return PersonList::WorkHistory;
    case Changes: return PersonList::Changes;
    case Training: return PersonList::Training;
    default: return PersonList::Rewards;
    }
}

void frmPersonDetail::rerunList()
{
    data::ResultSet rs;
    try {
        auto c = data::openConnection();
        rs = readPersonList(*c, listOfTab(), employeeNo_);
    } catch (const data::DbError &e) {
        shell::say(e.description());
    }
    const int columns = rs.columnCount();
    const int id = listTabEditable() ? rs.columnIndex(u"id") : -1;
    fg_->setResultSet(std::move(rs));
    std::vector<bool> visible(static_cast<size_t>(columns), true);
    if (id >= 0)
        visible[static_cast<size_t>(id)] = false;
    fg_->setColumnVisibility(visible);
    fg_->fitColumnsToContents();
}

void frmPersonDetail::openRowDialog(bool existing)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.selectedEmployeeNo = employeeNo_;
    ctx.editingExistingRow = existing;
    if (tab_ == Family) {
        dlgAddfamilymember dialog(this);
        shell::runModal(&dialog);
    } else {
        dlgCareer dialog(this);
        shell::runModal(&dialog);
    }
    ctx.editingExistingRow = false;
    rerunList();
}

void frmPersonDetail::addRow()
{
    if (listTabEditable())
        openRowDialog(false);
}

void frmPersonDetail::modifyRow()
{
    if (!listTabEditable() || fg_->rowCount() == 0 || fg_->currentRowIndex() < 0)
        return;
    shell::appContext().selectedRowId = fg_->gridModel()->value(fg_->currentRowIndex(), u"id").toInteger();
    openRowDialog(true);
}

void frmPersonDetail::deleteRow()
{
    if (!listTabEditable() || fg_->rowCount() == 0 || fg_->currentRowIndex() < 0)
        return;
    if (!shell::askYesNo(QStringLiteral("确实要删除选定的记录？"), {}, shell::Icon::Question, shell::Answer::No))
        return;
    const qint64 id = fg_->gridModel()->value(fg_->currentRowIndex(), u"id").toInteger();
    try {
        auto c = data::openConnection();
        deletePersonListRow(*c, listOfTab(), id);
    } catch (const data::DbError &e) {
        shell::say(e.description());
    }
    rerunList();
}

// --- the entry point ------------------------------------------------------------------

void showPersonDetail(bool modal)
{
    if (modal) {
        frmPersonDetail window(shell::mainWindow());
        shell::runModal(&window);
        return;
    }
    // Left open beside the main window; the main window re-activates when it goes.
    auto *window = new frmPersonDetail(shell::mainWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, [] { shell::notifyWindowClosed(); });
    window->show();
}

} // namespace pelora::archive
