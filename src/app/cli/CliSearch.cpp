// tidewell-cli expired | tasklist
#include "Cli.h"
#include "CliOptions.h"
#include "core/db/Database.h"
#include "core/search/JobSearch.h"
#include "core/spares/CodeListStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tidewell {

namespace {

QJsonObject jobJson(const FoundJob& j) {
    return QJsonObject{{QStringLiteral("id"), j.id},
                       {QStringLiteral("component"), j.component},
                       {QStringLiteral("mainNumber"), j.mainNumber},
                       {QStringLiteral("name"), j.name},
                       {QStringLiteral("type"), j.type},
                       {QStringLiteral("department"), j.department},
                       {QStringLiteral("dateJob"), j.dateJob},
                       {QStringLiteral("dueDate"), j.dateJob && j.dueDate.isValid()
                                                       ? QJsonValue(j.dueDate.toString(Qt::ISODate))
                                                       : QJsonValue()},
                       {QStringLiteral("dueHours"), j.dueHours}};
}

QJsonArray jobsJson(const std::vector<FoundJob>& jobs) {
    QJsonArray out;
    for (const FoundJob& j : jobs)
        out.append(jobJson(j));
    return out;
}

} // namespace

/// Reads --type, --department, --from and --to into a filter; false (with the exit code) on a
/// problem.
bool Cli::readFilter(CliOptions& opts, Database& db, JobFilter& filter, int& code) {
    QString type, department, from, to, problem;
    if (!opts.takeValue(QStringLiteral("--type"), type, problem, CliOptions::Empty::Allowed) ||
        !opts.takeValue(QStringLiteral("--department"), department, problem,
                        CliOptions::Empty::Allowed) ||
        !opts.takeValue(QStringLiteral("--from"), from, problem) ||
        !opts.takeValue(QStringLiteral("--to"), to, problem)) {
        code = usage(problem);
        return false;
    }
    if (from.isEmpty() != to.isEmpty()) {
        code = usage(QStringLiteral("--from and --to go together"));
        return false;
    }
    if (!from.isEmpty()) {
        bool okFrom = false, okTo = false;
        filter.mainFrom = from.toLongLong(&okFrom);
        filter.mainTo = to.toLongLong(&okTo);
        if (!okFrom || !okTo) {
            code = usage(QStringLiteral("--from and --to want main component numbers"));
            return false;
        }
    }
    const std::pair<const QString*, CodeList> lists[] = {{&type, CodeList::JobTypes},
                                                         {&department, CodeList::Departments}};
    for (const auto& [name, list] : lists) {
        if (name->isEmpty())
            continue;
        const qint64 id = CodeListStore(db, list).idOf(*name);
        if (id == 0) {
            err_ << "tidewell-cli: there is no "
                 << (list == CodeList::JobTypes ? "job type" : "department") << " named '" << *name
                 << "'\n";
            code = kError;
            return false;
        }
        (list == CodeList::JobTypes ? filter.jobTypeId : filter.departmentId) = id;
    }
    return true;
}

int Cli::expired(const QStringList& args) {
    CliOptions opts(args);
    QString date, hours, problem;
    if (!opts.takeValue(QStringLiteral("--date"), date, problem) ||
        !opts.takeValue(QStringLiteral("--hours"), hours, problem))
        return usage(problem);
    auto db = openRegister();
    JobFilter filter;
    int code = kOk;
    if (!readFilter(opts, *db, filter, code))
        return code;
    if (!opts.remaining().isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(opts.remaining().first()));
    ExpiryCriteria criteria;
    if (!date.isEmpty() || !hours.isEmpty()) {
        criteria.now = false;
        if (!date.isEmpty()) {
            criteria.date = QDate::fromString(date, Qt::ISODate);
            if (!criteria.date.isValid())
                return usage(QStringLiteral("--date wants YYYY-MM-DD"));
        }
        if (!hours.isEmpty()) {
            bool ok = false;
            criteria.hours = hours.toInt(&ok);
            if (!ok)
                return usage(QStringLiteral("--hours wants a whole number"));
        }
    }
    out_ << QJsonDocument(jobsJson(findExpiredJobs(*db, criteria, filter, today_)))
                .toJson(QJsonDocument::Indented);
    return kOk;
}

int Cli::tasklist(const QStringList& args) {
    CliOptions opts(args);
    auto db = openRegister();
    JobFilter filter;
    int code = kOk;
    if (!readFilter(opts, *db, filter, code))
        return code;
    if (!opts.remaining().isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(opts.remaining().first()));
    // The task list is as of the start of --today (or now).
    const QDateTime now =
        todayGiven_ ? QDateTime(today_, QTime(0, 0)) : QDateTime::currentDateTime();
    const TaskList list = loadTaskList(*db, filter, now);
    QJsonArray completed;
    for (const CompletedItem& c : list.completed30)
        completed.append(
            QJsonObject{{QStringLiteral("historyId"), c.historyId},
                        {QStringLiteral("jobId"), c.jobId},
                        {QStringLiteral("component"), c.component},
                        {QStringLiteral("type"), c.type},
                        {QStringLiteral("name"), c.name},
                        {QStringLiteral("department"), c.department},
                        {QStringLiteral("whatWasDone"), c.whatWasDone},
                        {QStringLiteral("dateCompleted"), c.dateCompleted.toString(Qt::ISODate)}});
    out_ << QJsonDocument(QJsonObject{{QStringLiteral("expired"), jobsJson(list.expired)},
                                      {QStringLiteral("due30"), jobsJson(list.due30)},
                                      {QStringLiteral("due31to60"), jobsJson(list.due31to60)},
                                      {QStringLiteral("completed30"), completed}})
                .toJson(QJsonDocument::Indented);
    return kOk;
}

} // namespace tidewell
