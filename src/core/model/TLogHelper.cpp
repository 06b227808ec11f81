#include "TLogHelper.h"

#include "core/common/AppLocale.h"
#include "core/common/AppSettings.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/SqlValues.h"

namespace tidewell {

namespace {
bool differs(const QString& a, const QString& b) {
    return a.trimmed() != b.trimmed();
}
} // namespace

void insertLogItem(Database& db, const LogItem& item) {
    const QDate expected = TConvertData::ToDate(item.expectedDate);
    const int hours = TConvertData::ToInt(item.expectedHours);
    db.exec(
        QStringLiteral("INSERT INTO Historikk (JobbID, UNDERCOMPN, HvemGJ, InfoHBleG, DatoUFRT, "
                       "IsLogItem, ForvDtoUtf, GTUtfoert, CompNr, ForvGtUtf) "
                       "VALUES (?, ?, ?, ?, ?, 1, ?, NULL, ?, ?)"),
        {TConvertData::ToInt(item.jobId), item.componentNumber, item.initials, item.text,
         dateValue(item.date), dateValue(expected), TConvertData::ToInt(item.mainNumber),
         hours > 0 ? QVariant(hours) : nullInt()});
}

QString TLogHelper::loggingFailedMessage() {
    return QStringLiteral("Logging of the last event could not be performed due to a database "
                          "error. Please contact ") +
           AppSettings::current().supportEmail + QStringLiteral(" and report this issue.");
}

void TLogHelper::RememberJobValues(const QString& componentNumber, const QString& name,
                                   const QString& unit, const QString& dueDate,
                                   const QString& dateInterval, const QString& hourInterval,
                                   const QString& expireHours, const QString& mainNumber,
                                   const QString& jobId, bool isDateJob) {
    componentNumber_ = componentNumber;
    mainNumber_ = mainNumber;
    jobId_ = jobId;
    old_ = {name, unit, dueDate, dateInterval, hourInterval, expireHours, isDateJob};
}

bool TLogHelper::HasJobChanged(const JobValues& now) const {
    return differs(now.name, old_.name) || differs(now.unit, old_.unit) ||
           differs(now.dueDate, old_.dueDate) || differs(now.dateInterval, old_.dateInterval) ||
           differs(now.hourInterval, old_.hourInterval) ||
           differs(now.expireHours, old_.expireHours);
}

QString TLogHelper::BuildIntervalChangeText(const JobValues& now) const {
    const auto t = [](const QString& s) { return s.trimmed(); };
    const bool unitChanged = differs(now.unit, old_.unit);
    const bool dateIntervalChanged = differs(now.dateInterval, old_.dateInterval);
    const bool dueChanged = differs(now.dueDate, old_.dueDate);
    const bool hourIntervalChanged = differs(now.hourInterval, old_.hourInterval);
    const bool expireChanged = differs(now.expireHours, old_.expireHours);

    if (now.isDateJob && (unitChanged || dateIntervalChanged || dueChanged)) {
        QString detail = QStringLiteral("date or its interval and changed from ");
        if (old_.isDateJob)
            detail += QStringLiteral("'Interval: ") + t(old_.dateInterval) + QLatin1Char(' ') +
                      t(old_.unit) + QStringLiteral(", Expire: ") + t(old_.dueDate) +
                      QStringLiteral("' to 'Interval: ");
        else
            detail += QStringLiteral("'(RH): Interval: ") + t(old_.hourInterval) +
                      QStringLiteral(", Expire: ") + t(old_.expireHours) +
                      QStringLiteral("' to '(Date): Interval: ");
        return detail + t(now.dateInterval) + QLatin1Char(' ') + t(now.unit) +
               QStringLiteral(", Expire: ") + t(now.dueDate) + QLatin1Char('\'');
    }
    if (!now.isDateJob && (hourIntervalChanged || expireChanged)) {
        QString detail = QStringLiteral("running hours or its interval and changed from ");
        if (!old_.isDateJob)
            detail += QStringLiteral("'Interval: ") + t(old_.hourInterval) +
                      QStringLiteral(", Expire: ") + t(old_.expireHours) +
                      QStringLiteral("' to 'Interval: ");
        else
            detail += QStringLiteral("'(Date): Interval: ") + t(old_.dateInterval) +
                      QLatin1Char(' ') + t(old_.unit) + QStringLiteral(", Expire: ") +
                      t(old_.dueDate) + QStringLiteral("' to '(RH): Interval: ");
        return detail + t(now.hourInterval) + QStringLiteral(", Expire: ") + t(now.expireHours) +
               QLatin1Char('\'');
    }
    return {};
}

bool TLogHelper::LogJobChanges(const JobValues& now, const QString& initials) {
    for (const LogItem& item : JobChangeEntries(now, initials))
        WriteLogItem(item);
    return true;
}

std::vector<LogItem> TLogHelper::JobChangeEntries(const JobValues& now,
                                                  const QString& initials) const {
    std::vector<LogItem> entries;
    const bool nameChanged = differs(now.name, old_.name);
    const bool scheduleChanged =
        differs(now.unit, old_.unit) || differs(now.dateInterval, old_.dateInterval) ||
        differs(now.hourInterval, old_.hourInterval) ||
        differs(now.expireHours, old_.expireHours) || differs(now.dueDate, old_.dueDate);
    const QDate today = clock_.today();
    if (nameChanged) {
        entries.push_back({componentNumber_,
                           QStringLiteral("Job name changed from '") + old_.name +
                               QStringLiteral("' to '") + now.name + QStringLiteral("'."),
                           initials, old_.dueDate, mainNumber_, now.expireHours, jobId_, today});
    }
    // A change of the job's kind alone does not count as an interval change.
    if (scheduleChanged) {
        entries.push_back({componentNumber_,
                           QStringLiteral("Interval changed for ") + BuildIntervalChangeText(now) +
                               QLatin1Char('.'),
                           initials, QString(), mainNumber_, QString(), jobId_, today});
    }
    return entries;
}

void TLogHelper::WriteLogItem(const LogItem& item) {
    try {
        insertLogItem(db_, item);
    } catch (const DbError&) {
        prompter_.information(loggingFailedMessage());
    }
}

} // namespace tidewell
