// tidewell-cli expired | tasklist
#include "Cli.h"
#include "CliOptions.h"
#include "JsonWriter.h"
#include "core/db/Database.h"
#include "core/search/JobSearch.h"
#include "core/spares/CodeListStore.h"

namespace tidewell {

namespace {

// Keys in the order QJsonObject kept them (sorted), so the output reads as it always has.
void writeJob(JsonWriter& json, const FoundJob& j) {
    // Numeric fields are cast to qint64 for the writer.
    json.beginObject();
    json.key("component");
    json.value(j.component);
    json.key("dateJob");
    json.value(j.dateJob);
    json.key("department");
    json.value(j.department);
    json.key("dueDate");
    // dueDate is null when dateJob is false or the stored date is invalid.
    if (j.dateJob && j.dueDate.isValid())
        json.value(j.dueDate.toString(Qt::ISODate));
    else
        json.null();
    json.key("dueHours");
    json.value(static_cast<qint64>(j.dueHours));
    json.key("id");
    json.value(static_cast<qint64>(j.id));
    json.key("mainNumber");
    json.value(static_cast<qint64>(j.mainNumber));
    json.key("name");
    json.value(j.name);
    json.key("type");
    json.value(j.type);
    json.endObject();
}

void writeJobs(JsonWriter& json, const std::vector<FoundJob>& jobs) {
    json.beginArray();
    for (const FoundJob& j : jobs)
        writeJob(json, j);
    json.endArray();
}

// Writes one completed-job entry with its keys in sorted order, the same way writeJob does.
void writeCompleted(JsonWriter& json, const CompletedItem& c) {
    json.beginObject();
    json.key("component");
    json.value(c.component);
    json.key("dateCompleted");
    json.value(c.dateCompleted.toString(Qt::ISODate));
    json.key("department");
    json.value(c.department);
    json.key("historyId");
    json.value(static_cast<qint64>(c.historyId));
    json.key("jobId");
    json.value(static_cast<qint64>(c.jobId));
    json.key("name");
    json.value(c.name);
    json.key("type");
    json.value(c.type);
    json.key("whatWasDone");
    json.value(c.whatWasDone);
    json.endObject();
}

} // namespace

/// Reads --type, --department, --from and --to into a filter; false (with the exit code) on a
/// problem.
bool Cli::readFilter(CliOptions& opts, Database& db, JobFilter& filter, int& code) {
    // --type and --department accept an empty value, which means no filter. --from and --to refuse
    // one. The range bounds must be given together and both be whole numbers. An unknown type or
    // department name is a refusal (kError, message on err_), not a usage error.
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
    // This table drives both lookups. The conditional expression at the end of the loop picks
    // which filter field receives the id.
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

// --date and --hours are taken before the register is opened. The filter options are read after it
// opens, since their names are looked up in it. Giving either option turns criteria.now off and
// sets only the one that was given; with neither, the criteria keep their defaults.
int Cli::expired(const QStringList& args) {
    CliOptions opts(args);
    QString date, hours, problem;
    if (!opts.takeValue(QStringLiteral("--date"), date, problem) ||
        !opts.takeValue(QStringLiteral("--hours"), hours, problem))
        return usage(problem);
    auto db = openRegister();
    if (!db)
        return kError;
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
            criteria.date = CliOptions::isoDate(date);
            if (!criteria.date.isValid())
                return usage(QStringLiteral("--date wants YYYY-MM-DD"));
        }
        if (!hours.isEmpty()) {
            bool ok = false;
            // toInt rejects anything that is not a whole number, such as "12.5".
            criteria.hours = hours.toInt(&ok);
            if (!ok)
                return usage(QStringLiteral("--hours wants a whole number"));
        }
    }
    // JsonWriter writes straight to out_.
    JsonWriter json(out_);
    writeJobs(json, findExpiredJobs(*db, criteria, filter, today_));
    return kOk;
}

int Cli::tasklist(const QStringList& args) {
    CliOptions opts(args);
    auto db = openRegister();
    if (!db)
        return kError;
    JobFilter filter;
    int code = kOk;
    if (!readFilter(opts, *db, filter, code))
        return code;
    if (!opts.remaining().isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(opts.remaining().first()));
    // The task list is as of the start of --today (or now).
    const QDateTime now =
        todayGiven_ ? QDateTime(today_, QTime(0, 0)) : QDateTime::currentDateTime();
    // The four lists are written under keys in sorted order, the same way as the job fields.
    const TaskList list = loadTaskList(*db, filter, now);
    JsonWriter json(out_);
    json.beginObject();
    json.key("completed30");
    json.beginArray();
    for (const CompletedItem& c : list.completed30)
        writeCompleted(json, c);
    json.endArray();
    json.key("due30");
    writeJobs(json, list.due30);
    json.key("due31to60");
    writeJobs(json, list.due31to60);
    json.key("expired");
    writeJobs(json, list.expired);
    json.endObject();
    return kOk;
}

} // namespace tidewell
