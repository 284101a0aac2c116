#pragma once

#include <QString>
#include <QTreeWidget>

#include <unordered_map>

namespace pelora::organisation {

// The department tree (TreeView1) of every window that shows one: the company
// as the root (key "J", text companyName) and the departments of 部门表 below
// it, each with its code as key and its name as text, siblings in the order
// of their codes. The node clicked last carries the highlight icon, the others
// the department icon.
//
// A window asks for its tree under its requesting name ("人事管理", "定位部门",
// ...); the tree fills itself when it is made:
//
//     tree_ = new organisation::DepartmentTree(QStringLiteral("人事管理"), this);
//     connect(tree_, &organisation::DepartmentTree::departmentClicked, this, &frmX::nodeClicked);
//
// A department whose parent is missing from 部门表 (the system's own commands
// never leave one) is shown under its nearest ancestor that exists, the root
// at the latest, so that it stands where the lists filtered by that
// ancestor's code find its employees; its tooltip names the missing parent.
class DepartmentTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DepartmentTree(const QString &requestingName, QWidget *parent = nullptr);
    ~DepartmentTree() override;

    const QString &requestingName() const { return requestingName_; }

    // Reads 部门表 again and rebuilds the tree: the node selected before (by
    // its code) stays selected and the last node added is made visible. A
    // database failure is shown (its description) and leaves the root alone.
    // False then.
    bool fill();

    // --- nodes ---------------------------------------------------------------
    QTreeWidgetItem *rootItem() const { return root_; }
    QTreeWidgetItem *itemForCode(const QString &code) const;
    static QString codeOf(const QTreeWidgetItem *item);
    bool isRoot(const QTreeWidgetItem *item) const { return item && item == root_; }

    // The selected node (code and text); empty when none is selected.
    QString selectedCode() const;
    QString selectedName() const;
    // Selects a node without it counting as a click; false when there is none
    // with that code.
    bool selectCode(const QString &code);
    // Expands the node's ancestors and scrolls it into view.
    void reveal(const QString &code);

    // The node that carries the highlight icon (the node clicked last); empty
    // when none has been clicked.
    const QString &highlightedCode() const { return highlighted_; }
    void setHighlightedCode(const QString &code);

    // Acts as a click of the person on the node (tests, and windows that
    // choose a node for the person).
    void clickCode(const QString &code);

    static QIcon departmentIcon();
    static QIcon highlightIcon();

signals:
    // A node was clicked (or reached with the keyboard). isRoot: the company.
    void departmentClicked(const QString &code, const QString &name, bool isRoot);
    // A node was double-clicked (after its click).
    void departmentActivated(const QString &code, const QString &name, bool isRoot);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void nodeClicked(QTreeWidgetItem *item);
    void applyIcons();

    QString requestingName_;
    QTreeWidgetItem *root_ = nullptr;
    std::unordered_map<QString, QTreeWidgetItem *> items_;
    QString highlighted_;
};

// Fills the department tree of the window that asked for it under this
// requesting name (every open one, should there be more); false when no open
// window has asked under that name.
bool fillDepartmentTree(const QString &requestingName);

} // namespace pelora::organisation
