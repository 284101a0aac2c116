/*
 * Presents the program's messages, input prompts and file choices as Qt dialogs over the active
 * window, and opens files with the desktop. Button captions, dialog labels and the file list's
 * columns are set to fixed Chinese texts. The file list gets its texts from a proxy model placed
 * over Qt's file system model. A message box is widened by a spacer when its title would not fit
 * the title bar. Before opening a file on desktop Unix, the desktop's file-type association is
 * checked, so a file with no program fails at once.
 */
#include "shell/ui/qt_interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace pelora::shell {

namespace {

QWidget *owner()
{
    // Null when no window of the program is active; the dialogs then open without a parent.
    return QApplication::activeWindow();
}

QMessageBox::StandardButton standard(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    // Reached only for a value outside the seven answers listed.
    return QMessageBox::Ok;
}

// Room for what the title bar shows beside the title: the window's icon on
// one side, minimise, maximise and close on the other, and their margins.
constexpr int kTitleBarDecorations = 160;
// A title never makes a box wider than this.
constexpr int kWidestTitleBox = 720;

// Title bars draw their text larger and bolder than the text of the window.
QFont titleBarFont()
{
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    // A font given in pixels reports a point size of -1, so its pixel size is scaled instead: 9 pt
    // becomes 11.25 pt, and 12 px becomes 15 px.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.25);
    else
        f.setPixelSize(f.pixelSize() * 5 / 4);
    return f;
}

// The file system's columns as the program writes such things: Qt's model
// writes sizes and dates in the platform's locale (English where the desktop
// is not set to Chinese: "17 Dec…", "KiB") and a type it cannot name as
// "unknown".
class ChineseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The same order as the file system model's own columns: name, size, type, date modified.
    enum Column { Name, Size, Type, Modified };

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case Name: return QStringLiteral("名称");
            case Size: return QStringLiteral("大小");
            case Type: return QStringLiteral("类型");
            case Modified: return QStringLiteral("修改日期");
            default: break;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Other roles, such as icons, and the name column come from the file model unchanged; only
        // the shown text of the other three columns is rewritten.
        if (!files || role != Qt::DisplayRole || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        // Folders show no size.
        case Size: return info.isDir() ? QString() : sizeText(info.size());
        case Type: return typeText(info, files->type(source));
        case Modified:
            return info.lastModified().isValid() ? info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                                                 : QString();
        default: return QIdentityProxyModel::data(index, role);
        }
    }

    static QString sizeText(qint64 bytes)
    {
        const QLocale zh(QLocale::Chinese, QLocale::China);
        if (bytes < 1024)
            return zh.toString(bytes) + QStringLiteral(" 字节");
        const char *units[] = {"KB", "MB", "GB", "TB"};
        // Example: 1536 bytes gives 1.5, which is shown with one decimal as "1.5 KB". 5,000,000
        // bytes gives 4882.8, then 4.77 after one more division, shown as "4.8 MB". Amounts of 10
        // or more lose their decimals. The loop stops at TB, so anything larger stays a TB figure
        // of 1024 or more.
        double amount = double(bytes) / 1024;
        int unit = 0;
        while (amount >= 1024 && unit < 3) {
            amount /= 1024;
            ++unit;
        }
        return zh.toString(amount, 'f', amount < 10 ? 1 : 0) + u' ' + QLatin1String(units[unit]);
    }

    static QString typeText(const QFileInfo &info, const QString &given)
    {
        if (info.isDir())
            return QStringLiteral("文件夹");
        // The desktop's type names come in Chinese where it has them (a
        // product name such as Excel stays); one it has only in English
        // gives way to the file's suffix, as the clerk sees it in the name.
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
        // Every "Excel" is removed (the match is case-sensitive) before looking for a run of two
        // or more Latin letters. "Excel 97-2003 工作表" has no such run left and is kept. "PDF
        // document" has one, so a file a.pdf shows as "PDF 文件", and a file with no suffix shows as
        // "文件". An empty type also falls through to the suffix.
        QString words = given;
        words.remove(QStringLiteral("Excel"));
        if (!given.isEmpty() && !words.contains(latinWord))
            return given;
        return info.suffix().isEmpty() ? QStringLiteral("文件") : info.suffix().toUpper() + QStringLiteral(" 文件");
    }
};

// Wide enough for the longest text a column shows.
void widenColumns(QFileDialog &d)
{
    auto *view = d.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    const QFontMetrics fm(view->font());
    // Three widths of 'M' of padding for each column.
    const int pad = fm.horizontalAdvance(u'M') * 3;
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    // The name column fits 22 repeats of one wide character.
    header->resizeSection(ChineseFileColumns::Name, fm.horizontalAdvance(QString(22, QChar(0x4e2d))) + pad);
    header->resizeSection(ChineseFileColumns::Size, fm.horizontalAdvance(QStringLiteral("1,023 字节")) + pad);
    header->resizeSection(ChineseFileColumns::Type, fm.horizontalAdvance(QStringLiteral("Excel 97-2003 工作表")) + pad);
    header->resizeSection(ChineseFileColumns::Modified, fm.horizontalAdvance(QStringLiteral("2026-12-17 15:49")) + pad);
    // The dialog only grows: it becomes at least the sum of the column widths plus 220 pixels wide
    // and at least 480 pixels high.
    d.resize(std::max(d.width(), header->length() + 220), std::max(d.height(), 480));
}

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest &r, QWidget *parent)
{
    auto d = std::make_unique<QFileDialog>(parent, r.title);
    // Qt's own dialog: the platform's would speak the desktop's language.
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    // The proxy's parent is the dialog, so it is destroyed together with the dialog.
    d->setProxyModel(new ChineseFileColumns(d.get()));
    d->setViewMode(QFileDialog::Detail);
    d->setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    d->setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    d->setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    d->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    switch (r.mode) {
    case FileMode::Open:
        d->setFileMode(QFileDialog::ExistingFile);
        d->setLabelText(QFileDialog::Accept, QStringLiteral("打开"));
        d->setDirectory(r.startFolder);
        break;
    case FileMode::Save:
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        d->setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
        d->setDirectory(r.startFolder);
        if (!r.suggestedName.isEmpty())
            d->selectFile(r.suggestedName);
        break;
    case FileMode::Folder:
        d->setFileMode(QFileDialog::Directory);
        d->setOption(QFileDialog::ShowDirsOnly, true);
        d->setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
        d->setDirectory(r.startFolder);
        break;
    }
    // The request's filter is converted by qtFileFilter, and the result is split on ";;" into one
    // name filter per entry. An empty result leaves Qt's default filter.
    if (const QString filter = qtFileFilter(r.filter); !filter.isEmpty())
        d->setNameFilters(filter.split(QStringLiteral(";;")));
    // Looks for the view by the object name "treeView" and does nothing when there is no such
    // view.
    widenColumns(*d);
    return d;
}

int messageBoxWidthForTitle(const QString &title)
{
    if (title.trimmed().isEmpty())
        return 0;
    // A blank title gives 0, and then no spacer is added. Otherwise the bold, enlarged title width
    // plus the decorations: a 300-pixel title needs 460, and a 600-pixel title would need 760 but
    // is capped at 720.
    return std::min(QFontMetrics(titleBarFont()).horizontalAdvance(title) + kTitleBarDecorations, kWidestTitleBox);
}

Answer QtInteraction::message(const Message &m)
{
    QMessageBox box(owner());
    box.setWindowTitle(m.title.isEmpty() ? QStringLiteral(" ") : m.title);
    box.setText(m.text);
    switch (m.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    std::vector<Answer> answers;
    switch (m.buttons) {
    case Buttons::Ok: answers = {Answer::Ok}; break;
    case Buttons::OkCancel: answers = {Answer::Ok, Answer::Cancel}; break;
    case Buttons::YesNo: answers = {Answer::Yes, Answer::No}; break;
    case Buttons::YesNoCancel: answers = {Answer::Yes, Answer::No, Answer::Cancel}; break;
    case Buttons::AbortRetryIgnore: answers = {Answer::Abort, Answer::Retry, Answer::Ignore}; break;
    case Buttons::RetryCancel: answers = {Answer::Retry, Answer::Cancel}; break;
    }
    static const QHash<Answer, QString> captions = {
        {Answer::Ok, QStringLiteral("确定")},     {Answer::Cancel, QStringLiteral("取消")},
        {Answer::Yes, QStringLiteral("是(&Y)")},   {Answer::No, QStringLiteral("否(&N)")},
        {Answer::Abort, QStringLiteral("终止(&A)")}, {Answer::Retry, QStringLiteral("重试(&R)")},
        {Answer::Ignore, QStringLiteral("忽略(&I)")},
    };
    for (Answer a : answers)
        box.addButton(standard(a))->setText(captions.value(a));
    // Without an explicit default the first button is the default, so YesNoCancel defaults to Yes.
    box.setDefaultButton(standard(m.defaultAnswer.value_or(answers.front())));
    // An OK-only box gives OK when Escape is pressed.
    if (m.buttons == Buttons::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    // The box sizes itself to its layout: a strut as wide as the title needs.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()); grid && messageBoxWidthForTitle(m.title) > 0)
        grid->addItem(new QSpacerItem(messageBoxWidthForTitle(m.title), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // exec returns the standard button value, which is mapped back to an answer by comparing it
    // with each shown button.
    const int clicked = box.exec();
    for (Answer a : answers)
        if (standard(a) == clicked)
            return a;
    // Closed with the window's close box: the escape answer.
    if (m.buttons == Buttons::YesNo)
        return Answer::No;
    // A result that matches no shown button maps to the set's escape answer: No for YesNo, Abort
    // for AbortRetryIgnore, Ok for Ok, and Cancel for the rest.
    if (m.buttons == Buttons::AbortRetryIgnore)
        return Answer::Abort;
    return m.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<QString> QtInteraction::input(const InputRequest &r)
{
    QInputDialog box(owner());
    box.setWindowTitle(r.title.isEmpty() ? QStringLiteral(" ") : r.title);
    box.setLabelText(r.prompt);
    box.setTextValue(r.text);
    // Our own words, whether or not Qt's Chinese texts could be loaded.
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    // Cancel or the close box gives nullopt. An accepted empty text comes back as an empty string,
    // which callers can tell apart from a cancel.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

std::optional<QString> QtInteraction::chooseFile(const FileRequest &r)
{
    const std::unique_ptr<QFileDialog> d = makeFileDialog(r, owner());
    // A rejected dialog, an empty selection or an empty first path all give nullopt; only the
    // first selected path is used.
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = d->selectedFiles().constFirst();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool hasProgramFor(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The platform's opener starts in the background and reports success even
    // when no program takes the file: ask the desktop's association first.
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // nothing to ask: the opener decides
    // The type is the MIME name the database gives for the file. "xdg-mime query default" prints
    // the default program for that type, and printing nothing means there is none.
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    // After 5 seconds with no answer the query is killed, and the result is true so that the
    // opener decides.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    return p.exitStatus() == QProcess::NormalExit && !p.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool QtInteraction::openExternally(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    // Folders skip the association check.
    if (!QFileInfo(path).isDir() && !hasProgramFor(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtInteraction::beep()
{
    QApplication::beep();
}

} // namespace pelora::shell
