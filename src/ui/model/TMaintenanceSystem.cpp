// The detail panes below the tree and the running hours of the selected component.
#include "TMaintenanceSystem.h"
#include "ui/common/AppContext.h"

#include "core/common/Clock.h"
#include "core/db/DbError.h"
#include "core/model/DetailPanes.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "ui/common/RowGrid.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace tidewell {

TMaintenanceSystem::TMaintenanceSystem(AppContext& ctx, const MaintenanceWidgets& widgets,
                                       QObject* parent)
    : QObject(parent), db_(ctx.db), clock_(ctx.clock), w_(widgets),
      finder_(std::make_unique<TRunningHourFinder>(ctx.db)) {}

TMaintenanceSystem::~TMaintenanceSystem() = default;

// ---------------------------------------------------------------- running hours

std::optional<qint64> TMaintenanceSystem::GetRunningHours(const QString& number) {
    try {
        return finder_->GetRunningHours(number);
    } catch (const DbError&) {
        // Shown as no counter: the hours are read for display, and the command that stores
        // anything reports the database's failure.
        return std::nullopt;
    }
}

void TMaintenanceSystem::LoadCurrentRunningHours() {
    currentRunningHours_ = GetRunningHours(GetSelectedComponentNumber());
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
                                     currentRunningHours_.value_or(0));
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

} // namespace tidewell
