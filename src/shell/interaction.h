#pragma once

#include <QString>

#include <optional>

namespace pelora::shell {

// Every message box, question, input box and file dialog of the system goes
// through one seam, so that the same code shows real dialogs in the program
// and scripted answers in tests (which also record every text, title, icon
// and button set).

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct Message {
    QString text;
    QString title; // empty: no title of its own
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // The button preselected (Enter); none: the first button.
    std::optional<Answer> defaultAnswer;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString text; // pre-filled
};

enum class FileMode { Open, Save, Folder };

struct FileRequest {
    FileMode mode = FileMode::Open;
    QString title;
    QString startFolder;
    // Pairs of description and patterns separated by "|", patterns by ";":
    // "picture(*.bmp;jpg;jpeg)|*.bmp;*.jpg;*.JPEG".
    QString filter;
    QString suggestedName; // save dialogs
};

class Interaction {
public:
    virtual ~Interaction() = default;
    virtual Answer message(const Message &m) = 0;
    // The answer, or nothing when the person cancelled.
    virtual std::optional<QString> input(const InputRequest &r) = 0;
    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseFile(const FileRequest &r) = 0;
    // Asks the platform to open a file with its associated program (the help
    // viewer, the spreadsheet program). False when that failed.
    virtual bool openExternally(const QString &path) = 0;
    virtual void beep() = 0;
};

// The seam in use. The program installs the Qt one at start; tests install
// a scripted one. Without any, every call throws (nothing may prompt
// unnoticed).
Interaction &interaction();
void setInteraction(Interaction *i);

// Shorthands for the common shapes.
Answer say(const QString &text, const QString &title = {}, Icon icon = Icon::None);
bool askYesNo(const QString &text, const QString &title = {}, Icon icon = Icon::Question,
              Answer defaultAnswer = Answer::No);
bool askOkCancel(const QString &text, const QString &title = {}, Icon icon = Icon::Warning);
// "记录已经改变，要保存吗？" with Yes (preselected), No and Cancel: what a
// window asks before it drops unsaved edits.
Answer askSaveChanges(const QString &title = {});

// The Qt file-dialog filter for a filter in the system's "description|patterns" form.
QString qtFileFilter(const QString &filter);

} // namespace pelora::shell
