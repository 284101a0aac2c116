// Qt's standard dialogs as the program shows them: the file dialog, the
// input box, the font dialog and a text box's right-click menu.

#include "shell/ui/qt_interaction.h"
#include "tour.h"

#include <QApplication>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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

    // The program's file dialog on a report folder with a few workbooks, a
    // picture and a folder, its columns read in.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::pair<const char16_t *, qint64> files[] = {
        {u"员工银行帐号.xls", 48'640}, {u" 人事基本信息表.xls", 1'284'096}, {u"工资调整名单.xls", 900}, {u"张三.jpg", 65'000}};
    for (const auto &[name, bytes] : files) {
        QFile f(folder.filePath(QString::fromUtf16(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'a'));
    }
    QDir(folder.path()).mkdir(QStringLiteral("备份"));
    shell::FileRequest open;
    open.title = QStringLiteral("调入照片");
    open.startFolder = folder.path();
    open.filter = QStringLiteral("所有文件|*");
    {
        const std::unique_ptr<QFileDialog> d = shell::makeFileDialog(open, nullptr);
        d->show();
        QTest::qWait(600); // the folder is read in the background
        tour::snap(d.get(), QStringLiteral("08-调入照片"));
    }
    {
        shell::FileRequest save = open;
        save.mode = shell::FileMode::Save;
        save.title = QStringLiteral("打印到 PDF");
        save.suggestedName = QStringLiteral("人事变动统计.pdf");
        const std::unique_ptr<QFileDialog> d = shell::makeFileDialog(save, nullptr);
        d->show();
        QTest::qWait(600);
        tour::snap(d.get(), QStringLiteral("09-打印到PDF"));
    }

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
