/*
 * Task-list dialog with four tabbed grids. Pages 0 to 2 hold pending jobs (expired, due in 30
 * days, due in 31 to 60 days); page 3 holds work completed in the last 30 days. A bold count label
 * sits beside each page. refreshPages loads one TaskList with the current filter and the clock's
 * time, then sets the counts and fills every grid. Right-clicking a grid selects the row under the
 * cursor and opens either the pending or the completed menu. The pending commands find their job
 * through pendingGrid; the completed commands always read grid 3. filterClick checks the
 * main-component range before it stores the filter and reloads.
 */
#include "TfrmTaskList.h"
#include "ui/common/AppContext.h"

#include "JobFilterGroup.h"
#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/RowGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tidewell {

namespace {
// The label starts as "-" and holds that until refreshPages writes the real count.
QLabel* count(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

// Date jobs show their due date with "-" for hours; hours-only jobs show "-" for the date and
// their due hours. So a job due at 500 hours shows "-" and "500".
void fillPending(RowGrid* g, std::vector<FoundJob> jobs) {
    g->showRows(pagesOf(std::move(jobs), [](const FoundJob& j) {
        return GridRow{j.id,
                       {j.component, j.type, j.name, j.department,
                        j.dateJob ? AppLocale::dateToText(j.dueDate) : QStringLiteral("-"),
                        j.dateJob ? QStringLiteral("-") : QString::number(j.dueHours)}};
    }));
}
} // namespace

TfrmTaskList::TfrmTaskList(JobActions actions, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("TfrmTaskList"));
    setWindowTitle(QStringLiteral("Task list"));
    auto* summary = new QGroupBox(QStringLiteral("Summary:"), this);
    lblTotalExpired_ = count(summary, "lblTotalExpired");
    lblTotalDueNext30Days_ = count(summary, "lblTotalDueNext30Days");
    lblDueNext31To60Days_ = count(summary, "lblDueNext31To60Days");
    lblCompletedLast30Days_ = count(summary, "lblCompletedLast30Days");
    auto* sf = new QFormLayout(summary);
    sf->addRow(QStringLiteral("Total expired:"), lblTotalExpired_);
    sf->addRow(QStringLiteral("Total due next 30 days:"), lblTotalDueNext30Days_);
    sf->addRow(QStringLiteral("Total due next 31 - 60 days:"), lblDueNext31To60Days_);
    sf->addRow(QStringLiteral("Completed last 30 days:"), lblCompletedLast30Days_);

    filterGroup_ =
        new JobFilterGroup(QStringLiteral("Filter:"), JobFilterGroup::Order::RangeFirst, this);
    // The filter choices are read from the database once, when the dialog is built.
    filterGroup_->fillChoices(actions_.db);
    QPushButton* filterBtn = namedButton(filterGroup_, "btnFilter", QStringLiteral("Filter.."));
    filterGroup_->form()->addRow(QString(), filterBtn);

    pcJobList_ = new QTabWidget(this);
    pcJobList_->setObjectName(QStringLiteral("pcJobList"));
    const QStringList pending = {QStringLiteral("Component no"), QStringLiteral("Type"),
                                 QStringLiteral("Job name"),     QStringLiteral("Department"),
                                 QStringLiteral("Expire date"),  QStringLiteral("Expire r. hours")};
    const QStringList done = {QStringLiteral("Component no"),  QStringLiteral("Type"),
                              QStringLiteral("Job name"),      QStringLiteral("Department"),
                              QStringLiteral("What was done"), QStringLiteral("Date completed")};
    // These three arrays run in parallel, indexed by page. Their order must match grids_, because
    // the code elsewhere treats indices 0 to 2 as pending and 3 as completed.
    const char* gridNames[] = {"ExpiredJobsGrid", "DueNext30DaysGrid", "Due31To60DaysGrid",
                               "CompletedLast30DaysJobsGrid"};
    const char* pageNames[] = {"tabExired", "tabDue30Days", "tabExpired31To30Days", "tabCompleted"};
    const char* titles[] = {"Expired", "Due next 30 days", "Due next 31-60 days",
                            "Completed last 30 days"};
    pendingMenu_ = new QMenu(this);
    pendingMenu_->addAction(QStringLiteral("More job info.."), this, &TfrmTaskList::moreJobInfo);
    pendingMenu_->addSeparator();
    pendingMenu_->addAction(QStringLiteral("Sign out job.."), this, &TfrmTaskList::signOutJob);
    pendingMenu_->addAction(QStringLiteral("Postpone job.."), this, &TfrmTaskList::postponeJob);
    pendingMenu_->addSeparator();
    pendingMenu_->addAction(QStringLiteral("Job analyze.."), this, &TfrmTaskList::jobAnalyze);
    completedMenu_ = new QMenu(this);
    completedMenu_->addAction(QStringLiteral("More info.."), this, &TfrmTaskList::moreInfo);
    completedMenu_->addAction(QStringLiteral("Job analyze.."), this,
                              &TfrmTaskList::completedAnalyze);
    // Page 3 gets the completed columns, with "What was done" as its main column; the other pages
    // use the pending columns with the job name as main.
    for (int p = 0; p < 4; ++p) {
        grids_[p] = new RowGrid(p == 3 ? done : pending);
        grids_[p]->setObjectName(QLatin1String(gridNames[p]));
        grids_[p]->setMainColumn(p == 3 ? 4 : 2); // what was done, or the job name
        // With a custom policy, a right-click emits customContextMenuRequested and the lambda
        // below handles it.
        grids_[p]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            grids_[p], &QWidget::customContextMenuRequested, this, [this, p](const QPoint& pos) {
                RowGrid* g = grids_[p];
                // The position is in viewport coordinates, so rowAt can use its y directly. A
                // click below the last row gives -1 and leaves the selection as it was.
                const int row = g->rowAt(pos.y());
                if (row >= 0 && g->hasRows())
                    g->selectRow(row);
                (p == 3 ? completedMenu_ : pendingMenu_)->popup(g->viewport()->mapToGlobal(pos));
            });
        // The page is created without a parent; addTab gives it to the tab widget, which then owns
        // it.
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(pageNames[p]));
        (new QVBoxLayout(page))->addWidget(grids_[p]);
        pcJobList_->addTab(page, QString::fromLatin1(titles[p]));
    }
    connect(filterBtn, &QPushButton::clicked, this, &TfrmTaskList::filterClick);
    QPushButton* close = namedButton(this, "btnClose", QStringLiteral("Close window"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(summary);
    top->addWidget(filterGroup_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pcJobList_, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Right click job for more options."), this));
    foot->addStretch();
    foot->addWidget(close);
    layout->addLayout(foot);
    resize(860, 560);
    // This runs last because it fills the grids and labels created above.
    refreshPages();
}

void TfrmTaskList::refreshPages() {
    TaskList list;
    try {
        // On a database error the message is shown and list stays default-constructed, so the
        // counts and grids come from that default.
        list = loadTaskList(actions_.db, filter_, actions_.clock.now());
    } catch (const DbError& e) {
        actions_.prompter.error(
            vendorFailureMessage(QStringLiteral("Loading the task list"), e.driverText()));
    }
    // The counts are read before the vectors are moved into the grids below, which would leave
    // them moved-from.
    lblTotalExpired_->setText(QString::number(list.expired.size()));
    lblTotalDueNext30Days_->setText(QString::number(list.due30.size()));
    lblDueNext31To60Days_->setText(QString::number(list.due31to60.size()));
    lblCompletedLast30Days_->setText(QString::number(list.completed30.size()));
    // The pages turn the jobs into rows as they are shown.
    fillPending(grids_[0], std::move(list.expired));
    fillPending(grids_[1], std::move(list.due30));
    fillPending(grids_[2], std::move(list.due31to60));
    // A completed row's id is its history id, used by moreInfo. Its key carries the job id, used
    // by completedAnalyze.
    grids_[3]->showRows(pagesOf(std::move(list.completed30), [](const CompletedItem& c) {
        GridRow r{c.historyId,
                  {c.component, c.type, c.name, c.department, c.whatWasDone,
                   AppLocale::dateToText(c.dateCompleted)}};
        r.key = c.jobId;
        return r;
    }));
}

// Returns null on the completed page or on an empty grid, and then leaves jobId and name
// untouched. Otherwise it fills them with the current row's id and job name (column 2).
RowGrid* TfrmTaskList::pendingGrid(qint64& jobId, QString& name) const {
    const int page = pcJobList_->currentIndex();
    RowGrid* g = page >= 0 && page < 3 ? grids_[page] : nullptr;
    if (!g || !g->hasRows())
        return nullptr;
    jobId = g->currentId();
    name = g->text(g->currentDataRow(), 2);
    return g;
}

void TfrmTaskList::moreJobInfo() {
    qint64 id = 0;
    QString name;
    if (!pendingGrid(id, name)) {
        actions_.prompter.information(
            QStringLiteral("Please select a job to get more information about!"));
        return;
    }
    actions_.showInfo(id);
}

void TfrmTaskList::signOutJob() {
    // If the right is missing, nothing is shown here, and the check comes before any selection is
    // looked for.
    if (!actions_.ctx.hasRight(Right::SignOutJob))
        return;
    qint64 id = 0;
    QString name;
    if (!pendingGrid(id, name)) {
        actions_.prompter.information(QStringLiteral("Please select a job to sign out!"));
        return;
    }
    // Every page is reloaded, because a sign-out moves the job between pages and changes the
    // counts.
    if (actions_.signOut(id))
        refreshPages();
}

void TfrmTaskList::postponeJob() {
    // Asked silently, and refused here once, with or without a selection.
    if (!actions_.ctx.hasRight(Right::PostponeJob, AppContext::Refusal::Silent)) {
        actions_.prompter.information(TMSysUserSettings::kRefusalMessage);
        return;
    }
    qint64 id = 0;
    QString name;
    if (!pendingGrid(id, name)) {
        actions_.prompter.information(
            QStringLiteral("Please select a job to get more information about!"));
        return;
    }
    if (actions_.postpone(id))
        refreshPages();
}

void TfrmTaskList::jobAnalyze() {
    qint64 id = 0;
    QString name;
    if (!pendingGrid(id, name)) {
        actions_.prompter.information(
            QStringLiteral("Please select a job to get more information about!"));
        return;
    }
    // Analysis receives the job name along with the id.
    actions_.showAnalysis(id, name);
}

void TfrmTaskList::moreInfo() {
    // This always reads the completed grid, whichever tab is active.
    RowGrid* g = grids_[3];
    if (!g->hasRows()) {
        actions_.prompter.information(
            QStringLiteral("Please select a history item that you want more information about!"));
        return;
    }
    // The row id is the history id, so the history entry is opened rather than the job.
    actions_.showHistoryItem(g->currentId());
    g->setFocus();
}

void TfrmTaskList::completedAnalyze() {
    RowGrid* g = grids_[3];
    if (!g->hasRows()) {
        actions_.prompter.information(QStringLiteral("Please select a job to analyze!"));
        return;
    }
    // The job id is read back from the row key set in refreshPages, so analysis covers the job and
    // not the history entry.
    actions_.showAnalysis(g->currentGridRow().key.toLongLong(), g->text(g->currentDataRow(), 2));
}

void TfrmTaskList::filterClick() {
    QLineEdit* fromField = filterGroup_->mainFrom();
    QLineEdit* toField = filterGroup_->mainTo();
    const QString from = fromField->text().trimmed();
    const QString to = toField->text().trimmed();
    // Either both fields are filled or neither is. For example, from "100" with to blank is
    // refused, and the focus goes to "from".
    if (from.isEmpty() != to.isEmpty()) {
        actions_.prompter.information(QStringLiteral(
            "When filling out main components, you have to fill out both to and from component."));
        fromField->setFocus();
        return;
    }
    // ok starts true so that an empty range skips the number checks. The parsed values are only
    // used to validate the text, and the order of from and to is not compared.
    bool ok = true;
    if (!from.isEmpty()) {
        from.toLongLong(&ok);
        if (!ok) {
            actions_.prompter.information(
                QStringLiteral("The main component from is not a valid number."));
            fromField->setFocus();
            return;
        }
        to.toLongLong(&ok);
        if (!ok) {
            actions_.prompter.information(
                QStringLiteral("The main component to is not a valid number."));
            toField->setFocus();
            return;
        }
    }
    // The filter is taken from the group only after validation succeeds, so a refused filter keeps
    // both the old filter_ and the pages shown.
    filter_ = filterGroup_->filter();
    refreshPages();
}

} // namespace tidewell
