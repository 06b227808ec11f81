// Duplicating a component tree and importing components from the classification file.
#include "TMaintenanceSystem.h"
#include "TreeRoles.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/components/Classification.h"
#include "core/components/ClassificationImport.h"
#include "core/components/TreeDuplicator.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/model/ComponentTree.h"
#include "core/users/TMSysUserSettings.h"
#include "core/users/UserStore.h"
#include "ui/common/AppContext.h"
#include "ui/common/FormHelpers.h"
#include "ui/components/TImportComponentFrm.h"
#include "ui/components/TfrmDuplicateComponentTree.h"
#include "ui/users/TUserAdminFrm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTreeWidget>

namespace tidewell {

// Copies the selected component's tree. It reads the source's sub items and a suggested number,
// lets the dialog choose the new number, name, items and options, and has the duplicator store the
// copy. The created nodes are then mirrored in the tree without a full reload. It returns false
// when nothing was offered (no right, no selection, a failed read, no sub components). It returns
// true once the dialog has run, stored or not.
bool TMaintenanceSystem::DuplicateComponentTree() {
    QTreeWidgetItem* selected = selectedNode();
    if (!ctx_.hasRight(Right::EditComponents) || !selected)
        return false;
    // The main number is taken even when a sub component is selected, so the whole main component
    // is the source.
    const QString source = selected->data(0, kMainRole).toString().trimmed();
    TreeDuplicator duplicator(db_, clock_);
    std::vector<DuplicateItem> items;
    std::optional<qint64> suggestion;
    try {
        items = duplicator.sourceItems(source);
        suggestion = duplicator.suggestNumber(source);
    } catch (const DbError& e) {
        return dbFailed(QStringLiteral("Loading the component tree"), e);
    }
    // A main component without sub components has nothing to duplicate, so the dialog never opens.
    if (items.empty()) {
        prompter_.ask(QStringLiteral("Error"), kNoSubcomponentsMessage, Prompter::Icon::None,
                      Prompter::Buttons::Ok);
        return false;
    }

    TfrmDuplicateComponentTree dialog(ctx_, ctx_.owner);
    dialog.SetTree(std::move(items), suggestion);
    // Only an accepted dialog stores anything; a cancel still reaches the pane reload below.
    if (ctx_.dialogs.run(dialog) == QDialog::Accepted) {
        DuplicateResult copy;
        try {
            copy = duplicator.duplicate(source, dialog.number(), dialog.name(), dialog.items(),
                                        dialog.options());
        } catch (const DbError& e) {
            // The copy is one transaction: nothing of it was stored.
            dbFailed(QStringLiteral("Duplicating the component tree"), e);
            return true;
        }
        // Only a finished copy adds nodes; any other status leaves the tree as it was.
        if (copy.status == DuplicateStatus::Done) {
            const QString main = copy.mainNumber;
            QTreeWidgetItem* mainNode =
                makeAddedComponentNode({main, QString(), dialog.name().trimmed(), main});
            placeMainNode(mainNode, main);
            // Maps each placed number to its node, so each created sub finds its parent's node.
            // Example: with main 40, sub 40.1 (parent 40) goes under the main node, and 40.1.2
            // (parent 40.1) goes under 40.1's node. A parent number not yet placed falls back to
            // the main node, so parents must come before their children in copy.created to be
            // nested.
            QHash<QString, QTreeWidgetItem*> nodes{{main, mainNode}};
            for (const DuplicateItem& sub : copy.created) {
                QTreeWidgetItem* parent = nodes.value(sub.parentNumber, mainNode);
                QTreeWidgetItem* node =
                    makeAddedComponentNode({main, sub.number, sub.name, sub.parentNumber});
                parent->addChild(node);
                nodes.insert(sub.number, node);
            }
            // Selects the new main node by its number.
            SelectComponentNode(main);
        }
    }
    // Runs after a cancel or a non-finished copy too, so the panes match the current selection.
    LoadDetailPanes();
    return true;
}

// A non-empty classificationPlaces_ list is used as it stands. Otherwise the classification file
// is looked for in the places derived from the program's folder and the database file's folder.
QStringList TMaintenanceSystem::classificationPlaces() const {
    if (!classificationPlaces_.isEmpty())
        return classificationPlaces_;
    return ClassificationFile::locations(QCoreApplication::applicationDirPath(),
                                         QFileInfo(db_.path()).absolutePath());
}

void TMaintenanceSystem::ImportClassificationComponents() {
    if (!ctx_.hasRight(Right::EditComponents))
        return;
    // The dialog gets the prompter and the folders to look in for the classification file.
    TImportComponentFrm dialog(prompter_, classificationPlaces(), ctx_.owner);
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return;
    const std::vector<ClassificationPick> picks = dialog.picks();
    // Accepting with nothing picked touches neither the register nor the tree.
    if (picks.empty())
        return;
    try {
        importClassification(db_, picks);
    } catch (const DbError& e) {
        // One transaction: nothing of the import was stored.
        dbFailed(QStringLiteral("Importing the components"), e);
        return;
    }
    // Imported components appear only after the whole tree is rebuilt, and the current selection
    // is lost.
    ReloadComponentTree();
}

// Forwards to LoadComponentTree.
void TMaintenanceSystem::ReloadComponentTree() {
    LoadComponentTree();
}

} // namespace tidewell
