#pragma once

#include "reports/engine/Report.h"

#include <QDate>
#include <QString>

namespace tidewell {

class Database;

/// What the "Completed jobs filter" dialog holds, as typed.
struct CompletedJobsInput {
    QString mainFrom;
    QString mainTo;
    QDate fromDate;
    QDate toDate;
};

/// The checks of the dialog's "OK", in the order they are made.
enum class CompletedJobsCheck { Ok, OneComponentOnly, FromNotNumber, ToNotNumber };

/// The history rows completed in a date range, of main components in a range (from 0: all).
struct CompletedJobsCriteria {
    QDate fromDate;
    QDate toDate; ///< up to this date at midnight
    qint64 mainFrom = 0;
    qint64 mainTo = 0;
};

/// "Completed job (history)": every history row in a date range (sign-outs, events, log items
/// and deleted rows alike) grouped by component and job, landscape.
class TfrmCompletedJobsReport {
public:
    enum Format { Component, Job, HistoryRow };

    /// The dialog's dates when it opens: from 240 days ago to today.
    static CompletedJobsInput defaults(const QDate& today);
    static CompletedJobsCheck Check(const CompletedJobsInput& input);
    static QString Message(CompletedJobsCheck check);
    /// The criteria of checked input.
    static CompletedJobsCriteria Criteria(const CompletedJobsInput& input);
    static Report Build(Database& db, const CompletedJobsCriteria& criteria);
};

} // namespace tidewell
