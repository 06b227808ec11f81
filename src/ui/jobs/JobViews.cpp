/*
 * Builds two read-only job windows. TJobInfoFrm is built once with "-" placeholders, and
 * ShowJobInfo then fills them from one stored job, turning code-list ids into "name (description)"
 * through codeText. TfrmJobHistory reads the job's history in its constructor through load,
 * keeping grid rows and overdue_ in step by index, and reloads whenever the log-item check box is
 * clicked. Activating a grid row calls showDetails, which copies that row's first column into the
 * memo and shows the row's overdue info unless it is a log item.
 */
#include "JobViews.h"

#include "core/common/AppLocale.h"
#include "core/db/DbError.h"
#include "core/jobs/JobStore.h"
#include "core/spares/CodeListStore.h"
#include "ui/common/DetailGrid.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

namespace {
// Reads the whole code list and scans it for the id, so the result is the "name (description)" of
// the last entry with that id; for example an entry named "ENG" described "Engine" gives "ENG
// (Engine)". An absent id, an id not in the list, or a failed read all give the placeholder none.
QString codeText(Database& db, CodeList list, const std::optional<qint64>& id, const char* none) {
    QString text = QString::fromLatin1(none);
    if (!id)
        return text;
    try {
        for (const CodeEntry& e : CodeListStore(db, list).list()) {
            if (e.id == *id)
                text = e.name + QStringLiteral(" (") + e.description + QLatin1Char(')');
        }
    } catch (const DbError&) {
        // Deliberately quiet: this read-only window shows its placeholder for a name it cannot
        // look up, as it does for every other look-up.
    }
    return text;
}
} // namespace

TJobInfoFrm::TJobInfoFrm(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName(QStringLiteral("TJobInfoFrm"));
    setWindowTitle(QStringLiteral("Job info"));
    auto label = [this](const char* name) {
        // Each label starts as "-", so any field that ShowJobInfo does not reach keeps showing it.
        auto* l = new QLabel(QStringLiteral("-"), this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto memo = [this](const char* name) {
        auto* m = new QPlainTextEdit(QStringLiteral("-"), this);
        m->setObjectName(QLatin1String(name));
        m->setReadOnly(true);
        m->setMaximumHeight(70);
        return m;
    };
    lblJobType_ = label("lblJobType");
    lblExpireType_ = label("lblExpireType");
    lblDepartment_ = label("lblDepartment");
    memoJobName_ = memo("memoJobName");
    memoDescription_ = memo("memoDescription");
    lblRHInterval_ = label("lblRHInterval");
    lblExpireRH_ = label("lblExpireRH");
    lblIntervalDate_ = label("lblIntervalDate");
    lblExpireDate_ = label("lblExpireDate");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Jobtype:"), lblJobType_);
    form->addRow(QStringLiteral("Expire type:"), lblExpireType_);
    form->addRow(QStringLiteral("Department:"), lblDepartment_);
    form->addRow(QStringLiteral("Job name:"), memoJobName_);
    form->addRow(QStringLiteral("Description:"), memoDescription_);
    form->addRow(QStringLiteral("R hours interval:"), lblRHInterval_);
    form->addRow(QStringLiteral("Expired (R.Hours):"), lblExpireRH_);
    form->addRow(QStringLiteral("Interval (date):"), lblIntervalDate_);
    form->addRow(QStringLiteral("Expired (date):"), lblExpireDate_);
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok}));
    setMinimumWidth(420);
}

void TJobInfoFrm::ShowJobInfo(qint64 jobId) {
    const std::optional<JobRecord> j = JobStore(db_).load(jobId);
    // An unknown id returns before any widget is touched, leaving every field at "-".
    if (!j)
        return;
    lblJobType_->setText(codeText(db_, CodeList::JobTypes, j->jobTypeId, "(No job type selected)"));
    lblExpireType_->setText(j->isDateJob ? QStringLiteral("Date")
                                         : QStringLiteral("Running hours"));
    lblDepartment_->setText(
        codeText(db_, CodeList::Departments, j->departmentId, "(No department selected)"));
    memoJobName_->setPlainText(j->name);
    memoDescription_->setPlainText(j->description);
    // Only the fields of the job's own kind are filled; for a date job the running-hour labels
    // keep "-", and the other way round.
    if (j->isDateJob) {
        lblExpireDate_->setText(AppLocale::dateToText(j->dueDate));
        // The interval is shown with its unit, for example 6 and "Mnds" give "6 Mnds"; with no
        // interval stored the text is just a space and the unit.
        lblIntervalDate_->setText(
            (j->dateInterval ? QString::number(*j->dateInterval) : QString()) + QLatin1Char(' ') +
            j->unit);
    } else {
        lblRHInterval_->setText(j->hourInterval ? QString::number(*j->hourInterval) : QString());
        lblExpireRH_->setText(j->dueHours ? QString::number(*j->dueHours) : QString());
    }
}

// The constructor ends by calling load, so a failure to read the history comes out of the
// construction itself, to the code that opens the window.
TfrmJobHistory::TfrmJobHistory(Database& db, const QString& jobName, qint64 jobId, QWidget* parent)
    : QDialog(parent), db_(db), jobId_(jobId) {
    setObjectName(QStringLiteral("TfrmJobHistory"));
    setWindowTitle(QStringLiteral("Job analysis"));
    auto* name = new QLabel(jobName, this);
    name->setObjectName(QStringLiteral("lblJobName"));
    name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    cbShowLogItems_ = new QCheckBox(QStringLiteral("Show system log items"), this);
    cbShowLogItems_->setObjectName(QStringLiteral("cbShowLogItems"));
    grid_ = new DetailGrid({QStringLiteral("What was done"), QStringLiteral("Completed by"),
                            QStringLiteral("Expire date"), QStringLiteral("Date completed"),
                            QStringLiteral("Expire R.H."), QStringLiteral("R.H. completed")},
                           this);
    grid_->setObjectName(QStringLiteral("HistoryAdvStringGrid"));
    grid_->setMainColumn(0);
    auto* group = new QGroupBox(QStringLiteral("Additional info:"), this);
    WhatWasDoneHistoryDetailsMemo_ = new QPlainTextEdit(group);
    WhatWasDoneHistoryDetailsMemo_->setObjectName(QStringLiteral("WhatWasDoneHistoryDetailsMemo"));
    WhatWasDoneHistoryDetailsMemo_->setReadOnly(true);
    WhatWasDoneHistoryDetailsMemo_->setMaximumHeight(80);
    lblOverdueInfoHeader_ = new QLabel(group);
    lblOverdueInfoHeader_->setObjectName(QStringLiteral("lblOverdueInfoHeader"));
    lblOverdue_ = new QLabel(group);
    lblOverdue_->setObjectName(QStringLiteral("lblOverdue"));
    // The overdue labels stay hidden until showDetails has a row to describe.
    lblOverdueInfoHeader_->hide();
    lblOverdue_->hide();
    auto* gl = new QFormLayout(group);
    gl->addRow(QStringLiteral("What was done:"), WhatWasDoneHistoryDetailsMemo_);
    gl->addRow(lblOverdueInfoHeader_, lblOverdue_);
    QPushButton* close = namedButton(this, "btnClose", QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Each click reloads the whole history, with or without system log items as the box now says.
    connect(cbShowLogItems_, &QCheckBox::clicked, this, &TfrmJobHistory::load);
    connect(grid_, &DetailGrid::rowActivated, this, &TfrmJobHistory::showDetails);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(cbShowLogItems_);
    layout->addWidget(grid_, 1);
    layout->addWidget(group);
    layout->addLayout(buttonRow({close}));
    resize(760, 520);
    load();
}

void TfrmJobHistory::load() {
    // A history that cannot be read is the opener's to report (or, on a later tick of the
    // check box, the application's guard's).
    const std::vector<JobHistoryRow> rows =
        loadJobHistory(db_, jobId_, cbShowLogItems_->isChecked());
    // Clearing overdue_ before refilling keeps it the same length as the grid, which showDetails
    // relies on when it indexes it by grid row.
    WhatWasDoneHistoryDetailsMemo_->clear();
    overdue_.clear();
    // When PrepareRows refuses the row count, the grid is left as it set it and the overdue labels
    // are hidden, since there is no row to describe.
    if (!grid_->PrepareRows(static_cast<int>(rows.size()))) {
        lblOverdueInfoHeader_->hide();
        lblOverdue_->hide();
        return;
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const JobHistoryRow& r = rows[static_cast<size_t>(i)];
        grid_->setRow(i, r.id,
                      {r.whatWasDone, r.completedBy, r.expireDate, r.dateCompleted, r.expireHours,
                       r.hoursCompleted});
        grid_->MarkHistoryRow(i, r.logItem, r.deleted);
        // overdue_[i] belongs to grid row i because both are filled in this same loop.
        overdue_.push_back(r.overdue);
    }
    grid_->fitColumns();
    // The first row is selected and described straight away, so the detail box is filled after any
    // load that found rows.
    grid_->selectRow(0);
    showDetails();
}

void TfrmJobHistory::showDetails() {
    const int row = grid_->currentDataRow();
    // No current row (-1) or a row beyond the overdue list shows nothing new and leaves the
    // previous details in place.
    if (row < 0 || row >= static_cast<int>(overdue_.size()))
        return;
    const QString text = grid_->item(row, 0)->text();
    WhatWasDoneHistoryDetailsMemo_->setPlainText(text);
    // A scroll bar whenever the text is longer than the box, however it is made up.
    WhatWasDoneHistoryDetailsMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const TOverdueInfo& info = overdue_[static_cast<size_t>(row)];
    lblOverdueInfoHeader_->setText(overdueHeader(info));
    lblOverdue_->setText(overdueText(info));
    // The overdue header and text are shown only for rows that are not system log items.
    lblOverdueInfoHeader_->setVisible(!info.logItem);
    lblOverdue_->setVisible(!info.logItem);
}

} // namespace tidewell
