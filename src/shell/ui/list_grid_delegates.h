#pragma once

// The grid's item delegate: the editors by the kind of the column (a text
// box, a drop-down of the column's choices, a masked box, a date box with a
// calendar), check boxes drawn in the middle of the cell, and toggling them
// by click or space. Storing an edit is the grid's work (ListGrid::commitData),
// so that it can refuse it.

#include <QStyledItemDelegate>

namespace pelora::shell {

class ListGrid;

class ListGridDelegate : public QStyledItemDelegate {
public:
    explicit ListGridDelegate(ListGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The text an editor holds now.
    static QString editorText(const QWidget *editor);
    // Whether the text differs from the one the editor was opened with (or
    // last stored).
    static bool editorChanged(const QWidget *editor);
    // The editor's text was stored: it is the text to compare with from now on.
    static void rememberText(QWidget *editor, const QString &text);

private:
    static QRect checkRect(const QStyleOptionViewItem &opt, const QStyle *style, const QWidget *widget);

    ListGrid *grid_;
};

} // namespace pelora::shell
