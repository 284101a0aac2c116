#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <vector>

class QTextBrowser;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelora::shell {

// One entry of the help's contents: its title, the page (with an anchor)
// it leads to, and how deep it stands in the contents.
struct HelpTopic {
    QString title;
    QString page; // "install.html#printer"
    int depth = 0;
};

// The folder of the help pages built into the program (the same pages the
// .chm is compiled from), as a Qt resource path: ":/help".
QString helpPagesFolder();

// The contents of the help (its toc.hhc) in order.
std::vector<HelpTopic> helpContents();

// The help window: the contents on the left, the page on the right, with
// 后退, 前进, 目录首页 and 关闭. Shown where the desktop has no program for the
// .chm file.
class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);

    // Shows a page of the help ("salary.html#bank").
    void showPage(const QString &page);

    QTextBrowser *browser() const { return txtPage_; }
    QTreeWidget *contents() const { return tvwContents_; }
    QToolBar *toolBar() const { return toolBar_; }

private:
    void topicChosen(QTreeWidgetItem *item);
    void sourceChanged(const QUrl &url);

    QToolBar *toolBar_;
    QTreeWidget *tvwContents_;
    QTextBrowser *txtPage_;
};

// Opens the help window modally on a page (the start page when empty).
void showHelpWindow(const QString &page = {});

} // namespace pelora::shell
