/*
 * Carries out the component commands against the register and mirrors each result in the
 * maintenance view. Each command takes the selection from the view and runs its dialog through the
 * context's dialog runner. It then calls the store or the duplicator inside a try block. On a
 * DbError it reports the failure and returns without touching the tree, so the tree changes only
 * after the register has. The add commands branch on the store's check: an existing component is
 * selected instead of added, and a revived one is announced before its node is added.
 */
#include "ComponentCommands.h"

#include "TImportComponentFrm.h"
#include "TNySpeifikasjonsF.h"
#include "TfrmAddComponent.h"
#include "TfrmDuplicateComponentTree.h"
#include "core/common/ComponentNumber.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/components/Classification.h"
#include "core/components/ClassificationImport.h"
#include "core/components/TreeDuplicator.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/model/ComponentTree.h"
#include "ui/common/AppContext.h"
#include "ui/common/FormHelpers.h"
#include "ui/model/MaintenanceView.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tidewell {

namespace {
const QString kSaving = QStringLiteral("Saving the component");
const QString kRevivedMessage =
    QStringLiteral("The component was previously deleted. The existing component will now be "
                   "recreated and highlighted in the "
                   "component list.");
/// Names the component, so that a click on the wrong node is caught before its data goes.
QString deleteComponentQuestion(const TData& node) {
    // The question carries the node's full number and its name.
    return QStringLiteral("Are you sure you want to delete the component \"") + node.number() +
           QLatin1Char(' ') + node.name +
           QStringLiteral("\" and loose all data related to the component such as jobs and other "
                          "data?");
}
} // namespace

// The existing node is selected by its number and expanded at TreeDepth::Node.
void ComponentCommands::showPresent(const QString& message, const QString& number) {
    ctx_.prompter.information(message);
    view_.SelectComponentNode(number);
    view_.expandSelected(TreeDepth::Node);
}

void ComponentCommands::AddMainComponent() {
    TfrmAddComponent dialog(ctx_.prompter, ctx_.owner);
    dialog.setWindowTitle(QStringLiteral("Add main component"));
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return;
    // "007" and "+7" are component 7: the caption, the rows and the lookup use the plain form.
    const QString number = ComponentNumber::normalizedMainNumber(dialog.number());
    const QString name = dialog.name().trimmed();
    AddCheck check;
    try {
        check = ComponentStore(ctx_.db).addMain(number.toLongLong(), name);
    } catch (const DbError& e) {
        // The tree shows only what the register holds.
        reportDbFailure(ctx_.prompter, kSaving, e);
        return;
    }
    // A component that is already there is only selected, and the detail panes are reloaded for
    // the new selection.
    if (check == AddCheck::Present) {
        showPresent(QStringLiteral("The component you are trying to add, allready exists. The "
                                   "existing component will now be highlighted in the component "
                                   "list."),
                    number);
        view_.LoadDetailPanes();
        return;
    }
    if (check == AddCheck::Revive)
        ctx_.prompter.information(kRevivedMessage);
    // A main node is added with an empty sub number and its own number in the last place, where a
    // sub node gets its parent's number.
    view_.addComponentNode({number, QString(), name, number});
    view_.SelectComponentNode(number);
}

void ComponentCommands::AddSubComponent() {
    const std::optional<TData> parent = view_.selectedComponent();
    if (!parent)
        return;
    const QString mainNumber = parent->mainNumber;
    const QString parentNumber = parent->number().trimmed();

    TfrmAddComponent dialog(ctx_.prompter, ctx_.owner);
    dialog.setWindowTitle(QStringLiteral("Add sub component"));
    // The dialog starts with the parent's number and a dot, so only the last part needs typing.
    // Example: under 7.2 the field starts as "7.2.".
    dialog.setNumber(parent->number() + QLatin1Char('.'));
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return;
    const QString number = dialog.number().trimmed();
    const QString name = dialog.name().trimmed();
    AddCheck check;
    try {
        // The store gets the selected parent's number along with the typed one, which its depth
        // check uses.
        check = ComponentStore(ctx_.db).addSub(mainNumber.toLongLong(), parentNumber, number, name);
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, kSaving, e);
        return;
    }
    if (check == AddCheck::WrongDepth) {
        // The message names the parent that TMiscUtils::ParentNumber gives for the typed number,
        // and nothing is added.
        ctx_.prompter.ask(QStringLiteral("Error"),
                          QStringLiteral("You have to be located on a parent level name ") +
                              TMiscUtils::ParentNumber(number) +
                              QStringLiteral(" before you can add the subcomponent ") + number,
                          Prompter::Icon::None, Prompter::Buttons::Ok);
        return;
    }
    if (check == AddCheck::Present) {
        showPresent(QStringLiteral("The sub component you are trying to add, allready exists. The "
                                   "existing component will now be highlighted in the component "
                                   "list."),
                    number);
        return;
    }
    if (check == AddCheck::Revive)
        ctx_.prompter.information(kRevivedMessage);
    view_.addComponentNode({mainNumber, number, name, parentNumber});
    // The parent is still selected: its whole branch opens, then the new node is selected.
    view_.expandSelected(TreeDepth::Subtree);
    view_.SelectComponentNode(number);
    // The detail panes are reloaded for the newly selected node.
    view_.LoadDetailPanes();
}

void ComponentCommands::EditComponent() {
    const std::optional<TData> node = view_.selectedComponent();
    if (!node)
        return;
    TfrmAddComponent dialog(ctx_.prompter, ctx_.owner);
    dialog.SetEditMode();
    dialog.setNumber(node->number());
    dialog.setName(node->name);
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return;
    // Only the name is stored. A main component is renamed by its number read as an integer, a sub
    // component by its sub number.
    const QString name = dialog.name();
    try {
        ComponentStore store(ctx_.db);
        if (node->isMain())
            store.renameMain(node->mainNumber.toLongLong(), name);
        else
            store.renameSub(node->subNumber, name);
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, kSaving, e);
        return;
    }
    // The tree node is renamed only after the store has succeeded.
    view_.renameSelectedNode(name);
}

bool ComponentCommands::DeleteComponent() {
    const std::optional<TData> node = view_.selectedComponent();
    if (!node)
        return false;
    // Any answer other than Yes returns false and deletes nothing.
    if (ctx_.prompter.ask(QStringLiteral("Question"), deleteComponentQuestion(*node),
                          Prompter::Icon::Question,
                          Prompter::Buttons::YesNoDefaultNo) != Prompter::Answer::Yes)
        return false;
    try {
        ComponentStore store(ctx_.db);
        if (node->isMain())
            store.deleteMainComponent(node->mainNumber);
        else
            store.deleteSubComponent(node->subNumber);
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Deleting the component"), e);
        // Returns true even though the delete failed, because the user was asked; the node stays
        // in the tree.
        return true;
    }
    view_.removeSelectedNode();
    return true;
}

void ComponentCommands::EditSpecification() {
    if (!view_.hasSelectedComponent()) {
        ctx_.prompter.information(
            QStringLiteral("Please select the component on the left side of the user interface to "
                           "add specification to."));
        return;
    }
    try {
        // The dialog is built inside the try block, so a DbError while it loads its data is
        // reported as a loading failure.
        TNySpeifikasjonsF dialog(ctx_, view_.GetSelectedComponentNumber(), ctx_.owner);
        // The specification pane is reloaded only on OK.
        if (ctx_.dialogs.run(dialog) == QDialog::Accepted)
            view_.LoadSpecification();
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the specification data"), e);
    }
}

bool ComponentCommands::DuplicateComponentTree() {
    const std::optional<TData> selected = view_.selectedComponent();
    if (!selected)
        return false;
    // The copy works on the main component of the selected node, so selecting a sub node still
    // copies its whole main tree.
    const QString source = selected->mainNumber.trimmed();
    TreeDuplicator duplicator(ctx_.db, ctx_.clock);
    std::vector<DuplicateItem> items;
    std::optional<qint64> suggestion;
    try {
        items = duplicator.sourceItems(source);
        suggestion = duplicator.suggestNumber(source);
    } catch (const DbError& e) {
        reportDbFailure(ctx_.prompter, QStringLiteral("Loading the component tree"), e);
        return false;
    }
    // With nothing to copy, an error box is shown and false is returned, because the dialog was
    // never shown.
    if (items.empty()) {
        ctx_.prompter.ask(QStringLiteral("Error"), kNoSubcomponentsMessage, Prompter::Icon::None,
                          Prompter::Buttons::Ok);
        return false;
    }

    TfrmDuplicateComponentTree dialog(ctx_, ctx_.owner);
    // The dialog gets the source items and the suggested new number, which may be empty.
    dialog.SetTree(std::move(items), suggestion);
    if (ctx_.dialogs.run(dialog) == QDialog::Accepted) {
        DuplicateResult copy;
        try {
            copy = duplicator.duplicate(source, dialog.number(), dialog.name(), dialog.items(),
                                        dialog.options());
        } catch (const DbError& e) {
            // The copy is one transaction: nothing of it was stored.
            reportDbFailure(ctx_.prompter, QStringLiteral("Duplicating the component tree"), e);
            // Returns true because the dialog was shown, even though the copy failed.
            return true;
        }
        // Any status other than Done adds nothing to the tree.
        if (copy.status == DuplicateStatus::Done) {
            const QString main = copy.mainNumber;
            view_.addComponentNode({main, QString(), dialog.name().trimmed(), main});
            // Parents come before their children in the copy, so each finds its parent's node.
            for (const DuplicateItem& sub : copy.created)
                view_.addComponentNode({main, sub.number, sub.name, sub.parentNumber});
            view_.SelectComponentNode(main);
        }
    }
    // The detail panes are reloaded whether the dialog was accepted or cancelled.
    view_.LoadDetailPanes();
    return true;
}

QStringList ComponentCommands::classificationPlaces() const {
    // A list given to SetClassificationPlaces takes precedence. Otherwise the places are worked
    // out on each call from the program's folder and the register's folder.
    if (!classificationPlaces_.isEmpty())
        return classificationPlaces_;
    return ClassificationFile::locations(QCoreApplication::applicationDirPath(),
                                         QFileInfo(ctx_.db.path()).absolutePath());
}

void ComponentCommands::ImportClassificationComponents() {
    TImportComponentFrm dialog(ctx_.prompter, classificationPlaces(), ctx_.owner);
    if (ctx_.dialogs.run(dialog) != QDialog::Accepted)
        return;
    const std::vector<ClassificationPick> picks = dialog.picks();
    // An accepted dialog with no picks stores nothing and leaves the tree as it is.
    if (picks.empty())
        return;
    try {
        importClassification(ctx_.db, picks);
    } catch (const DbError& e) {
        // One transaction: nothing of the import was stored.
        reportDbFailure(ctx_.prompter, QStringLiteral("Importing the components"), e);
        return;
    }
    // The whole tree is reloaded from the register, because the import hands no added nodes to the
    // view one by one.
    view_.LoadComponentTree();
}

} // namespace tidewell
