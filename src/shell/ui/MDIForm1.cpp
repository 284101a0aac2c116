/*
 * The main window shows a stretched background picture under a menu built from mainMenuTable, and
 * the file also defines the About box. buildMenu turns the flat table into menus and stores each
 * item's action by name in actions_. trigger sends a click first to runCommand and falls back to
 * the window's own commands only when runCommand declines it. activate runs again after every
 * window that closes, through the listener set in the constructor. It re-applies the menu's enable
 * rules, maximises the window, reloads the background, refreshes the caption from the department
 * table, and runs each pending reminder once. exiting_, set on exit or close, stops any further
 * activation.
 */
#include "shell/ui/MDIForm1.h"

#include "data/data_source.h"
#include "data/dates.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/update_all.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/menu_table.h"
#include "shell/startup.h"
#include "shell/ui/modal.h"
#include "shell/ui/startup_ui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

namespace pelora::shell {

PictureArea::PictureArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    // paintEvent covers the whole rectangle in both of its branches, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureArea::setPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void PictureArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), palette().brush(QPalette::Dark));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing into rect() stretches the picture to the widget and does not keep its aspect ratio.
    // Smooth transform softens the scaling.
    p.drawImage(rect(), picture_);
}

// --------------------------------------------------------------------------

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent), picture_(new PictureArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QString::fromUtf16(ProductName));
    setCentralWidget(picture_);
    buildMenu();
    resize(1200, 800);
    // The listener is cleared again in the destructor, so a window closing later cannot call into
    // a destroyed main window.
    setWindowClosedListener([this] { activate(); });
}

MDIForm1::~MDIForm1()
{
    setWindowClosedListener({});
}

void MDIForm1::buildMenu()
{
    // Maps item names to their menus. The loop relies on each parent preceding its children in the
    // table, so the lookup below finds the parent's menu.
    QHash<QString, QMenu *> menus;
    const auto &table = mainMenuTable();
    for (const MenuItem &item : table) {
        // An item with children is a menu of its own.
        const bool hasChildren = std::any_of(table.begin(), table.end(),
                                             [&](const MenuItem &m) { return m.parent == item.name; });
        QAction *action = nullptr;
        // A top-level item always becomes a menu-bar menu, whether or not it has children.
        if (item.parent.isEmpty()) {
            QMenu *m = menuBar()->addMenu(item.caption);
            m->setObjectName(item.name);
            menus.insert(item.name, m);
            action = m->menuAction();
        } else {
            QMenu *parentMenu = menus.value(item.parent);
            if (item.isSeparator()) {
                action = parentMenu->addSeparator();
            } else if (hasChildren) {
                QMenu *m = parentMenu->addMenu(item.caption);
                m->setObjectName(item.name);
                menus.insert(item.name, m);
                action = m->menuAction();
            } else {
                action = parentMenu->addAction(item.caption);
                if (!item.shortcut.isEmpty())
                    action->setShortcut(QKeySequence(item.shortcut));
                // The name is copied into the lambda, so trigger receives it by value long after
                // the loop's item is gone.
                const QString name = item.name;
                connect(action, &QAction::triggered, this, [this, name] { trigger(name); });
            }
        }
        action->setObjectName(item.name);
        // Only a fixed Disabled rule acts here. Every other rule is applied at each activation
        // through menuItemEnabled.
        if (item.rule == EnableRule::Disabled)
            action->setEnabled(false);
        actions_.insert(item.name, action);
    }
}

void MDIForm1::trigger(const QString &name)
{
    // runCommand returns true when it handled the name. Only names it declines reach the checks
    // below, and a name matching none of them does nothing.
    if (runCommand(name))
        return;
    // The commands of the main window itself.
    if (name == u"mnusky" || name == u"mnustarspangled" || name == u"mnudesk")
        useDeliveredPicture(menuItem(name)->caption);
    else if (name == u"mnuselect")
        choosePicture();
    else if (name == u"mnuHelp")
        showHelp();
    else if (name == u"mnuAbout")
        showAbout();
    else if (name == u"mnuExit")
        exitProgram();
}

void MDIForm1::load()
{
    loadMainWindowState();
    // The lookup yields null when the table has no mnuWebData item, and the caption is then left
    // alone.
    if (QAction *web = actions_.value(QStringLiteral("mnuWebData")))
        web->setText(appContext().databaseMenuCaption);
}

void MDIForm1::activate()
{
    // activating_ stops re-entry when a step opens and closes a window, which would fire the
    // closed-window listener again. exiting_ stops activation while windows are closed during
    // shutdown.
    if (activating_ || exiting_)
        return;
    activating_ = true;
    try {
        activationSteps();
    } catch (...) {
        // Cleared before rethrowing, so a failed activation does not block all later ones.
        activating_ = false;
        throw;
    }
    activating_ = false;
}

namespace {

// Why a picture could not be read, in the clerk's words (the reader's own
// texts are English).
QString pictureProblem(QImageReader::ImageReaderError error)
{
    // UnknownError, and any value not listed, falls through to the general text below.
    switch (error) {
    case QImageReader::FileNotFoundError: return QStringLiteral("文件不存在");
    case QImageReader::DeviceError: return QStringLiteral("不能读取该文件");
    case QImageReader::UnsupportedFormatError: return QStringLiteral("不是可以识别的图片格式");
    case QImageReader::InvalidDataError: return QStringLiteral("图片数据已损坏");
    case QImageReader::UnknownError: break;
    }
    return QStringLiteral("不能识别该图片");
}

} // namespace

bool MDIForm1::loadPicture(const QString &path, QString *error)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a rotated photo is shown upright.
    reader.setAutoTransform(true);
    const QImage img = reader.read();
    if (img.isNull()) {
        // Passing null for error skips building the message; the caller only needs the result.
        if (error)
            *error = QStringLiteral("不能载入背景图片“%1”：%2").arg(QDir::toNativeSeparators(path), pictureProblem(reader.error()));
        return false;
    }
    picture_->setPicture(img);
    return true;
}

void MDIForm1::activationSteps()
{
    AppContext &ctx = appContext();
    const bool lan = isLanMode();
    for (const MenuItem &item : mainMenuTable()) {
        // An empty result leaves the action's state as it is. Every table item was stored in
        // actions_ by buildMenu, so the lookup finds an action.
        if (const auto enabled = menuItemEnabled(item, ctx, lan))
            actions_.value(item.name)->setEnabled(*enabled);
    }

    // The remaining steps stop at the first failure, which is shown.
    try {
        // The work area of the desktop: the screen less its panels.
        if (!isMinimized() && !isMaximized()) {
            // Applied only to a normal window: a minimised or already maximised one is left as the
            // user has it.
            if (const QScreen *sc = screen())
                setGeometry(sc->availableGeometry());
            setWindowState(windowState() | Qt::WindowMaximized);
        }

        QString error;
        // A background that cannot be loaded leaves the caption and the reminders for a later
        // activation.
        if (!loadPicture(backgroundPicturePath(), &error))
            throw data::Failure(error);

        if (ctx.probationAlarmOn) {
            interaction().beep();
            runCommand(QStringLiteral("mnuTryoutQ"));
            // Each reminder flag is cleared after its command runs, so the reminder appears once
            // and not at every activation.
            ctx.probationAlarmOn = false;
        }

        {
            auto c = data::openConnection();
            const QString name =
                c->scalar(data::Query("SELECT 部门名称 FROM 部门表 WHERE 级别 = '0'")).toText();
            ctx.mainCaption = mainCaptionFor(name, lan);
            if (lan) {
                // In LAN mode this overrides the enable rules applied above, and it is re-applied
                // at every activation.
                if (QAction *compact = actions_.value(QStringLiteral("mnuOptimizeData")))
                    compact->setEnabled(false);
            }
            setWindowTitle(windowCaption());
        }

        if (ctx.contractAlarmOn) {
            interaction().beep();
            runCommand(QStringLiteral("mnuAtterm"));
            ctx.contractAlarmOn = false;
        }
        if (ctx.birthdayAlarmOn) {
            interaction().beep();
            runCommand(QStringLiteral("mnuBirthday"));
            ctx.birthdayAlarmOn = false;
        }
    } catch (const data::Failure &e) {
        reportFailure(e);
    } catch (const std::exception &e) {
        // Exceptions of no standard type are not caught here; they leave through activate, which
        // resets activating_ and rethrows.
        reportProgrammingError("the main window's activation", e.what());
    }
}

void MDIForm1::useDeliveredPicture(const QString &caption)
{
    const QString path = deliveredPicturePath(caption);
    // A picture that cannot be loaded leaves the background as it is; the
    // choice is stored all the same.
    const bool loaded = loadPicture(path, nullptr);
    data::saveSetting(data::setting::BackgroundPicture, path);
    // Laid out anew as after any other window: an activation that stopped at
    // a picture it could not load has not set the caption yet.
    if (loaded)
        activate();
}

void MDIForm1::choosePicture()
{
    FileRequest r;
    r.mode = FileMode::Open;
    r.title = QStringLiteral("选择图片");
    r.startFolder = data::programFolder();
    r.filter = QStringLiteral("picture(*.bmp;jpg;jpeg)|*.bmp;*.jpg;*.JPEG");
    // Empty when the user cancels, and nothing then changes.
    const auto path = interaction().chooseFile(r);
    if (!path)
        return;
    QString error;
    if (!loadPicture(*path, &error)) {
        say(error);
        return;
    }
    // Unlike a delivered picture, a chosen one is stored only after it has loaded.
    data::saveSetting(data::setting::BackgroundPicture, *path);
    activate(); // as after a delivered picture
}

void MDIForm1::showHelp()
{
    openHelpFile();
}

void MDIForm1::showAbout()
{
    frmAbout about(this);
    runModal(&about);
}

void MDIForm1::exitProgram()
{
    // Set first, so the windows closed by closeAllWindows do not start an activation through the
    // closed-window listener. updateAll runs while those windows are still open.
    exiting_ = true;
    runDbStep([] { data::updateAll(); });
    QApplication::closeAllWindows();
    QApplication::quit();
}

void MDIForm1::closeEvent(QCloseEvent *e)
{
    // Closing the main window ends the program. The flag keeps windows closing during the quit
    // from activating it.
    exiting_ = true;
    e->accept();
    QApplication::quit();
}

// --------------------------------------------------------------------------

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    const QString product = QString::fromUtf16(ProductName);
    setWindowTitle(QStringLiteral("关于 ") + product);
    // Removes the title bar's "?" button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 18);
    layout->setSpacing(14);
    auto *title = new QLabel(product + QStringLiteral(" 单机/网络版 V") + versionText(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(kaiTi(18));
    title->setAlignment(Qt::AlignCenter);
    auto *hint = new QLabel(QStringLiteral("帮助请按 F1"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setStyleSheet(QStringLiteral("color: #1f4fbf;"));
    hint->setAlignment(Qt::AlignCenter);
    auto *close = new QPushButton(QStringLiteral("退出"), this);
    close->setObjectName(QStringLiteral("cmdExit"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(title);
    layout->addWidget(hint);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // The dialog is fixed at its layout's size, and at least 460×190.
    setFixedSize(sizeHint().expandedTo(QSize(460, 190)));

    // Centred across the screen, its lower edge at the screen's middle.
    if (const QScreen *s = screen()) {
        const QRect g = s->geometry();
        // For example, on a 1920×1080 screen at the origin, a 460×190 box is moved to x =
        // (1920−460)/2 = 730 and y = 540−190 = 350.
        move(g.left() + (g.width() - width()) / 2, g.top() + g.height() / 2 - height());
    }
}

} // namespace pelora::shell
