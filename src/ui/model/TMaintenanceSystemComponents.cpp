// Adding, renaming and specifying components: the commands that reshape the tree.
#include "TMaintenanceSystem.h"
#include "TreeRoles.h"
#include "core/common/ComponentNumber.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/components/ComponentStore.h"
#include "core/db/DbError.h"
#include "core/model/ComponentTree.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/AppContext.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/Icons.h"
#include "ui/common/RowGrid.h"
#include "ui/components/TNySpeifikasjonsF.h"
#include "ui/components/TfrmAddComponent.h"

#include <QTreeWidget>

namespace tidewell {

// Shown by both the main and the sub add commands before a deleted component is revived.
const QString TMaintenanceSystem::kRevivedMessage =
    QStringLiteral("The component was previously deleted. The existing component will now be "
                   "recreated and highlighted in the "
                   "component list.");

// Builds a node for a component created while the program runs. The caption is overwritten with
// d.number(), two spaces and the name, the same form EditComponent writes after a rename.
QTreeWidgetItem* makeAddedComponentNode(const TData& d) {
    QTreeWidgetItem* item = makeComponentNode(d);
    item->setText(0, d.number() + QStringLiteral("  ") + d.name);
    return item;
}

// Reports a failed database step, using the driver's text for a DbError and what() for any other
// exception. It always returns false, so a bool command can end with return dbFailed(...).
bool TMaintenanceSystem::dbFailed(const QString& operation, const std::exception& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    prompter_.error(
        vendorFailureMessage(operation, db ? db->driverText() : QString::fromLocal8Bit(e.what())));
    return false;
}

// Adds a main component. It needs the edit right and an accepted dialog, normalizes the number,
// and asks the store whether that number is new, present or deleted. A present number only
// highlights the existing node. A deleted number is revived under the new name, and a new number
// is inserted.
void TMaintenanceSystem::AddMainComponent() {
    if (!ctx_.hasRight(Right::EditComponents))
        return;
    TfrmAddComponent dialog(prompter_, ctx_.owner);
    dialog.setWindowTitle(QStringLiteral("Add main component"));
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return;
    // "007" and "+7" are component 7: the caption, the rows and the lookup use the plain form.
    const QString number = ComponentNumber::normalizedMainNumber(dialog.number());
    // The check reads the register before anything is written, so a failure here leaves both the
    // register and the tree unchanged.
    ComponentStore::AddCheck check;
    try {
        check = ComponentStore(db_).checkNewMain(number.toLongLong());
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Saving the component"), e);
        return;
    }
    // The number already exists: the existing node is selected, expanded and its panes reloaded.
    // Nothing is stored.
    if (check == ComponentStore::AddCheck::Present) {
        prompter_.information(
            QStringLiteral("The component you are trying to add, allready exists. The existing "
                           "component will now be highlighted in the component list."));
        SelectComponentNode(number);
        if (QTreeWidgetItem* node = selectedNode())
            node->setExpanded(true);
        LoadDetailPanes();
        return;
    }
    const bool revive = check == ComponentStore::AddCheck::Revive;
    if (revive)
        prompter_.information(kRevivedMessage);
    // The name is trimmed before it is stored and shown.
    InsertMainComponentNode(number, dialog.name().trimmed(), revive);
}

// Stores a main component and shows it. The node is created only after the store succeeds, so a
// failed write adds nothing to the tree. It returns false on that failure.
bool TMaintenanceSystem::InsertMainComponentNode(const QString& number, const QString& name,
                                                 bool revive) {
    try {
        ComponentStore store(db_);
        if (revive)
            store.reviveMain(number.toLongLong(), name);
        else
            store.insertMain(number.toLongLong(), name);
    } catch (const DbError& e) {
        // The tree shows only what the register holds.
        return dbFailed(QStringLiteral("Saving the component"), e);
    }
    // For a main node the fourth value is the main number itself, the same way
    // DuplicateComponentTree builds its main node.
    placeMainNode(makeAddedComponentNode({number, QString(), name, number}), number);
    SelectComponentNode(number);
    return true;
}

// Inserts before the first top-level main node (one with an empty sub role) whose main number is
// numerically larger, or at the end when there is none. Example: main nodes 3, 7 and 12 with new
// number 9 put the node at index 2, before 12. Top-level nodes with a sub role are skipped.
void TMaintenanceSystem::placeMainNode(QTreeWidgetItem* node, const QString& number) {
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

// Adds a sub component below the selected node. The parent's own number is its sub number, or its
// main number when it is a main node.
void TMaintenanceSystem::AddSubComponent() {
    QTreeWidgetItem* parent = selectedNode();
    if (!ctx_.hasRight(Right::EditComponents) || !parent)
        return;
    const QString parentSub = parent->data(0, kSubRole).toString();
    const QString mainNumber = parent->data(0, kMainRole).toString();
    const QString parentNumber = parentSub.isEmpty() ? mainNumber : parentSub;

    TfrmAddComponent dialog(prompter_, ctx_.owner);
    dialog.setWindowTitle(QStringLiteral("Add sub component"));
    // Pre-fills the dialog with the parent number and a dot. Example: parent 12.3 gives "12.3.".
    dialog.setNumber(parentNumber + QLatin1Char('.'));
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return;
    // Unlike a main number, a sub number is only trimmed, not normalized.
    const QString number = dialog.number().trimmed();
    ComponentStore::AddCheck check;
    try {
        check = ComponentStore(db_).checkNewSub(parentNumber, number);
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Saving the component"), e);
        return;
    }
    // The number's depth does not fit the selected parent; the message names the parent level the
    // user must select first.
    if (check == ComponentStore::AddCheck::WrongDepth) {
        prompter_.ask(QStringLiteral("Error"),
                      QStringLiteral("You have to be located on a parent level name ") +
                          TMiscUtils::ParentNumber(number) +
                          QStringLiteral(" before you can add the subcomponent ") + number,
                      Prompter::Icon::None, Prompter::Buttons::Ok);
        return;
    }
    // Already present: the existing node is selected and expanded, and nothing is stored.
    if (check == ComponentStore::AddCheck::Present) {
        prompter_.information(
            QStringLiteral("The sub component you are trying to add, allready exists. The existing "
                           "component will now be highlighted in the component list."));
        SelectComponentNode(number);
        if (QTreeWidgetItem* node = selectedNode())
            node->setExpanded(true);
        return;
    }
    const bool revive = check == ComponentStore::AddCheck::Revive;
    if (revive)
        prompter_.information(kRevivedMessage);
    // A failed store has already been reported and no node was added, so nothing is expanded or
    // selected.
    if (!InsertSubComponentNode(mainNumber, number, revive, parent, parentNumber.trimmed(),
                                dialog.name().trimmed()))
        return;
    // Expands the parent and every node below it, so the new child and its siblings are visible
    // before it is selected.
    std::function<void(QTreeWidgetItem*)> expand = [&](QTreeWidgetItem* item) {
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            expand(item->child(i));
    };
    expand(parent);
    SelectComponentNode(number);
    // Reloads the panes for the newly selected sub component.
    LoadDetailPanes();
}

// Stores a sub component and adds its node under the given parent. A revive passes no main number,
// only the sub number, name and parent number. The node is added only after the store succeeds.
bool TMaintenanceSystem::InsertSubComponentNode(const QString& mainNumber, const QString& number,
                                                bool revive, QTreeWidgetItem* parent,
                                                const QString& parentNumber, const QString& name) {
    try {
        ComponentStore store(db_);
        if (revive)
            store.reviveSub(number, name, parentNumber);
        else
            store.insertSub(mainNumber.toLongLong(), number, name, parentNumber);
    } catch (const DbError& e) {
        return dbFailed(QStringLiteral("Saving the component"), e);
    }
    parent->addChild(makeAddedComponentNode({mainNumber, number, name, parentNumber}));
    return true;
}

// Renames the selected component. A main component is renamed by its numeric main number and a sub
// component by its sub number text. The caption and the name role are updated only after the
// register accepts the new name.
void TMaintenanceSystem::EditComponent() {
    if (!ctx_.hasRight(Right::EditComponents))
        return;
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const QString sub = node->data(0, kSubRole).toString();
    const QString main = node->data(0, kMainRole).toString();
    const QString number = sub.isEmpty() ? main : sub;
    TfrmAddComponent dialog(prompter_, ctx_.owner);
    dialog.SetEditMode();
    dialog.setNumber(number);
    dialog.setName(node->data(0, kNameRole).toString());
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return;
    // The store and the name role get the name as typed; only the caption trims it.
    const QString name = dialog.name();
    try {
        ComponentStore store(db_);
        if (sub.isEmpty())
            store.renameMain(main.toLongLong(), name);
        else
            store.renameSub(sub, name);
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Saving the component"), e);
        return;
    }
    node->setText(0, number.trimmed() + QStringLiteral("  ") + name.trimmed());
    node->setData(0, kNameRole, name);
}

// Opens the specification editor for the selected component; it needs the specification right and
// a selected node.
void TMaintenanceSystem::EditSpecification() {
    if (!ctx_.hasRight(Right::EditSpecification))
        return;
    if (!selectedNode()) {
        prompter_.information(
            QStringLiteral("Please select the component on the left side of the user interface to "
                           "add specification to."));
        return;
    }
    try {
        // The dialog is built inside the try, so a read failure while it is being constructed is
        // reported like one during the run.
        TNySpeifikasjonsF dialog(ctx_, GetSelectedComponentNumber(), ctx_.owner);
        // Only an accepted dialog reloads the specification pane.
        if (ctx_.dialogs.run(dialog) == QDialog::Accepted)
            LoadSpecification();
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the specification data"), e);
    }
}

} // namespace tidewell
