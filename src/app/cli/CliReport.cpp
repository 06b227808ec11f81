// tidewell-cli report NAME --pdf FILE [options]
#include "Cli.h"
#include "CliOptions.h"
#include "core/common/AppLocale.h"
#include "core/db/Database.h"
#include "core/db/MetaStore.h"
#include "core/spares/CodeListStore.h"
#include "core/spares/SupplierStore.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportOutput.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace tidewell {

namespace {

/// What went wrong reading the options of a report: a usage error, or a refusal with its
/// message (exit code 1), as the report's filter dialog would refuse.
struct OptionProblem {
    // Stays kOk until a helper fails. It is then kUsage or kError, and report() acts on it.
    int code = Cli::kOk;
    QString text;
};

/// Takes the named options; a missing value is a usage problem.
bool takeAll(CliOptions& opts, std::initializer_list<std::pair<const char*, QString*>> names,
             OptionProblem& problem) {
    // Stops at the first failing option. Values already taken for earlier names stay in their
    // variables.
    for (const auto& [name, value] : names) {
        QString text;
        if (!opts.takeValue(QLatin1String(name), *value, text)) {
            problem = {Cli::kUsage, text};
            return false;
        }
    }
    return true;
}

// Empty text means the option was not given. The date is left as it is, which keeps the caller's
// default, and the result is true.
bool readDate(const QString& text, const char* option, QDate& date, OptionProblem& problem) {
    if (text.isEmpty())
        return true;
    date = CliOptions::isoDate(text);
    if (!date.isValid())
        problem = {Cli::kUsage,
                   QStringLiteral("%1 wants a date as YYYY-MM-DD").arg(QLatin1String(option))};
    return date.isValid();
}

/// The id of a code-list entry by name; none for an empty name.
bool codeId(Database& db, CodeList list, const QString& name, std::optional<qint64>& id,
            OptionProblem& problem) {
    if (name.isEmpty())
        return true;
    // idOf returning 0 is treated as "no such name".
    const qint64 found = CodeListStore(db, list).idOf(name);
    if (found == 0) {
        // Any list other than job types and departments is labelled "spare category".
        const char* what = list == CodeList::JobTypes      ? "job type"
                           : list == CodeList::Departments ? "department"
                                                           : "spare category";
        problem = {Cli::kError,
                   QStringLiteral("there is no %1 named '%2'").arg(QLatin1String(what), name)};
        return false;
    }
    id = found;
    return true;
}

bool supplierId(Database& db, const QString& name, std::optional<qint64>& id,
                OptionProblem& problem) {
    if (name.isEmpty())
        return true;
    std::vector<qint64> ids;
    // Names are compared case-insensitively across all suppliers, and exactly one must match. For
    // example, "acme" against suppliers "Acme" and "ACME" gives "2 suppliers are named 'acme'".
    for (const Supplier& s : SupplierStore(db).list()) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            ids.push_back(s.id);
    }
    // The dialog picks a supplier from its list; a name held by two would be a guess here.
    if (ids.size() != 1) {
        problem = {Cli::kError,
                   ids.empty()
                       ? QStringLiteral("there is no supplier named '%1'").arg(name)
                       : QStringLiteral("%1 suppliers are named '%2'").arg(ids.size()).arg(name)};
        return false;
    }
    id = ids.front();
    return true;
}

// Date and hours go into the form's input as text, in the application's date format. The input
// counts as specified when either of them is given. The form's own check runs before the code
// lists are looked up, so a bad date or hours combination is reported ahead of an unknown type or
// department.
bool jobOrderCriteria(CliOptions& opts, Database& db, const QDateTime& now,
                      ReportCriteria& criteria, OptionProblem& problem) {
    QString date, type, department;
    JobOrderInput in;
    if (!takeAll(opts,
                 {{"--date", &date},
                  {"--hours", &in.hours},
                  {"--type", &type},
                  {"--department", &department},
                  {"--from", &in.mainFrom},
                  {"--to", &in.mainTo}},
                 problem))
        return false;
    QDate day;
    if (!readDate(date, "--date", day, problem))
        return false;
    in.specified = !date.isEmpty() || !in.hours.isEmpty();
    in.date = AppLocale::dateToText(day);
    const JobOrderCheck check = TfrmJoborderReportUnit::Check(in);
    if (check != JobOrderCheck::Ok) {
        problem = {Cli::kError, TfrmJoborderReportUnit::Message(check)};
        return false;
    }
    if (!codeId(db, CodeList::JobTypes, type, in.jobTypeId, problem) ||
        !codeId(db, CodeList::Departments, department, in.departmentId, problem))
        return false;
    // now is passed on because the job order criteria are built relative to it.
    criteria = TfrmJoborderReportUnit::Criteria(in, now);
    return true;
}

bool sparesCriteria(CliOptions& opts, Database& db, ReportCriteria& criteria,
                    OptionProblem& problem) {
    QString department, category, critical;
    if (!takeAll(
            opts,
            {{"--department", &department}, {"--category", &category}, {"--critical", &critical}},
            problem))
        return false;
    SparesCriteria c;
    // --critical: "yes" or "no" sets the filter, and an absent value leaves c.critical at its
    // default. Any other word, including "Yes", is a usage error because the comparison is exact.
    if (critical == QLatin1String("yes"))
        c.critical = true;
    else if (critical == QLatin1String("no"))
        c.critical = false;
    else if (!critical.isEmpty()) {
        problem = {Cli::kUsage, QStringLiteral("--critical wants yes or no")};
        return false;
    }
    if (!codeId(db, CodeList::Departments, department, c.departmentId, problem) ||
        !codeId(db, CodeList::SparesCategory, category, c.categoryId, problem))
        return false;
    criteria = c;
    return true;
}

bool sparesCostCriteria(CliOptions& opts, Database& db, const QDate& today,
                        ReportCriteria& criteria, OptionProblem& problem) {
    QString from, to, supplier, category, department;
    if (!takeAll(opts,
                 {{"--from-date", &from},
                  {"--to-date", &to},
                  {"--supplier", &supplier},
                  {"--category", &category},
                  {"--department", &department}},
                 problem))
        return false;
    // The defaults for today come first. Because readDate returns early on empty text, an omitted
    // --from-date or --to-date keeps its default.
    SparesCostCriteria c = SparesCostCriteria::defaults(today);
    if (!readDate(from, "--from-date", c.fromDate, problem) ||
        !readDate(to, "--to-date", c.toDate, problem) ||
        !supplierId(db, supplier, c.supplierId, problem) ||
        !codeId(db, CodeList::SparesCategory, category, c.categoryId, problem) ||
        !codeId(db, CodeList::Departments, department, c.departmentId, problem))
        return false;
    criteria = c;
    return true;
}

bool completedJobsCriteria(CliOptions& opts, const QDate& today, ReportCriteria& criteria,
                           OptionProblem& problem) {
    QString from, to;
    // As with the spare parts cost report, the defaults are set first, then the given options
    // overwrite them. The form's own check is applied last.
    CompletedJobsInput in = TfrmCompletedJobsReport::defaults(today);
    if (!takeAll(opts,
                 {{"--from", &in.mainFrom},
                  {"--to", &in.mainTo},
                  {"--from-date", &from},
                  {"--to-date", &to}},
                 problem) ||
        !readDate(from, "--from-date", in.fromDate, problem) ||
        !readDate(to, "--to-date", in.toDate, problem))
        return false;
    const CompletedJobsCheck check = TfrmCompletedJobsReport::Check(in);
    if (check != CompletedJobsCheck::Ok) {
        problem = {Cli::kError, TfrmCompletedJobsReport::Message(check)};
        return false;
    }
    criteria = TfrmCompletedJobsReport::Criteria(in);
    return true;
}

} // namespace

// The report name must come first, before any option, and the options follow it. --pdf is
// required. takeValue itself refuses "--pdf=", and a missing --pdf leaves pdf empty, which is
// caught just below.
int Cli::report(const QStringList& args) {
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-')))
        return usage(QStringLiteral("report wants the name of a report"));
    const CatalogueEntry* entry = ReportCatalogue::byCliName(args.first());
    if (!entry)
        return usage(QStringLiteral("there is no report named '%1'").arg(args.first()));
    CliOptions opts(args.mid(1));
    QString pdf, text;
    if (!opts.takeValue(QStringLiteral("--pdf"), pdf, text))
        return usage(text);
    if (pdf.isEmpty())
        return usage(QStringLiteral("report wants --pdf FILE"));

    // The register is opened before the report's own options are read, because the code-list and
    // supplier names are looked up in it.
    auto db = openRegister();
    if (!db)
        return kError;
    // Money in the register's own currency, whatever this PC's locale says.
    AppLocale::setCurrency(MetaStore(*db).currency());
    // "Now" of the reports: the start of --today, else this moment.
    const QDateTime now =
        todayGiven_ ? QDateTime(today_, QTime(0, 0)) : QDateTime::currentDateTime();
    ReportCriteria criteria;
    OptionProblem problem;
    bool ok = true;
    // A kind without a case here keeps default criteria and ok stays true. Any option given to
    // such a report is then left over and reported as unexpected below.
    switch (entry->kind) {
    case ReportKind::JobOrders:
        ok = jobOrderCriteria(opts, *db, now, criteria, problem);
        break;
    case ReportKind::SpareParts:
        ok = sparesCriteria(opts, *db, criteria, problem);
        break;
    case ReportKind::SparePartsCost:
        ok = sparesCostCriteria(opts, *db, today_, criteria, problem);
        break;
    case ReportKind::CompletedJobs:
        ok = completedJobsCriteria(opts, today_, criteria, problem);
        break;
    default:
        break;
    }
    // Usage problems go through usage(). Refusals are printed with the program's prefix and return
    // kError.
    if (!ok) {
        if (problem.code == kUsage)
            return usage(problem.text);
        err_ << "tidewell-cli: " << problem.text << "\n";
        return kError;
    }
    // The leftovers are checked only after the kind-specific options have been taken out.
    if (!opts.remaining().isEmpty())
        return usage(QStringLiteral("unexpected argument '%1'").arg(opts.remaining().first()));

    const ReportContext context{
        ReportCatalogue::vesselAndVersion(ReportCatalogue::programCaption(),
                                          MetaStore(*db).vesselIdentity().name),
        today_, currentUser()};
    ReportDocument document(ReportCatalogue::build(*db, entry->kind, criteria), context);
    // The document is paginated before isEmpty and pageCount are read.
    document.paginate({}, ReportDocument::Outline::Skip);
    // The empty message is always printed to err_. Only a report with a filter dialog stops here;
    // any other report still goes on to write its empty PDF.
    if (document.isEmpty()) {
        err_ << "tidewell-cli: " << entry->emptyMessage << "\n";
        // A report with a filter dialog shows nothing when nothing matches; the others still
        // print their empty report.
        if (entry->hasFilterDialog)
            return kError;
    }
    const OutputResult written = savePdf(document, pdf);
    if (!written.ok()) {
        err_ << "tidewell-cli: the report could not be written to " << pdf << ": " << written.error
             << "\n";
        return kError;
    }
    // The PDF path is printed as an absolute path, whatever form it was given in.
    out_ << QJsonDocument(QJsonObject{{QStringLiteral("report"), entry->cliName},
                                      {QStringLiteral("pdf"), QFileInfo(pdf).absoluteFilePath()},
                                      {QStringLiteral("pages"), document.pageCount()}})
                .toJson(QJsonDocument::Indented);
    return kOk;
}

// commandIndex can land past the last argument, so the bounds test comes before the comparison.
// Only the report command needs the GUI.
bool Cli::needsGui(const QStringList& arguments) {
    const qsizetype command = commandIndex(arguments);
    return command < arguments.size() && arguments[command] == QLatin1String("report");
}

} // namespace tidewell
