/*
 * Builds and paints the department tree, reading the department rows over a database connection
 * and keeping a map from code to item. Every lookup, selection and icon change goes through that
 * map. A click or a keyboard move passes through nodeClicked, which moves the highlight icon and
 * emits departmentClicked, while selectCode changes the selection without that. Each tree joins a
 * process-wide list when made and leaves it when destroyed, so fillDepartmentTree can refill the
 * trees asked for under one requesting name. The icons are drawn at run time, and drawBranches
 * paints dotted connecting lines and plus/minus boxes.
 */
#include "organisation/ui/department_tree.h"

#include "data/data_source.h"
#include "organisation/department_code.h"
#include "organisation/departments.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace pelora::organisation {

namespace {

// Each item's department code is stored under this role in column 0; codeOf reads it back.
constexpr int KeyRole = Qt::UserRole;

std::vector<DepartmentTree *> &openTrees()
{
    // Made on first use; it holds only live trees, since each destructor removes its own entry.
    static std::vector<DepartmentTree *> trees;
    return trees;
}

struct BuildingColours {
    QColor light;
    QColor dark;
    QColor outline;
    QColor windows;
};

// A small office building, drawn on a 16-unit grid at the pixmap's size: a
// tall block with two rows of windows and a door, and a lower wing.
QPixmap building(int size, const BuildingColours &c)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit drawing onto the pixmap: at size 32 each unit is 2 pixels, so the block
    // from 1.5 to 10.5 spans about 3 to 21 pixels.
    p.scale(size / 16.0, size / 16.0);

    QLinearGradient body(0, 2, 0, 15);
    body.setColorAt(0, c.light);
    body.setColorAt(1, c.dark);
    const QPen outline(c.outline, 0.9);

    // The wing behind, on the right.
    p.setPen(outline);
    p.setBrush(c.dark);
    p.drawRoundedRect(QRectF(9.5, 6.5, 5, 8.5), 0.8, 0.8);
    // The tall block.
    p.setBrush(body);
    // Drawn after the wing, so the block covers the wing's left edge where they overlap (the wing
    // starts at 9.5, the block ends at 10.5).
    p.drawRoundedRect(QRectF(1.5, 1.5, 9, 13.5), 1.0, 1.0);

    p.setPen(Qt::NoPen);
    p.setBrush(c.windows);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(3.0 + col * 2.4, 3.4 + row * 2.6, 1.5, 1.5));
    for (int row = 0; row < 2; ++row)
        p.drawRect(QRectF(11.3, 8.6 + row * 2.6, 1.5, 1.5));
    // The door.
    p.setBrush(c.outline);
    p.drawRoundedRect(QRectF(5.0, 11.6, 2.2, 3.4), 0.4, 0.4);
    return pm;
}

QIcon buildingIcon(const BuildingColours &c)
{
    QIcon icon;
    // The same picture on a selected row: not tinted with the selection.
    for (int size : {16, 24, 32, 48}) {
        const QPixmap pm = building(size, c);
        icon.addPixmap(pm, QIcon::Normal);
        icon.addPixmap(pm, QIcon::Selected);
    }
    return icon;
}

} // namespace

QIcon DepartmentTree::departmentIcon()
{
    // Static, so each icon is drawn once per process and shared by every tree.
    static const QIcon icon = buildingIcon(
        {QColor(0x7f, 0xaa, 0xe6), QColor(0x3b, 0x6f, 0xbf), QColor(0x23, 0x47, 0x80), QColor(0xf2, 0xf7, 0xff)});
    return icon;
}

QIcon DepartmentTree::highlightIcon()
{
    static const QIcon icon = buildingIcon(
        {QColor(0xff, 0xc8, 0x57), QColor(0xe8, 0x8a, 0x12), QColor(0x9c, 0x55, 0x00), QColor(0xff, 0xfb, 0xe8)});
    return icon;
}

DepartmentTree::DepartmentTree(const QString &requestingName, QWidget *parent)
    : QTreeWidget(parent), requestingName_(requestingName)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setIndentation(18);
    setIconSize(QSize(16, 16));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Lambdas because nodeClicked is private and takes only the item; the column argument is
    // dropped.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { nodeClicked(item); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            emit departmentActivated(codeOf(item), item->text(0), isRoot(item));
    });

    // Registered so that fillDepartmentTree can find this tree by its requesting name.
    openTrees().push_back(this);
    fill();
}

DepartmentTree::~DepartmentTree()
{
    auto &trees = openTrees();
    trees.erase(std::remove(trees.begin(), trees.end(), this), trees.end());
}

QString DepartmentTree::codeOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem *DepartmentTree::itemForCode(const QString &code) const
{
    const auto it = items_.find(code);
    return it == items_.end() ? nullptr : it->second;
}

bool DepartmentTree::fill()
{
    // Taken before clear deletes all items; the code, not the item pointer, finds the node again
    // afterwards.
    const QString selected = selectedCode();
    std::vector<DepartmentRow> rows;
    // rows stays empty when the read fails, so the tree then holds only the root, and ok carries
    // the failure to the caller.
    const bool ok = shell::runOnConnection([&](data::Connection &c) { rows = readDepartments(c); });

    // No signals reach connected windows while items are cleared and reselected; the earlier
    // blocked state is put back at the end, so a caller that had blocked them keeps that.
    const bool blocked = blockSignals(true);
    clear();
    items_.clear();
    root_ = new QTreeWidgetItem(this);
    root_->setText(0, shell::appContext().companyName);
    root_->setData(0, KeyRole, rootDepartmentCode());
    items_[rootDepartmentCode()] = root_;

    QTreeWidgetItem *last = root_;
    for (const DepartmentRow &row : rows) {
        // A duplicate code keeps its first row; a row carrying the root's code is skipped too, as
        // the root is mapped already.
        if (items_.count(row.code))
            continue;
        // The nearest ancestor that exists; a missing parent puts the
        // department under its grandparent, ..., the root at the latest.
        QTreeWidgetItem *parentItem = nullptr;
        QString ancestor = parentCode(row.code);
        // Walks up through parentCode until a code found in the map; an empty code ends the walk,
        // and the root takes the row.
        while (!ancestor.isEmpty() && !(parentItem = itemForCode(ancestor)))
            ancestor = parentCode(ancestor);
        if (!parentItem)
            parentItem = root_;
        // True whenever the item lands under anything other than the node with its own parent
        // code.
        const bool adopted = codeOf(parentItem) != parentCode(row.code);

        auto *item = new QTreeWidgetItem;
        item->setText(0, row.name);
        item->setData(0, KeyRole, row.code);
        if (adopted) {
            // Rows come by level, so an adopted department may have to stand
            // before children added already.
            int at = parentItem->childCount();
            // Steps back past children whose codes compare greater, so siblings stay in code
            // order: with children A and C, an adopted B stops at position 1, between them.
            while (at > 0 && codeOf(parentItem->child(at - 1)) > row.code)
                --at;
            parentItem->insertChild(at, item);
            const QString missing = parentCode(row.code);
            // An empty parent code means the code itself breaks the coding rules; otherwise the
            // parent it names is absent.
            item->setToolTip(0, missing.isEmpty()
                                    ? QStringLiteral("部门级码 %1 不合编码规则").arg(row.code)
                                    : QStringLiteral("上级部门（部门级码 %1）不存在").arg(missing));
        } else {
            parentItem->addChild(item);
        }
        items_[row.code] = item;
        // last ends as the last row placed, or the root when no rows came, and is revealed below.
        last = item;
    }
    // Set after all items exist, so a highlighted code from before the refill gets its icon again
    // when it still exists.
    applyIcons();
    root_->setExpanded(true);
    reveal(codeOf(last));
    // A code that vanished leaves no current item, since clear removed the old one.
    if (QTreeWidgetItem *again = itemForCode(selected)) {
        setCurrentItem(again);
        scrollToItem(again);
    }
    blockSignals(blocked);
    return ok;
}

void DepartmentTree::applyIcons()
{
    const QIcon normal = departmentIcon();
    const QIcon highlight = highlightIcon();
    // The whole map, root included.
    for (const auto &[code, item] : items_)
        item->setIcon(0, code == highlighted_ ? highlight : normal);
}

QString DepartmentTree::selectedCode() const
{
    return codeOf(currentItem());
}

QString DepartmentTree::selectedName() const
{
    const QTreeWidgetItem *item = currentItem();
    return item ? item->text(0) : QString();
}

bool DepartmentTree::selectCode(const QString &code)
{
    QTreeWidgetItem *item = itemForCode(code);
    if (!item)
        return false;
    const bool blocked = blockSignals(true);
    // Without signals nothing is emitted, and nodeClicked is not run, so the highlight stays where
    // it was.
    setCurrentItem(item);
    blockSignals(blocked);
    reveal(code);
    return true;
}

void DepartmentTree::reveal(const QString &code)
{
    QTreeWidgetItem *item = itemForCode(code);
    if (!item)
        return;
    for (QTreeWidgetItem *a = item->parent(); a; a = a->parent())
        a->setExpanded(true);
    scrollToItem(item);
}

void DepartmentTree::setHighlightedCode(const QString &code)
{
    if (highlighted_ == code)
        return;
    // Only the two affected items are touched. A code not in the tree is still stored, and
    // applyIcons marks it once a later fill brings that code.
    if (QTreeWidgetItem *old = itemForCode(highlighted_))
        old->setIcon(0, departmentIcon());
    highlighted_ = code;
    if (QTreeWidgetItem *item = itemForCode(code))
        item->setIcon(0, highlightIcon());
}

void DepartmentTree::clickCode(const QString &code)
{
    QTreeWidgetItem *item = itemForCode(code);
    if (!item)
        return;
    setCurrentItem(item);
    reveal(code);
    // Unlike selectCode, signals flow and nodeClicked runs, so the highlight moves and
    // departmentClicked is emitted as for a mouse click.
    nodeClicked(item);
}

void DepartmentTree::nodeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    setHighlightedCode(codeOf(item));
    emit departmentClicked(codeOf(item), item->text(0), isRoot(item));
}

void DepartmentTree::keyPressEvent(QKeyEvent *event)
{
    // Only a key that actually moves the current node counts as a click: Up on the first row, or
    // Right to expand, leaves it unchanged and emits nothing.
    QTreeWidgetItem *before = currentItem();
    QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem *after = currentItem();
    if (after && after != before)
        nodeClicked(after);
}

void DepartmentTree::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // The classic dotted lines joining each node to its parent and its
    // siblings, and a boxed plus or minus on nodes with children.
    const int indent = indentation();
    // Counts ancestors: 0 for the root, 1 for its children.
    int depth = 0;
    for (QModelIndex a = index.parent(); a.isValid(); a = a.parent())
        ++depth;
    const int left = rect.left();
    const int midY = rect.top() + rect.height() / 2;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QColor(0xa0, 0xa0, 0xa0));
    const auto vline = [&](int x, int y1, int y2) {
        // Drawing only points where x+y is even gives dotted lines whose dots line up across
        // neighbouring rows and columns.
        for (int y = y1; y <= y2; ++y)
            if (((x + y) & 1) == 0)
                painter->drawPoint(x, y);
    };
    const auto hline = [&](int x1, int x2, int y) {
        for (int x = x1; x <= x2; ++x)
            if (((x + y) & 1) == 0)
                painter->drawPoint(x, y);
    };

    QModelIndex a = index.parent();
    // For each ancestor level the vertical line runs through this row only when that ancestor has
    // a sibling below it; at depth 2, level 1 checks the parent and level 0 the grandparent.
    for (int level = depth - 1; level >= 0; --level, a = a.parent())
        if (a.sibling(a.row() + 1, 0).isValid())
            vline(left + level * indent + indent / 2, rect.top(), rect.bottom());

    const int cx = left + depth * indent + indent / 2;
    // The upper half joins the node to what is above it; only the first top-level row has nothing
    // above.
    if (index.parent().isValid() || index.row() > 0)
        vline(cx, rect.top(), midY);
    if (index.sibling(index.row() + 1, 0).isValid())
        vline(cx, midY, rect.bottom());
    // With indentation 18 at depth 1 the stub runs from left+27 to left+34, two pixels short of
    // the icon column.
    hline(cx, left + (depth + 1) * indent - 2, midY);

    if (model()->hasChildren(index)) {
        // An 8×8 box centred on the branch point; the minus stroke is always drawn, and the
        // vertical stroke turns it into a plus when collapsed.
        const QRect box(cx - 4, midY - 4, 8, 8);
        painter->setPen(QColor(0x91, 0x9b, 0xa8));
        painter->setBrush(QColor(0xfc, 0xfc, 0xfd));
        painter->drawRect(box);
        painter->setPen(QColor(0x33, 0x33, 0x33));
        painter->drawLine(cx - 2, midY, cx + 2, midY);
        if (!isExpanded(index))
            painter->drawLine(cx, midY - 2, cx, midY + 2);
    }
    painter->restore();
}

bool fillDepartmentTree(const QString &requestingName)
{
    bool found = false;
    // A copy: filling shows messages, during which windows may come and go.
    const std::vector<DepartmentTree *> trees = openTrees();
    for (DepartmentTree *tree : trees) {
        const auto &open = openTrees();
        // A tree destroyed while an earlier one was filling has left the live list and is skipped,
        // so its pointer is never used.
        if (std::find(open.begin(), open.end(), tree) == open.end())
            continue;
        if (tree->requestingName() == requestingName) {
            tree->fill();
            found = true;
        }
    }
    return found;
}

} // namespace pelora::organisation
