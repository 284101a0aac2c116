#pragma once

// The program's own message boxes in a test, for faults that live between
// windows (a message box opened while a grid editor commits, focus moving
// under a box): while it lives, the seam shows real QMessageBoxes, and a
// timer closes each one as a person would, with its default button, once it
// is the active modal window. The texts of the boxes closed are kept.
//
//     test::RealMessageBoxes boxes;      // the scripted seam steps aside
//     QTest::keyClick(editor, Qt::Key_Return);
//     ASSERT_TRUE(boxes.waitFor(2));     // the event loop runs meanwhile

#include "shell/interaction.h"
#include "shell/ui/qt_interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace pelora::test {

class RealMessageBoxes {
public:
    RealMessageBoxes() : before_(installed())
    {
        shell::setInteraction(&qt_);
        closer_.setInterval(20);
        QObject::connect(&closer_, &QTimer::timeout, [this] { closeShownBox(); });
        closer_.start();
    }
    ~RealMessageBoxes()
    {
        closer_.stop();
        shell::setInteraction(before_);
    }
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

    // The texts of the boxes closed so far, and their widths as shown.
    const QStringList &texts() const { return texts_; }
    const QList<int> &widths() const { return widths_; }

    // Runs the event loop until `count` boxes have been closed (false when
    // they do not come within a few seconds).
    bool waitFor(int count, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (texts_.size() < count && t.elapsed() < ms)
            QTest::qWait(10);
        return texts_.size() >= count;
    }

private:
    static shell::Interaction *installed()
    {
        try {
            return &shell::interaction();
        } catch (const std::logic_error &) {
            return nullptr; // none installed: none after either
        }
    }
    void closeShownBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == closing_)
            return;
        closing_ = box;
        texts_ << box->text();
        widths_ << box->width();
        QAbstractButton *button = box->defaultButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().front();
        if (button)
            button->click();
        else
            box->reject();
        closing_ = nullptr;
    }

    shell::Interaction *before_;
    shell::QtInteraction qt_;
    QTimer closer_;
    QStringList texts_;
    QList<int> widths_;
    QMessageBox *closing_ = nullptr;
};

} // namespace pelora::test
