// The component tree: building it from the register, the selection, and the nodes the
// component commands add, rename and remove.
#include "TMaintenanceSystem.h"
#include "TreeRoles.h"
#include "core/common/ComponentNumber.h"
#include "core/common/TMiscUtils.h"
#include "core/db/DbError.h"
#include "core/model/ComponentTree.h"
#include "ui/common/AppContext.h"
#include "ui/common/Icons.h"
#include "ui/common/RowGrid.h"

#include <QTreeWidget>

namespace tidewell {

// Stores main number, sub number and name under their roles, so later lookups read these values
// rather than parse the caption. Main components get image 0 and every other level image 1, and
// that index is kept in kImageRole as well.
QTreeWidgetItem* makeComponentNode(const TData& d) {
    auto* item = new QTreeWidgetItem(QStringList{d.caption()});
    item->setData(0, kMainRole, d.mainNumber);
    item->setData(0, kSubRole, d.subNumber);
    item->setData(0, kNameRole, d.name);
    const int image = d.isMain() ? 0 : 1;
    item->setIcon(0, componentIcon(image));
    item->setData(0, kImageRole, image);
    return item;
}

QTreeWidgetItem* makeAddedComponentNode(const TData& d) {
    QTreeWidgetItem* item = makeComponentNode(d);
    // Replaces the caption that makeComponentNode set with the number, two blanks and the name.
    item->setText(0, d.number() + QStringLiteral("  ") + d.name);
    return item;
}

namespace {

// Recurses once per tree level. Each level's children are collected first and added to their
// parent in one call.
void addChildren(QTreeWidgetItem* parent, const std::vector<ComponentNode>& children) {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(children.size()));
    for (const ComponentNode& child : children) {
        QTreeWidgetItem* item = makeComponentNode(child.data);
        addChildren(item, child.children);
        items << item;
    }
    parent->addChildren(items);
}

void setExpandedDeep(QTreeWidgetItem* item, bool expanded) {
    item->setExpanded(expanded);
    for (int i = 0; i < item->childCount(); ++i)
        setExpandedDeep(item->child(i), expanded);
}

/// The node's own number: the sub number, or the main number.
QString ownNumber(const QTreeWidgetItem* item) {
    const QString sub = item->data(0, kSubRole).toString();
    // An empty sub number marks a main node, whose own number is its main number.
    return sub.isEmpty() ? item->data(0, kMainRole).toString() : sub;
}

// Depth-first: the item itself is tested before its children, and the first match is returned.
// Returns nullptr when nothing in the subtree matches.
QTreeWidgetItem* findNode(QTreeWidgetItem* item, const QString& number) {
    if (ownNumber(item) == number)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem* found = findNode(item->child(i), number))
            return found;
    }
    return nullptr;
}

} // namespace

void TMaintenanceSystem::LoadComponentTree() {
    QTreeWidget* tree = w_.tree;
    tree->clear();
    // The placeholder is drawn at once by repaint(), because the load that follows blocks the
    // event loop.
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Building tree..")}));
    tree->repaint();

    std::vector<ComponentNode> roots;
    try {
        roots = loadComponentTree(db_);
    } catch (const DbError&) {
        // A tree that cannot be read stays empty; the next action reports the database error.
    }
    // On a DbError roots stays empty, so this clear leaves the tree empty. Updates stay off while
    // the whole tree is inserted.
    tree->setUpdatesEnabled(false);
    tree->clear();
    QList<QTreeWidgetItem*> items;
    for (const ComponentNode& root : roots) {
        QTreeWidgetItem* item = makeComponentNode(root.data);
        addChildren(item, root.children);
        items << item;
    }
    tree->addTopLevelItems(items);
    // After a load nothing is selected, so selectedNode returns nullptr until the user picks a
    // node.
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    tree->setUpdatesEnabled(true);
}

QTreeWidgetItem* TMaintenanceSystem::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = w_.tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString TMaintenanceSystem::GetSelectedComponentNumber() const {
    QTreeWidgetItem* node = selectedNode();
    // The node's own number, never its caption: a sub number may hold a blank ("101.01 B").
    return node ? ownNumber(node) : QString();
}

QString TMaintenanceSystem::GetSelectedMainNumber() const {
    const std::optional<qint64> main = ComponentNumber::mainNumber(GetSelectedComponentNumber());
    // Empty when nothing is selected or when ComponentNumber finds no main number in the text.
    return main ? QString::number(*main) : QString();
}

std::optional<TData> TMaintenanceSystem::selectedComponent() const {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return std::nullopt;
    // Built from the node's roles only. The fourth field is left empty.
    return TData{node->data(0, kMainRole).toString(), node->data(0, kSubRole).toString(),
                 node->data(0, kNameRole).toString(), QString()};
}

// Searches each top-level subtree in order, and the first match wins. When the number is absent it
// returns false and leaves the selection unchanged.
bool TMaintenanceSystem::SelectComponentNode(const QString& number) {
    for (int i = 0; i < w_.tree->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* node = findNode(w_.tree->topLevelItem(i), number)) {
            w_.tree->setCurrentItem(node);
            node->setSelected(true);
            w_.tree->scrollToItem(node);
            w_.tree->setFocus();
            return true;
        }
    }
    return false;
}

void TMaintenanceSystem::ExpandAll() {
    if (QTreeWidgetItem* node = selectedNode())
        setExpandedDeep(node, true);
}

void TMaintenanceSystem::CollapseAll() {
    if (QTreeWidgetItem* node = selectedNode())
        setExpandedDeep(node, false);
}

void TMaintenanceSystem::expandSelected(TreeDepth depth) {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    // Subtree expands every descendant; any other depth opens only the selected node.
    if (depth == TreeDepth::Subtree)
        setExpandedDeep(node, true);
    else
        node->setExpanded(true);
}

void TMaintenanceSystem::addComponentNode(const TData& component) {
    QTreeWidgetItem* node = makeAddedComponentNode(component);
    // A main component goes to the top level, placed in order by number.
    if (component.isMain()) {
        placeMainNode(node, component.mainNumber);
        return;
    }
    // The parent is looked for below its own main node only: a copied tree adds many nodes.
    QTreeWidgetItem* main = nullptr;
    // Only a top-level node with an empty sub number and the same main number counts as the main
    // node.
    for (int i = 0; i < w_.tree->topLevelItemCount() && !main; ++i) {
        QTreeWidgetItem* top = w_.tree->topLevelItem(i);
        if (top->data(0, kSubRole).toString().isEmpty() &&
            top->data(0, kMainRole).toString() == component.mainNumber)
            main = top;
    }
    if (!main) {
        // Its main component is not in the tree: the node would stand nowhere.
        delete node;
        return;
    }
    // When childKey is not found below the main node, the new node is attached directly to the
    // main node.
    QTreeWidgetItem* parent = findNode(main, component.childKey);
    (parent ? parent : main)->addChild(node);
}

void TMaintenanceSystem::placeMainNode(QTreeWidgetItem* node, const QString& number) {
    // Inserts before the first top-level main node whose number, as converted by ToIntOrZero, is
    // larger, and appends when there is none. Example: with 100, 200 and 300 at the top, 250 gets
    // at = 2 and lands between 200 and 300. A number equal to an existing one goes after it.
    const int value = TMiscUtils::ToIntOrZero(number);
    int at = w_.tree->topLevelItemCount();
    for (int i = 0; i < w_.tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = w_.tree->topLevelItem(i);
        if (other->data(0, kSubRole).toString().isEmpty() &&
            TMiscUtils::ToIntOrZero(other->data(0, kMainRole).toString()) > value) {
            at = i;
            break;
        }
    }
    w_.tree->insertTopLevelItem(at, node);
}

void TMaintenanceSystem::renameSelectedNode(const QString& name) {
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    // The caption is rebuilt from the trimmed own number and the trimmed name. The name role keeps
    // the name exactly as given.
    node->setText(0, ownNumber(node).trimmed() + QStringLiteral("  ") + name.trimmed());
    node->setData(0, kNameRole, name);
}

void TMaintenanceSystem::removeSelectedNode() {
    // Deleting an item takes it and all its children out of the tree. With no selection this
    // deletes nullptr, which does nothing.
    delete selectedNode();
}

} // namespace tidewell
