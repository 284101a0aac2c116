#pragma once

#include <QHash>
#include <QImage>
#include <QDialog>
#include <QMainWindow>

class QAction;
class QMenu;

namespace pelora::shell {

// The area under the menu bar that shows the background picture stretched to
// its size, on the workspace colour while there is none.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage picture_;
};

// The main window: caption, background picture and the menu of every
// command. Its loading steps run once; its activation steps run when it is
// first shown and again whenever a window opened from it has closed.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;

    // Loading: settings into AppContext, the caption of mnuWebData, the
    // company name, updateAll.
    void load();
    // Activation: rights on the menu, layout, background, caption, and the
    // start-up reminders at the first activation.
    void activate();

    QAction *menuAction(const QString &name) const { return actions_.value(name); }
    PictureArea *pictureArea() const { return picture_; }

    // Runs the command of a menu item as a click on it does.
    void trigger(const QString &name);

    // The background menu: one of the delivered pictures ("蓝天白云", ...).
    void useDeliveredPicture(const QString &caption);
    void choosePicture();
    void showHelp();
    void showAbout();
    void exitProgram();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildMenu();
    void activationSteps();
    bool loadPicture(const QString &path, QString *error);

    PictureArea *picture_;
    QHash<QString, QAction *> actions_;
    bool activating_ = false;
    bool exiting_ = false;
};

// The About box.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
};

} // namespace pelora::shell
