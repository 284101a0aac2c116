#include "shell/ui/qt_interaction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace pelora::shell {

namespace {

QWidget *owner()
{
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
    return QMessageBox::Ok;
}

} // namespace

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
    box.setDefaultButton(standard(m.defaultAnswer.value_or(answers.front())));
    if (m.buttons == Buttons::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    const int clicked = box.exec();
    for (Answer a : answers)
        if (standard(a) == clicked)
            return a;
    // Closed with the window's close box: the escape answer.
    if (m.buttons == Buttons::YesNo)
        return Answer::No;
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
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

std::optional<QString> QtInteraction::chooseFile(const FileRequest &r)
{
    QString path;
    switch (r.mode) {
    case FileMode::Open:
        path = QFileDialog::getOpenFileName(owner(), r.title, r.startFolder, qtFileFilter(r.filter));
        break;
    case FileMode::Save:
        path = QFileDialog::getSaveFileName(owner(), r.title,
                                            r.suggestedName.isEmpty() ? r.startFolder
                                                                      : r.startFolder + u'/' + r.suggestedName,
                                            qtFileFilter(r.filter));
        break;
    case FileMode::Folder: path = QFileDialog::getExistingDirectory(owner(), r.title, r.startFolder); break;
    }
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
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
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
    if (!QFileInfo(path).isDir() && !hasProgramFor(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtInteraction::beep()
{
    QApplication::beep();
}

} // namespace pelora::shell
