/*
 * Dialog that sets the backup folder. It has a path box, a folder tree over a QFileSystemModel and
 * a default-folder button. Choosing a folder in the tree copies its native path into the box. The
 * default button fills in the folder that defaultBackupFolderFor gives for the stored data type.
 * OK validates the path, may ask the user for a yes or no, and only then saves BackupAddress and
 * closes.
 */
#include "shell/ui/dlgDirector.h"

#include "data/data_source.h"
#include "data/paths.h"
#include "data/settings.h"
#include "shell/interaction.h"
#include "shell/maintenance.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/placement.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace pelora::shell {

dlgDirector::dlgDirector(QWidget *parent) : QDialog(parent)
{
    shapeFixedDialog(this, QStringLiteral("dlgDirector"), QStringLiteral("设定备份路径"));

    auto *label = new QLabel(QStringLiteral("备份文件存放文件夹位置："), this);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    txtPath_ = new QLineEdit(this);
    txtPath_->setObjectName(QStringLiteral("txtPath"));
    txtPath_->setMinimumWidth(380);

    folders_ = new QFileSystemModel(this);
    // Only folders and drives are listed, without the "." and ".." entries.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    folderTree_ = new QTreeView(this);
    folderTree_->setObjectName(QStringLiteral("Dir1"));
    folderTree_->setModel(folders_);
    // Every column but the name is hidden, so the tree shows folder names only.
    for (int c = 1; c < folders_->columnCount(); ++c)
        folderTree_->hideColumn(c);
    folderTree_->header()->hide();
    folderTree_->setMinimumHeight(260);

    auto *buttons = okCancelRow(this, &cmdOK_, &cmdCancel_);
    cmdDefault_ = new QPushButton(QStringLiteral("默认文件夹"), this);
    cmdDefault_->setObjectName(QStringLiteral("cmdDefault"));
    // Without auto-default, Enter never presses this button in place of OK.
    cmdDefault_->setAutoDefault(false);
    // Placed at the left, before the OK and Cancel buttons.
    buttons->insertWidget(0, cmdDefault_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(14, 14, 14, 12);
    main->addWidget(label);
    main->addWidget(txtPath_);
    main->addWidget(folderTree_);
    main->addSpacing(6);
    main->addLayout(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, &dlgDirector::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDefault_, &QPushButton::clicked, this, &dlgDirector::cmdDefault_Click);
    connect(folderTree_, &QTreeView::clicked, this, &dlgDirector::folderChosen);
    connect(folderTree_, &QTreeView::activated, this, &dlgDirector::folderChosen);

    // Opening: the folder set now, shown in the tree when it is there.
    txtPath_->setText(data::getSetting(data::setting::BackupAddress));
    // The stored text is resolved before the existence check, and the tree is touched only for a
    // non-empty path that exists.
    const QString shownFolder = data::resolvePath(txtPath_->text());
    if (!txtPath_->text().isEmpty() && QDir(shownFolder).exists()) {
        folderTree_->setCurrentIndex(folders_->index(shownFolder));
        // The folders are read in the background: the current one is shown
        // once its parents have been read.
        connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
            if (folderTree_->currentIndex().isValid())
                folderTree_->scrollTo(folderTree_->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    }
    fixSizeAndCentre(this);
}

void dlgDirector::folderChosen()
{
    const QModelIndex at = folderTree_->currentIndex();
    if (at.isValid())
        txtPath_->setText(QDir::toNativeSeparators(folders_->filePath(at)));
}

void dlgDirector::cmdDefault_Click()
{
    // When no default is found, the box keeps its text.
    if (const auto folder = defaultBackupFolderFor(data::getSetting(data::setting::DataType)))
        txtPath_->setText(*folder);
}

void dlgDirector::cmdOK_Click()
{
    const QString path = txtPath_->text();
    if (!isValidBackupPath(path)) {
        say(QStringLiteral("备份路径无效。"));
        return;
    }
    const QString question = backupPlaceQuestion(path, data::currentMode() == data::DataMode::Lan);
    // An empty question means no confirmation is needed. Answering No keeps the dialog open and
    // saves nothing.
    if (!question.isEmpty() && !askYesNo(question))
        return;
    // The path is stored exactly as it was typed, not resolved.
    data::saveSetting(data::setting::BackupAddress, path);
    accept();
}

} // namespace pelora::shell
