/*
 * Lists the history of one job in a six-column grid, with a details area below it. The constructor
 * builds the window and calls load at once. load fills the grid from loadJobHistory, including
 * system log items only while the check box is ticked, and keeps each row's overdue info in
 * overdue_, in step with the grid rows. Ticking the box runs load again, and activating a grid row
 * calls showDetails, which shows that row's full first-column text and, for entries that are not
 * log items, its overdue info.
 */
#include "TfrmJobHistory.h"

#include "ui/common/DetailGrid.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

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
    // The overdue labels stay hidden until a row that is not a log item is shown.
    lblOverdueInfoHeader_->hide();
    lblOverdue_->hide();
    auto* gl = new QFormLayout(group);
    gl->addRow(QStringLiteral("What was done:"), WhatWasDoneHistoryDetailsMemo_);
    gl->addRow(lblOverdueInfoHeader_, lblOverdue_);
    QPushButton* close = namedButton(this, "btnClose", QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(cbShowLogItems_, &QCheckBox::clicked, this, &TfrmJobHistory::load);
    connect(grid_, &DetailGrid::rowActivated, this, &TfrmJobHistory::showDetails);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(cbShowLogItems_);
    layout->addWidget(grid_, 1);
    layout->addWidget(group);
    layout->addLayout(buttonRow({close}));
    resize(760, 520);
    // load runs last, after every widget it touches exists.
    load();
}

void TfrmJobHistory::load() {
    // A history that cannot be read is the opener's to report (or, on a later tick of the
    // check box, the application's guard's).
    const std::vector<JobHistoryRow> rows =
        loadJobHistory(db_, jobId_, cbShowLogItems_->isChecked());
    // The memo and overdue_ are cleared first, so info from the previous list never stays paired
    // with the new rows.
    WhatWasDoneHistoryDetailsMemo_->clear();
    overdue_.clear();
    // When PrepareRows refuses, the method returns with the memo empty and the overdue labels
    // hidden, so the details area shows nothing from the earlier list.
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
        // overdue_ grows in the same order as the grid rows, so overdue_[i] belongs to row i;
        // showDetails relies on this.
        overdue_.push_back(r.overdue);
    }
    grid_->fitColumns();
    // Selecting row 0 and showing its details right away makes the details area match the grid
    // without waiting for a row to be activated.
    grid_->selectRow(0);
    showDetails();
}

void TfrmJobHistory::showDetails() {
    // A row index that is negative or past overdue_ makes the method return and leaves the details
    // as they were.
    const int row = grid_->currentDataRow();
    if (row < 0 || row >= static_cast<int>(overdue_.size()))
        return;
    // The memo text is read back from column 0 of the grid, not from the history rows.
    const QString text = grid_->item(row, 0)->text();
    WhatWasDoneHistoryDetailsMemo_->setPlainText(text);
    // A scroll bar whenever the text is longer than the box, however it is made up.
    WhatWasDoneHistoryDetailsMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const TOverdueInfo& info = overdue_[static_cast<size_t>(row)];
    lblOverdueInfoHeader_->setText(overdueHeader(info));
    lblOverdue_->setText(overdueText(info));
    // The overdue texts are set for every row but shown only for entries that are not system log
    // items.
    lblOverdueInfoHeader_->setVisible(!info.logItem);
    lblOverdue_->setVisible(!info.logItem);
}

} // namespace tidewell
