#pragma once

#include "Scheduling.h"
#include "core/common/IdPages.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tidewell {

class Database;

/// What the Specifications tab shows; all empty when the component has no specification.
struct SpecificationView {
    QString serialNumber;
    QString make;
    QString criticalForSafety; ///< "Yes" / "No"
    QString miscInfo;
};

/// One row of the Jobs grid.
struct JobRowView {
    qint64 id = 0;
    QString jobType;
    QString name;
    DueState state = DueState::NotDue;
    QString expireDate;  ///< "-" for a running-hour job
    QString expireHours; ///< "-" for a date job
    QString interval;    ///< "6 mnds" or "500"
};

/// One row of the History grid.
struct HistoryRowView {
    qint64 id = 0;
    qint64 jobId = 0;
    QString whatWasDone;
    QString completedBy;
    QString dateCompleted;
    QString hoursCompleted;
    QString jobType;
    QString jobName;
    bool grey = false;    ///< a log item or an unscheduled event
    bool deleted = false; ///< struck out unless grey
};

/// One row of the Spare parts grid.
struct SpareRowView {
    qint64 id = 0;
    QString name;
    QString serialNumber;
    QString category;
    QString make;
    QString criticalForSafety;
};

/// The title and text of a details panel.
struct DetailsView {
    QString label;
    QString text;
};

/// Reads the four detail panes of one component: only the rows stored under its own number.
class DetailPanes {
public:
    explicit DetailPanes(Database& db) : db_(db) {}

    SpecificationView specification(const QString& number);
    /// Jobs in id order, each with its state as of today and the component's running hours.
    std::vector<JobRowView> jobs(const QString& number, const QDate& today, qint64 currentHours);
    /// History newest first (by date, then id), deleted rows included.
    std::vector<HistoryRowView> history(const QString& number);
    /// The ids of the component's history, in the order history() gives its rows.
    std::vector<qint64> historyIds(const QString& number);
    /// The history rows of the given ids, in no particular order; ids without a row are left out.
    std::vector<HistoryRowView> historyRows(const std::vector<qint64>& ids);
    /// The component's history in history()'s order, read a page at a time.
    IdPages<HistoryRowView> historyPages(const QString& number);
    std::vector<SpareRowView> spareParts(const QString& number);

    DetailsView jobDetails(qint64 jobId);
    DetailsView sparePartDetails(qint64 spareId);
    DetailsView historyDetails(qint64 historyId);

private:
    Database& db_;
};

} // namespace tidewell
