#include "TMaintenanceSystem.h"
#include "ui/common/AppContext.h"

#include "core/common/Clock.h"
#include "core/common/ComponentNumber.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/components/ComponentStore.h"
#include "core/db/DbError.h"
#include "core/model/ComponentTree.h"
#include "core/model/DetailPanes.h"
#include "core/model/Scheduling.h"
#include "core/model/TLogHelper.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/Icons.h"
#include "ui/common/RowGrid.h"
#include "ui/model/TreeRoles.h"

#include <QBrush>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace tidewell {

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

namespace {
QTreeWidgetItem* makeNode(const TData& d) {
    return makeComponentNode(d);
}

void addChildren(QTreeWidgetItem* parent, const std::vector<ComponentNode>& children) {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(children.size()));
    for (const ComponentNode& child : children) {
        QTreeWidgetItem* item = makeNode(child.data);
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

QTreeWidgetItem* findNode(QTreeWidgetItem* item, const QString& number) {
    const QString sub = item->data(0, kSubRole).toString();
    const QString own = sub.isEmpty() ? item->data(0, kMainRole).toString() : sub;
    if (own == number)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem* found = findNode(item->child(i), number))
            return found;
    }
    return nullptr;
}

} // namespace

const QString TMaintenanceSystem::kDeleteComponentQuestion = QStringLiteral(
    "Are you sure you want to delete this component and loose all data related to the component "
    "such as jobs and other data?");

TMaintenanceSystem::TMaintenanceSystem(AppContext& ctx, const MaintenanceWidgets& widgets,
                                       QObject* parent)
    : QObject(parent), ctx_(ctx), db_(ctx.db), prompter_(ctx.prompter), clock_(ctx.clock),
      w_(widgets), finder_(std::make_unique<TRunningHourFinder>(ctx.db)),
      log_(std::make_unique<TLogHelper>(ctx.db, ctx.prompter, ctx.clock)) {}

TMaintenanceSystem::~TMaintenanceSystem() = default;

// ---------------------------------------------------------------- component tree

void TMaintenanceSystem::LoadComponentTree() {
    QTreeWidget* tree = w_.tree;
    tree->clear();
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Building tree..")}));
    tree->repaint();

    std::vector<ComponentNode> roots;
    try {
        roots = loadComponentTree(db_);
    } catch (const DbError&) {
        // A tree that cannot be read stays empty; the next action reports the database error.
    }
    tree->setUpdatesEnabled(false);
    tree->clear();
    QList<QTreeWidgetItem*> items;
    for (const ComponentNode& root : roots) {
        QTreeWidgetItem* item = makeNode(root.data);
        addChildren(item, root.children);
        items << item;
    }
    tree->addTopLevelItems(items);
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
    if (!node)
        return {};
    // The node's own number, never its caption: a sub number may hold a blank ("101.01 B").
    const QString sub = node->data(0, kSubRole).toString();
    return sub.isEmpty() ? node->data(0, kMainRole).toString() : sub;
}

QString TMaintenanceSystem::GetSelectedMainNumber() const {
    const std::optional<qint64> main = ComponentNumber::mainNumber(GetSelectedComponentNumber());
    return main ? QString::number(*main) : QString();
}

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

bool TMaintenanceSystem::DeleteSelectedComponent() {
    if (!ctx_.hasRight(Right::EditComponents))
        return false;
    QTreeWidgetItem* node = selectedNode();
    if (!node)
        return false;
    if (!prompter_.question(kDeleteComponentQuestion))
        return false;
    const QString sub = node->data(0, kSubRole).toString();
    if (!sub.isEmpty())
        DeleteSubComponent(sub);
    else
        DeleteMainComponent(node->data(0, kMainRole).toString());
    return true;
}

void TMaintenanceSystem::DeleteMainComponent(const QString& mainNumber) {
    try {
        ComponentStore(db_).deleteMainComponent(mainNumber);
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Deleting the component"), e.driverText()));
        return;
    }
    delete selectedNode();
}

void TMaintenanceSystem::DeleteSubComponent(const QString& number) {
    try {
        ComponentStore(db_).deleteSubComponent(number);
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Deleting the component"), e.driverText()));
        return;
    }
    delete selectedNode();
}

// ---------------------------------------------------------------- running hours

QString TMaintenanceSystem::GetRunningHours(const QString& number) {
    try {
        return finder_->GetRunningHours(number);
    } catch (const DbError&) {
        return {};
    }
}

void TMaintenanceSystem::LoadCurrentRunningHours() {
    const QString hours = GetRunningHours(GetSelectedComponentNumber());
    currentRunningHours_ = hours.trimmed().isEmpty() ? QStringLiteral("0") : hours;
}

bool TMaintenanceSystem::HasReachedRunningHours(const QString& dueHours) const {
    return tidewell::HasReachedRunningHours(currentRunningHours_, dueHours);
}

// ---------------------------------------------------------------- detail panes

void TMaintenanceSystem::ShowSelectedComponent() {
    LoadCurrentRunningHours();
    LoadDetailPanes();
    struct Pane {
        RowGrid* grid;
        QWidget* panel;
        void (TMaintenanceSystem::*show)();
    };
    for (const Pane& p :
         {Pane{w_.jobsGrid, w_.jobDetailsPanel, &TMaintenanceSystem::ShowJobDetails},
          Pane{w_.sparesGrid, w_.spareDetailsPanel, &TMaintenanceSystem::ShowSparePartDetails},
          Pane{w_.historyGrid, w_.historyDetailsPanel, &TMaintenanceSystem::ShowHistoryDetails}}) {
        if (p.grid->hasRows())
            (this->*p.show)();
        else
            p.panel->hide();
    }
}

void TMaintenanceSystem::LoadDetailPanes() {
    LoadSpecification();
    LoadJobs();
    LoadHistory();
    LoadSpareParts();
}

void TMaintenanceSystem::LoadSpecification() {
    for (QLabel* l : {w_.serialLabel, w_.makeLabel, w_.criticalLabel, w_.miscLabel})
        l->clear();
    try {
        const SpecificationView v = DetailPanes(db_).specification(GetSelectedComponentNumber());
        w_.serialLabel->setText(v.serialNumber);
        w_.makeLabel->setText(v.make);
        w_.criticalLabel->setText(v.criticalForSafety);
        w_.miscLabel->setText(v.miscInfo);
    } catch (const DbError&) {
        // Deliberately quiet: the panes are read at every selection change, and a message box
        // each time would lock the user out of the tree. The pane stays empty; the command run
        // next on the register reports the database's failure.
    }
}

void TMaintenanceSystem::LoadJobs() {
    std::vector<JobRowView> rows;
    try {
        rows = DetailPanes(db_).jobs(GetSelectedComponentNumber(), clock_.today(),
                                     TMiscUtils::ToIntOrZero(currentRunningHours_));
    } catch (const DbError&) {
        // Deliberately quiet, as the specification pane above: the grid stays empty.
    }
    w_.jobsGrid->showRows(pagesOf(std::move(rows), [](const JobRowView& r) {
        GridRow g{r.id, {r.jobType, r.name, QString(), r.expireDate, r.expireHours, r.interval}};
        g.image = static_cast<int>(r.state);
        return g;
    }));
}

void TMaintenanceSystem::LoadHistory() {
    // A component's history can be long: its ids are read now, its rows as the grid shows them.
    std::shared_ptr<IdPages<HistoryRowView>> pages;
    try {
        pages = std::make_shared<IdPages<HistoryRowView>>(
            DetailPanes(db_).historyPages(GetSelectedComponentNumber()));
    } catch (const DbError&) {
        // Deliberately quiet, as the specification pane above: the grid stays empty.
        w_.historyGrid->showRows(std::vector<GridRow>{});
        return;
    }
    const auto row = [](const HistoryRowView& r) {
        GridRow g{r.id,
                  {r.whatWasDone, r.completedBy, r.dateCompleted, r.hoursCompleted, r.jobType,
                   r.jobName}};
        g.key = r.jobId;
        g.style = r.grey ? RowStyle::Grey : r.deleted ? RowStyle::Struck : RowStyle::Plain;
        return g;
    };
    // A page the register fails to give ends the list, as a failed load empties the pane.
    w_.historyGrid->showRows(endingAtFailure(pagesOf(pages, row), nullptr));
}

void TMaintenanceSystem::LoadSpareParts() {
    std::vector<SpareRowView> rows;
    try {
        rows = DetailPanes(db_).spareParts(GetSelectedComponentNumber());
    } catch (const DbError&) {
        // Deliberately quiet, as the specification pane above: the grid stays empty.
    }
    w_.sparesGrid->showRows(pagesOf(std::move(rows), [](const SpareRowView& r) {
        return GridRow{r.id, {r.name, r.serialNumber, r.category, r.make, r.criticalForSafety}};
    }));
}

void TMaintenanceSystem::setDetails(QWidget* panel, QLabel* label, QPlainTextEdit* memo,
                                    const QString& title, const QString& text) {
    label->setText(title);
    memo->setPlainText(text);
    memo->moveCursor(QTextCursor::Start);
    // A scroll bar whenever the text is longer than the box, wrapped lines included.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    panel->show();
}

void TMaintenanceSystem::ShowJobDetails() {
    if (!w_.jobsGrid->hasRows()) {
        w_.jobDetailsPanel->hide();
        return;
    }
    try {
        const DetailsView v = DetailPanes(db_).jobDetails(w_.jobsGrid->currentId());
        setDetails(w_.jobDetailsPanel, w_.jobNameLabel, w_.jobDescriptionMemo, v.label, v.text);
    } catch (const DbError&) {
        w_.jobDetailsPanel->hide();
    }
}

void TMaintenanceSystem::ShowSparePartDetails() {
    if (!w_.sparesGrid->hasRows())
        return;
    try {
        const DetailsView v = DetailPanes(db_).sparePartDetails(w_.sparesGrid->currentId());
        setDetails(w_.spareDetailsPanel, w_.spareSupplierLabel, w_.spareMiscMemo, v.label, v.text);
    } catch (const DbError&) {
        w_.spareDetailsPanel->hide();
    }
}

void TMaintenanceSystem::ShowHistoryDetails() {
    if (!w_.historyGrid->hasRows())
        return;
    try {
        const DetailsView v = DetailPanes(db_).historyDetails(w_.historyGrid->currentId());
        setDetails(w_.historyDetailsPanel, w_.historyJobNameLabel, w_.historyWhatWasDoneMemo,
                   v.label, v.text);
    } catch (const DbError&) {
        w_.historyDetailsPanel->hide();
    }
}

void TMaintenanceSystem::HideDetails(DetailPanel panel) {
    switch (panel) {
    case DetailPanel::Job:
        w_.jobDetailsPanel->hide();
        break;
    case DetailPanel::SparePart:
        w_.spareDetailsPanel->hide();
        break;
    case DetailPanel::History:
        w_.historyDetailsPanel->hide();
        break;
    }
}

void TMaintenanceSystem::GoToSearchHit(const QString& number, const QString& id, SearchKind kind) {
    const QString before = GetSelectedComponentNumber();
    if (!SelectComponentNode(number.trimmed()))
        return;
    if (GetSelectedComponentNumber() == before)
        ShowSelectedComponent(); // the same node: no selection change reloads the panes
    const qint64 rowId = id.trimmed().toLongLong();
    switch (kind) {
    case SearchKind::Specifications:
        w_.pager->setCurrentIndex(0);
        break;
    case SearchKind::Jobs:
        w_.pager->setCurrentIndex(1);
        w_.jobsGrid->selectId(rowId);
        break;
    case SearchKind::SpareParts:
        w_.pager->setCurrentIndex(2);
        w_.sparesGrid->selectId(rowId);
        break;
    case SearchKind::History:
        w_.pager->setCurrentIndex(3);
        w_.historyGrid->selectId(rowId);
        break;
    case SearchKind::Components:
    case SearchKind::Suppliers:
        break;
    }
}

void TMaintenanceSystem::AddLogItem(const QString& text, const QString& componentNumber,
                                    const QString& jobId, const QString& mainNumber,
                                    const QString& initials) {
    log_->WriteLogItem(
        {componentNumber, text, initials, QString(), mainNumber, QString(), jobId, clock_.today()});
}

} // namespace tidewell
