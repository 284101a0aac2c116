/*
 * Reads the help contents from toc.hhc in the Qt resources and shows them in a window: a tree of
 * topics beside a QTextBrowser that loads pages from ":/help". Choosing a topic calls showPage,
 * which turns a page name into a qrc URL. Each change of the browser's source, whether from the
 * tree, a link, 后退 or 前进, reaches sourceChanged, which selects the matching tree entry with the
 * tree's signals blocked. showHelpWindow sends the page to a help window that is already visible,
 * or else opens a new one modally.
 */
#include "shell/ui/frmHelp.h"

#include "shell/fonts.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace pelora::shell {

namespace {

// Each tree item keeps its page name under this role.
constexpr int PageRole = Qt::UserRole;
const QString kStartPage = QStringLiteral("intro.html");

QUrl pageUrl(const QString &page)
{
    const qsizetype hash = page.indexOf(u'#');
    // "qrc" followed by ":/help" gives "qrc:/help/…". For example, "salary.html#bank" becomes
    // qrc:/help/salary.html with the fragment "bank", so the '#' never becomes part of the path.
    QUrl url(QStringLiteral("qrc") + helpPagesFolder() + u'/' + (hash < 0 ? page : page.left(hash)));
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    return url;
}

// The page of a URL the browser shows, as the contents name it.
QString pageOf(const QUrl &url)
{
    // This is the reverse of pageUrl: qrc:/help/salary.html#bank gives "salary.html#bank", the
    // form the tree items store.
    const QString file = url.path().section(u'/', -1);
    return url.hasFragment() ? file + u'#' + url.fragment() : file;
}

} // namespace

QString helpPagesFolder()
{
    return QStringLiteral(":/help");
}

std::vector<HelpTopic> helpContents()
{
    QFile file(helpPagesFolder() + QStringLiteral("/toc.hhc"));
    // A missing or unreadable contents file gives an empty list, and the tree stays empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // Each <UL> opens a level of the contents, each </UL> closes one; an
    // entry is a sitemap object with its name and page.
    static const QRegularExpression token(
        QStringLiteral("(<UL>)|(</UL>)|<OBJECT type=\"text/sitemap\">(.*?)</OBJECT>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression name(QStringLiteral("<param name=\"Name\" value=\"([^\"]*)\">"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression local(QStringLiteral("<param name=\"Local\" value=\"([^\"]*)\">"),
                                          QRegularExpression::CaseInsensitiveOption);
    std::vector<HelpTopic> topics;
    // Depth starts at -1 so the outermost <UL> gives 0; entries before any <UL>, or after surplus
    // </UL>s, are clamped to 0 below.
    int depth = -1;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0)
            ++depth;
        else if (m.capturedLength(2) > 0)
            --depth;
        else
            topics.push_back({name.match(m.captured(3)).captured(1), local.match(m.captured(3)).captured(1),
                              std::max(depth, 0)});
    }
    return topics;
}

frmHelp::frmHelp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("朔岚人事管理 帮助"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setFont(uiFont());

    tvwContents_ = new QTreeWidget(this);
    tvwContents_->setObjectName(QStringLiteral("tvwContents"));
    tvwContents_->setHeaderHidden(true);
    tvwContents_->setColumnCount(1);
    txtPage_ = new QTextBrowser(this);
    txtPage_->setObjectName(QStringLiteral("txtPage"));
    txtPage_->setOpenLinks(true);
    txtPage_->setOpenExternalLinks(false);
    txtPage_->setSearchPaths({helpPagesFolder()});

    toolBar_ = makeToolBar(this, {
                                      {u"后退", QStyle::SP_ArrowBack, [this] { txtPage_->backward(); }},
                                      {u"前进", QStyle::SP_ArrowForward, [this] { txtPage_->forward(); }},
                                      {u"目录首页", QStyle::SP_DirHomeIcon, [this] { showPage(kStartPage); }},
                                      shell::standardButton(shell::StandardButton::Close, [this] { close(); }),
                                  });
    QAction *back = findToolButton(toolBar_, QStringLiteral("后退"));
    QAction *forward = findToolButton(toolBar_, QStringLiteral("前进"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // Both start disabled and follow the browser's history signals from here on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(txtPage_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(txtPage_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    // The contents as a tree: each entry under the last one a level up.
    std::vector<QTreeWidgetItem *> parents;
    for (const HelpTopic &t : helpContents()) {
        // Cutting the chain to the entry's depth makes back() the last item one level up. For
        // depths 0,1,1,0 the chain goes [A], [A,B], [A,C] and then [], so B and C hang under A. A
        // jump from 0 to 2 cannot lengthen it, and the item goes under A.
        parents.resize(std::min<std::size_t>(parents.size(), std::size_t(t.depth)));
        auto *item = parents.empty() ? new QTreeWidgetItem(tvwContents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, t.title);
        item->setData(0, PageRole, t.page);
        parents.push_back(item);
    }
    // Only the top level is expanded at first.
    tvwContents_->expandToDepth(0);
    connect(tvwContents_, &QTreeWidget::itemActivated, this, &frmHelp::topicChosen);
    connect(tvwContents_, &QTreeWidget::itemClicked, this, &frmHelp::topicChosen);
    connect(txtPage_, &QTextBrowser::sourceChanged, this, &frmHelp::sourceChanged);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(tvwContents_);
    split->addWidget(txtPage_);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 700});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(split, 1);
    resize(980, 680);
    placeOnOwner(this, parentWidget());

    showPage(kStartPage);
    // The start page is loaded before the history is cleared, so 后退 has nothing to go back to when
    // the window opens.
    txtPage_->clearHistory();
}

void frmHelp::showPage(const QString &page)
{
    // An empty name, including a tree item without a page, shows the start page.
    txtPage_->setSource(pageUrl(page.isEmpty() ? kStartPage : page));
}

void frmHelp::topicChosen(QTreeWidgetItem *item)
{
    if (item)
        showPage(item->data(0, PageRole).toString());
}

void frmHelp::sourceChanged(const QUrl &url)
{
    // The contents follow the page shown (a link, 后退 or 前进).
    const QString page = pageOf(url);
    const QString file = page.section(u'#', 0, 0);
    QTreeWidgetItem *best = nullptr;
    // An exact match, anchor included, wins and ends the search. Otherwise the first entry for the
    // file alone is kept: "salary.html#bank" selects "salary.html" when the tree has no entry for
    // the anchor.
    for (QTreeWidgetItemIterator it(tvwContents_); *it; ++it) {
        const QString entry = (*it)->data(0, PageRole).toString();
        if (entry == page) {
            best = *it;
            break;
        }
        if (!best && entry == file)
            best = *it;
    }
    if (best) {
        // Blocks the tree's signals while it follows the page, so no slot reacts to this
        // selection.
        const QSignalBlocker quiet(tvwContents_);
        tvwContents_->setCurrentItem(best);
    }
}

void showHelpWindow(const QString &page)
{
    // F1 in the help window itself opens nothing more.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmHelp" && w->isVisible()) {
            static_cast<frmHelp *>(w)->showPage(page);
            return;
        }
    // The owner is the active modal dialog when there is one, so the help opens over it.
    frmHelp help(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow());
    // An empty page is skipped because the constructor has already shown the start page.
    if (!page.isEmpty())
        help.showPage(page);
    runModal(&help);
}

} // namespace pelora::shell
