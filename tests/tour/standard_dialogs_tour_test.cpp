// Qt's standard dialogs as the program shows them: the file dialog, the
// input box, the font dialog and a text box's right-click menu.

#include "shell/ui/qt_interaction.h"
#include "tour.h"

#include <QApplication>
#include <QFileDialog>
#include <QDir>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pelora;

namespace {

// Snaps the modal window that opens next, then closes it.
void snapNextModal(const QString &name)
{
    QTimer::singleShot(200, [name] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr) << name.toStdString();
        tour::snap(w, name);
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    });
}

TEST(StandardDialogsTour, FileInputFontAndMenu)
{
    tour::installLook();

    QFileDialog files(nullptr, QStringLiteral("调入照片"), QDir::homePath(), QStringLiteral("图片(*.bmp *.jpg *.jpeg)"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    tour::snap(&files, QStringLiteral("08-调入照片"), QSize(640, 420));
    files.hide();
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setWindowTitle(QStringLiteral("打印到 PDF"));
    tour::snap(&files, QStringLiteral("09-打印到PDF"), QSize(640, 420));
    files.hide();

    shell::QtInteraction ui;
    snapNextModal(QStringLiteral("10-输入框"));
    ui.input({QStringLiteral("请输入员工编号的长度："), QStringLiteral("朔岚人事管理"), QStringLiteral("6")});

    QFontDialog font;
    font.setOption(QFontDialog::DontUseNativeDialog);
    tour::snap(&font, QStringLiteral("11-字体"));
    font.hide();

    QLineEdit box;
    box.setText(QStringLiteral("张三"));
    box.selectAll();
    box.show();
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    tour::snap(menu.get(), QStringLiteral("12-文本框菜单"));
}

} // namespace
