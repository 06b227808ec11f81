/*
 * Builds and writes the Historikk change-log rows for edited jobs. RememberJobValues must be
 * called when the job is opened, because HasJobChanged, BuildIntervalChangeText and
 * JobChangeEntries all compare a new JobRecord against the remembered old_. ScheduleChange holds
 * that comparison for each schedule value. JobChangeEntries turns it into at most two LogItems,
 * and LogJobChanges writes them one by one through WriteLogItem. insertLogItem is the one INSERT
 * that both this class and outside callers with their own transaction use.
 */
#include "TLogHelper.h"

#include "core/common/AppLocale.h"
#include "core/common/AppSettings.h"
#include "core/common/Clock.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/SqlValues.h"

namespace tidewell {

namespace {

// Only surrounding blanks are ignored; a difference in case still counts as a change.
bool differs(const QString& a, const QString& b) {
    return a.trimmed() != b.trimmed();
}

// An empty optional shows as an empty string in the entry text.
QString text(const std::optional<int>& v) {
    return v ? QString::number(*v) : QString();
}

QString text(const QDate& d) {
    return AppLocale::dateToText(d);
}

/// What decides the interval-change entry: every schedule value but the kind.
struct ScheduleChange {
    bool unit, dateInterval, dueDate, hourInterval, dueHours;

    ScheduleChange(const JobRecord& old, const JobRecord& now)
        : unit(differs(now.unit, old.unit)), dateInterval(now.dateInterval != old.dateInterval),
          dueDate(now.dueDate != old.dueDate), hourInterval(now.hourInterval != old.hourInterval),
          dueHours(now.dueHours != old.dueHours) {}
    bool dateSide() const { return unit || dateInterval || dueDate; }
    bool hourSide() const { return hourInterval || dueHours; }
    bool any() const { return dateSide() || hourSide(); }
};

} // namespace

void insertLogItem(Database& db, const LogItem& item) {
    // Expected hours of 0 or below are stored as NULL, the same as none; IsLogItem is fixed at 1
    // and GTUtfoert at NULL in the statement itself.
    const bool hours = item.expectedHours && *item.expectedHours > 0;
    db.exec(
        QStringLiteral("INSERT INTO Historikk (JobbID, UNDERCOMPN, HvemGJ, InfoHBleG, DatoUFRT, "
                       "IsLogItem, ForvDtoUtf, GTUtfoert, CompNr, ForvGtUtf) "
                       "VALUES (?, ?, ?, ?, ?, 1, ?, NULL, ?, ?)"),
        {item.jobId, item.componentNumber, item.initials, item.text, dateValue(item.date),
         dateValue(item.expectedDate), item.mainNumber,
         hours ? QVariant(*item.expectedHours) : nullInt()});
}

QString TLogHelper::loggingFailedMessage() {
    return QStringLiteral("Logging of the last event could not be performed due to a database "
                          "error. Please contact ") +
           AppSettings::current().supportEmail + QStringLiteral(" and report this issue.");
}

bool TLogHelper::HasJobChanged(const JobRecord& now) const {
    return differs(now.name, old_.name) || ScheduleChange(old_, now).any();
}

QString TLogHelper::BuildIntervalChangeText(const JobRecord& now) const {
    const ScheduleChange change(old_, now);
    const auto dateSide = [](const JobRecord& j) {
        return QStringLiteral("Interval: ") + text(j.dateInterval) + QLatin1Char(' ') +
               j.unit.trimmed() + QStringLiteral(", Expire: ") + text(j.dueDate);
    };
    const auto hourSide = [](const JobRecord& j) {
        return QStringLiteral("Interval: ") + text(j.hourInterval) + QStringLiteral(", Expire: ") +
               text(j.dueHours);
    };
    // The branch follows the new kind. Example: a job moved from running hours (500, due 3000) to
    // a 6 Mnds date job gives "'(RH): Interval: 500, Expire: 3000' to '(Date): Interval: 6 Mnds,
    // Expire: …'".
    if (now.isDateJob && change.dateSide()) {
        QString detail = QStringLiteral("date or its interval and changed from ");
        if (old_.isDateJob)
            detail += QLatin1Char('\'') + dateSide(old_) + QStringLiteral("' to '");
        else
            detail += QStringLiteral("'(RH): ") + hourSide(old_) + QStringLiteral("' to '(Date): ");
        return detail + dateSide(now) + QLatin1Char('\'');
    }
    if (!now.isDateJob && change.hourSide()) {
        QString detail = QStringLiteral("running hours or its interval and changed from ");
        if (!old_.isDateJob)
            detail += QLatin1Char('\'') + hourSide(old_) + QStringLiteral("' to '");
        else
            detail += QStringLiteral("'(Date): ") + dateSide(old_) + QStringLiteral("' to '(RH): ");
        return detail + hourSide(now) + QLatin1Char('\'');
    }
    // This is reached when the changed values belong only to the side the new kind does not use,
    // such as a date job whose hour interval changed.
    return {};
}

std::vector<LogItem> TLogHelper::JobChangeEntries(const JobRecord& now,
                                                  const QString& initials) const {
    std::vector<LogItem> entries;
    // All entries of one call share this single date from the clock.
    const QDate today = clock_.today();
    const auto entry = [&](const QString& text, const QDate& expectedDate,
                           std::optional<qint64> expectedHours) {
        entries.push_back({old_.componentNumber, text, initials, expectedDate, old_.mainNumber,
                           expectedHours, old_.id, today});
    };
    // The name entry carries the old due date and the new due hours as its expected values; the
    // interval entry carries none.
    if (differs(now.name, old_.name))
        entry(QStringLiteral("Job name changed from '") + old_.name + QStringLiteral("' to '") +
                  now.name + QStringLiteral("'."),
              old_.dueDate, now.dueHours);
    // A change of the job's kind alone does not count as an interval change.
    if (ScheduleChange(old_, now).any())
        entry(QStringLiteral("Interval changed for ") + BuildIntervalChangeText(now) +
                  QLatin1Char('.'),
              QDate(), std::nullopt);
    return entries;
}

LogWrite TLogHelper::LogJobChanges(const JobRecord& now, const QString& initials) {
    LogWrite result = LogWrite::Written;
    // Every entry is attempted even after a failure, and a single failure makes the whole result
    // Failed.
    for (const LogItem& item : JobChangeEntries(now, initials)) {
        if (WriteLogItem(item) == LogWrite::Failed)
            result = LogWrite::Failed;
    }
    return result;
}

LogWrite TLogHelper::WriteLogItem(const LogItem& item) {
    // Only DbError is turned into Failed; any other exception reaches the caller.
    try {
        insertLogItem(db_, item);
        return LogWrite::Written;
    } catch (const DbError&) {
        return LogWrite::Failed;
    }
}

} // namespace tidewell
