/*
 * Shows the expired jobs a search found, in a sortable list backed by a RowTableModel, with
 * buttons to sign out, postpone, show information about or analyse the selected job. The
 * constructor fills the list from the result it is given. After a sign-out or postponement that
 * succeeds, refresh runs the search callback again, refills the list and puts the cursor back near
 * the row it was on. updateButtons enables the four job buttons only while a row is selected.
 * selectedJob turns the first selected row into a job id. The rights passed in decide whether
 * sign-out and postponement are allowed.
 */
#include "TSoekResFrm.h"

#include "core/common/AppLocale.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/users/TMSysUserSettings.h"
#include "ui/common/ColumnFit.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/RowTableModel.h"

#include <QCollator>
#include <QGroupBox>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

namespace tidewell {

namespace {

/// Rows sort by the text of their first column, compared as the locale compares text.
bool collatedFirstColumn(const GridRow& a, const GridRow& b) {
    // The collator is static, so it is built on the first comparison with the locale current at
    // that moment, and it is reused for every later sort.
    static const QCollator collator(AppLocale::locale());
    return collator.compare(a.cells.value(0), b.cells.value(0)) < 0;
}

} // namespace

TSoekResFrm::TSoekResFrm(JobActions actions, std::vector<FoundJob> found,
                         std::function<std::vector<FoundJob>()> search, JobActionRights rights,
                         QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)), search_(std::move(search)), rights_(rights) {
    setObjectName(QStringLiteral("TSoekResFrm"));
    setWindowTitle(QStringLiteral("Searchresults"));
    auto* group = new QGroupBox(QStringLiteral("Expired jobs:"), this);
    JobsListView_ = new QTreeView(group);
    JobsListView_->setObjectName(QStringLiteral("JobsListView"));
    JobsListView_->setRootIsDecorated(false);
    JobsListView_->setUniformRowHeights(true);
    rows_ = new RowTableModel({QStringLiteral("Comp. nr."), QStringLiteral("Type"),
                               QStringLiteral("Job name"), QStringLiteral("Dep."),
                               QStringLiteral("Date expired"), QStringLiteral("R.H. Expired")},
                              JobsListView_);
    rows_->setNoRowWhenEmpty();
    rows_->setOrder(collatedFirstColumn);
    JobsListView_->setModel(rows_);
    // This limits how many rows the header measures when it sizes columns to their contents, so a
    // long result is not measured row by row.
    JobsListView_->header()->setResizeContentsPrecision(RowTableModel::kMeasuredRows);
    JobsListView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    JobsListView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    JobsListView_->setSortingEnabled(true);
    // The list opens sorted by component number in ascending order.
    JobsListView_->sortByColumn(0, Qt::AscendingOrder);
    (new QVBoxLayout(group))->addWidget(JobsListView_);
    QPushButton* sign = namedButton(this, "btnSignOut", QStringLiteral("Sign out job.."));
    QPushButton* postpone = namedButton(this, "btnPostpone", QStringLiteral("Postpone job.."));
    QPushButton* info = namedButton(this, "btnMoreInfo", QStringLiteral("More job info.."));
    QPushButton* analysis = namedButton(this, "btnJobAnalysis", QStringLiteral("Job analysis.."));
    QPushButton* close = namedButton(this, "btnClose", QStringLiteral("Close window"));
    // Close is left out of this list, so updateButtons never disables it.
    jobButtons_ = {sign, postpone, info, analysis};
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(JobsListView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSoekResFrm::updateButtons);
    connect(sign, &QPushButton::clicked, this, [this] {
        // Rights are checked when the button is clicked, not when it is enabled: a user without
        // the right can still press it and gets the refusal message instead.
        if (!rights_.signOut) {
            actions_.prompter.information(TMSysUserSettings::kRefusalMessage);
            return;
        }
        // Only a successful action triggers a new search, because sign-out and postponement change
        // which jobs count as expired.
        if (actions_.signOut(selectedJob()))
            refresh();
        JobsListView_->setFocus();
    });
    connect(postpone, &QPushButton::clicked, this, [this] {
        if (!rights_.postpone) {
            actions_.prompter.information(TMSysUserSettings::kRefusalMessage);
            return;
        }
        if (actions_.postpone(selectedJob()))
            refresh();
        JobsListView_->setFocus();
    });
    // Information and analysis are not gated by rights_.
    connect(info, &QPushButton::clicked, this, [this] { actions_.showInfo(selectedJob()); });
    connect(analysis, &QPushButton::clicked, this, [this] {
        // The name comes from column 2 (job name) of the current index's row, while the id comes
        // from the selection.
        actions_.showAnalysis(selectedJob(),
                              JobsListView_->currentIndex().siblingAtColumn(2).data().toString());
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttonRow({sign, postpone, info, analysis, close}));
    resize(680, 440);
    // This runs last because fill calls updateButtons, which needs jobButtons_ and the model to be
    // set up already.
    fill(std::move(found));
}

void TSoekResFrm::fill(std::vector<FoundJob> jobs) {
    std::vector<GridRow> rows;
    rows.reserve(jobs.size());
    for (const FoundJob& j : jobs) {
        // Only date-based jobs show a due date; the running-hours column is filled for every job.
        // For example, an hours-only job due at 1200 shows a blank date and "1200".
        GridRow r{j.id,
                  {j.component, j.type, j.name, j.department,
                   j.dateJob ? AppLocale::dateToText(j.dueDate) : QString(),
                   QString::number(j.dueHours)}};
        // The running-hour entry travels in the row's key, next to the job id.
        r.key = j.runningHourEntry;
        rows.push_back(std::move(r));
    }
    rows_->reset(std::move(rows));
    fitColumns(JobsListView_, 2); // the job name takes the room left; dates show in full
    // The buttons are updated to match whatever selection remains after the model reset.
    updateButtons();
}

void TSoekResFrm::refresh() {
    const QModelIndex current = JobsListView_->currentIndex();
    // The row position is remembered before the refill. With no current row, the cursor goes back
    // to the top.
    const int position = current.isValid() ? current.row() : 0;
    std::vector<FoundJob> jobs;
    try {
        jobs = search_();
    } catch (const DbError& e) {
        actions_.prompter.error(
            vendorFailureMessage(QStringLiteral("Searching for expired jobs"), e.driverText()));
    }
    fill(std::move(jobs));
    const int count = rows_->dataRows();
    if (count > 0)
        JobsListView_->setCurrentIndex(rows_->index(std::min(position, count - 1), 0));
    updateButtons();
}

void TSoekResFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // When the dialog first appears, the first job becomes current if none is already, so the
    // keyboard works on the list straight away.
    if (rows_->dataRows() > 0 && !JobsListView_->currentIndex().isValid()) {
        JobsListView_->setCurrentIndex(rows_->index(0, 0));
        JobsListView_->setFocus();
    }
}

void TSoekResFrm::updateButtons() {
    const bool selected = JobsListView_->selectionModel()->hasSelection();
    for (QPushButton* b : jobButtons_)
        b->setEnabled(selected);
}

qint64 TSoekResFrm::selectedJob() const {
    const QModelIndexList s = JobsListView_->selectionModel()->selectedRows();
    // Returns 0 when nothing is selected. Otherwise it returns the model row's id for the first
    // selected row.
    return s.isEmpty() ? 0 : rows_->row(s.first().row()).id;
}

} // namespace tidewell
