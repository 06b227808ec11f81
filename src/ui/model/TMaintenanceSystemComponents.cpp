// Adding, renaming and specifying components, and the spare part commands of the model.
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
#include "ui/common/FormHelpers.h"
#include "ui/common/Icons.h"
#include "ui/common/RowGrid.h"
#include "ui/components/TNySpeifikasjonsF.h"
#include "ui/components/TfrmAddComponent.h"
#include "ui/spares/TEdtSparePartFrm.h"
#include "ui/spares/TResDelMerInfo.h"

#include <QTreeWidget>

namespace tidewell {

const QString TMaintenanceSystem::kRevivedMessage =
    QStringLiteral("The component was previously deleted. The existing component will now be "
                   "recreated and highlighted in the "
                   "component list.");

QTreeWidgetItem* makeAddedComponentNode(const TData& d) {
    QTreeWidgetItem* item = makeComponentNode(d);
    item->setText(0, d.number() + QStringLiteral("  ") + d.name);
    return item;
}

bool TMaintenanceSystem::dbFailed(const QString& operation, const std::exception& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    prompter_.error(
        vendorFailureMessage(operation, db ? db->driverText() : QString::fromLocal8Bit(e.what())));
    return false;
}

void TMaintenanceSystem::AddMainComponent() {
    if (!settings_ || !settings_->HasRight(Right::EditComponents))
        return;
    TfrmAddComponent dialog(prompter_, owner_);
    dialog.setWindowTitle(QStringLiteral("Add main component"));
    if (dialogs_->run(dialog) != QDialog::Accepted)
        return;
    // "007" and "+7" are component 7: the caption, the rows and the lookup use the plain form.
    const QString number = ComponentNumber::normalizedMainNumber(dialog.number());
    ComponentStore::State state;
    try {
        state = ComponentStore(db_).GetMainComponentState(number.toLongLong());
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Saving the component"), e);
        return;
    }
    if (state == ComponentStore::State::Present) {
        prompter_.information(
            QStringLiteral("The component you are trying to add, allready exists. The existing "
                           "component will now be highlighted in the component list."));
        SelectComponentNode(number);
        if (QTreeWidgetItem* node = selectedNode())
            node->setExpanded(true);
        LoadDetailPanes();
        return;
    }
    if (state == ComponentStore::State::Deleted)
        prompter_.information(kRevivedMessage);
    InsertMainComponentNode(number, dialog.name().trimmed(),
                            state == ComponentStore::State::Deleted);
}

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
    placeMainNode(makeAddedComponentNode({number, QString(), name, number}), number);
    SelectComponentNode(number);
    return true;
}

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

void TMaintenanceSystem::AddSubComponent() {
    QTreeWidgetItem* parent = selectedNode();
    if (!settings_ || !settings_->HasRight(Right::EditComponents) || !parent)
        return;
    const QString parentSub = parent->data(0, kSubRole).toString();
    const QString mainNumber = parent->data(0, kMainRole).toString();
    const QString parentNumber = parentSub.isEmpty() ? mainNumber : parentSub;

    TfrmAddComponent dialog(prompter_, owner_);
    dialog.setWindowTitle(QStringLiteral("Add sub component"));
    dialog.setNumber(parentNumber + QLatin1Char('.'));
    if (dialogs_->run(dialog) != QDialog::Accepted)
        return;
    const QString number = dialog.number().trimmed();
    const QString dot = QStringLiteral(".");
    if (TMiscUtils::CountOccurrences(dot, number) !=
        TMiscUtils::CountOccurrences(dot, parentNumber) + 1) {
        prompter_.ask(QStringLiteral("Error"),
                      QStringLiteral("You have to be located on a parent level name ") +
                          TMiscUtils::ParentNumber(number) +
                          QStringLiteral(" before you can add the subcomponent ") + number,
                      Prompter::Icon::None, Prompter::Buttons::Ok);
        return;
    }
    ComponentStore::State state;
    try {
        state = ComponentStore(db_).GetSubComponentState(number);
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Saving the component"), e);
        return;
    }
    if (state == ComponentStore::State::Present) {
        prompter_.information(
            QStringLiteral("The sub component you are trying to add, allready exists. The existing "
                           "component will now be highlighted in the component list."));
        SelectComponentNode(number);
        if (QTreeWidgetItem* node = selectedNode())
            node->setExpanded(true);
        return;
    }
    if (state == ComponentStore::State::Deleted)
        prompter_.information(kRevivedMessage);
    if (!InsertSubComponentNode(mainNumber, number, state == ComponentStore::State::Deleted, parent,
                                parentNumber.trimmed(), dialog.name().trimmed()))
        return;
    std::function<void(QTreeWidgetItem*)> expand = [&](QTreeWidgetItem* item) {
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            expand(item->child(i));
    };
    expand(parent);
    SelectComponentNode(number);
    LoadDetailPanes();
}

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

void TMaintenanceSystem::EditComponent() {
    if (!settings_ || !settings_->HasRight(Right::EditComponents))
        return;
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return;
    const QString sub = node->data(0, kSubRole).toString();
    const QString main = node->data(0, kMainRole).toString();
    const QString number = sub.isEmpty() ? main : sub;
    TfrmAddComponent dialog(prompter_, owner_);
    dialog.SetEditMode();
    dialog.setNumber(number);
    dialog.setName(node->data(0, kNameRole).toString());
    if (dialogs_->run(dialog) != QDialog::Accepted)
        return;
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

void TMaintenanceSystem::EditSpecification() {
    if (!settings_ || !settings_->HasRight(Right::EditSpecification))
        return;
    if (!selectedNode()) {
        prompter_.information(
            QStringLiteral("Please select the component on the left side of the user interface to "
                           "add specification to."));
        return;
    }
    try {
        TNySpeifikasjonsF dialog(db_, prompter_, GetSelectedComponentNumber(), owner_);
        if (dialogs_->run(dialog) == QDialog::Accepted)
            LoadSpecification();
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the specification data"), e);
    }
}

void TMaintenanceSystem::AddSparePart() {
    if (!settings_ || !settings_->HasRight(Right::EditSpareParts))
        return;
    if (!selectedNode()) {
        prompter_.information(
            QStringLiteral("Please select the component on the left side of the user interface to "
                           "add spare parts to."));
        return;
    }
    try {
        TEdtSparePartFrm dialog(db_, prompter_, *dialogs_, GetSelectedComponentNumber(), 0, owner_);
        dialog.SetSupplierRight(settings_->HasRight(Right::EditSuppliers, false));
        if (dialogs_->run(dialog) != QDialog::Accepted)
            return;
        LoadSpareParts();
        w_.sparesGrid->selectId(dialog.savedId());
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the spare part data"), e);
    }
}

void TMaintenanceSystem::EditSparePart() {
    if (!settings_ || !settings_->HasRight(Right::EditSpareParts))
        return;
    if (!w_.sparesGrid->hasRows()) {
        prompter_.information(QStringLiteral("Please select a spare part to edit!"));
        return;
    }
    const qint64 id = w_.sparesGrid->currentId();
    try {
        TEdtSparePartFrm dialog(db_, prompter_, *dialogs_, GetSelectedComponentNumber(), id,
                                owner_);
        dialog.SetSupplierRight(settings_->HasRight(Right::EditSuppliers, false));
        if (dialogs_->run(dialog) != QDialog::Accepted)
            return;
        LoadSpareParts();
        w_.sparesGrid->selectId(id);
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the spare part data"), e);
    }
}

void TMaintenanceSystem::ShowSparePartInfo() {
    if (!w_.sparesGrid->hasRows()) {
        prompter_.information(
            QStringLiteral("Please select a spare part to display more info about!"));
        return;
    }
    try {
        TResDelMerInfo info(db_, *dialogs_, w_.sparesGrid->currentId(), owner_);
        dialogs_->run(info);
    } catch (const DbError& e) {
        dbFailed(QStringLiteral("Loading the spare part data"), e);
    }
}

} // namespace tidewell
