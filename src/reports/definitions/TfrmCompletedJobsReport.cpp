/*
 * Makes the completed-jobs history report from its filter dialog's input. Check validates the
 * typed component range, Message turns a failed check into the dialog's text, and Criteria
 * converts checked input into numbers. Build then composes the query from the date range and an
 * optional component range and hands it to History. At the start of each run, History loads all
 * component and job names into Names. It then emits a component header when the sub component
 * number changes, a job header when the job id changes, and one band per history row.
 */
#include "TfrmCompletedJobsReport.h"

#include "ReportRows.h"
#include "TfrmJoborderReportUnit.h"
#include "core/db/SqlValues.h"
#include "core/signout/HistoryJobIds.h"

#include <QHash>

namespace tidewell {

namespace {

// Column 0 groups by component and column 1 by job. Columns 2 and 3 print as text, 4 as a date, 5
// as a number, and 6 names the main component. The two placeholders take the date range.
const QString kColumns = QStringLiteral(
    "SELECT h.UNDERCOMPN, h.JobbID, h.HvemGJ, h.InfoHBleG, h.DatoUFRT, h.GTUtfoert, h.CompNr "
    "FROM Historikk h WHERE h.DatoUFRT >= ? AND h.DatoUFRT <= ?");

/// A name and whether its row is deleted.
struct Named {
    QString name;
    bool deleted = false;
};

/// The names and deleted flags of components and jobs, read once per run rather than looked
/// up for each of a hundred thousand history rows. A number held by more than one row names
/// the newest of them.
struct Names {
    QHash<qint64, Named> mains;
    QHash<QString, Named> subs; ///< by the number in lower case, as the register compares them
    QHash<qint64, Named> jobs;

    // Later rows overwrite earlier ones with the same key, so ordering by rowid or ID leaves the
    // newest row in each hash.
    explicit Names(Database& db) {
        QSqlQuery m = db.query(
            QStringLiteral("SELECT CompNr, Navnet, IsDeleted FROM HovedComp ORDER BY rowid"));
        while (m.next())
            mains.insert(m.value(0).toLongLong(), {m.value(1).toString(), m.value(2).toInt() != 0});
        QSqlQuery s = db.query(
            QStringLiteral("SELECT UnderKompNr, Teksten, IsDeleted FROM UnderComp ORDER BY ID"));
        while (s.next())
            subs.insert(s.value(0).toString().toLower(),
                        {s.value(1).toString(), s.value(2).toInt() != 0});
        QSqlQuery j = db.query(QStringLiteral("SELECT ID, Jobbordre, IsDeleted FROM Jobber"));
        while (j.next())
            jobs.insert(j.value(0).toLongLong(), {j.value(1).toString(), j.value(2).toInt() != 0});
    }
};

const QString kIsDeleted = QStringLiteral(" (is deleted)");

class History final : public QueryBandSource {
public:
    History(Database& db, const QString& sql, const QVariantList& values)
        : QueryBandSource(db, sql, values), db_(db) {}

private:
    void reset() override {
        component_.reset();
        job_.reset();
        // Names are reloaded at the start of each run, before the first row, so a reread shows
        // current names and deleted flags.
        names_.emplace(db_);
    }
    void row(const QSqlQuery& q) override {
        const QString component = q.value(0).toString();
        const qint64 job = q.value(1).toLongLong();
        if (opensGroup(component_, component)) {
            job_.reset(); // a new component starts its first job group too
            emitBand(componentHeader(TfrmCompletedJobsReport::Component, component,
                                     componentName(q.value(6).toLongLong(), component)));
        }
        // Example: rows with jobs 5, 5 and 7 under one component get a job header before the first
        // and the third row only.
        if (job_ != job) {
            job_ = job;
            const QString name = jobName(job);
            emitBand(Band(TfrmCompletedJobsReport::Job, {name}).outlined(1, name));
        }
        emitBand(Band(TfrmCompletedJobsReport::HistoryRow,
                      {q.value(2).toString(), q.value(3).toString(), reporttext::date(q.value(4)),
                       reporttext::number(q.value(5))}));
    }

    QString componentName(qint64 main, const QString& number) const {
        // A main number with no entry gives a default Named: an empty name, not deleted.
        const Named m = names_->mains.value(main);
        const auto sub = names_->subs.constFind(number.toLower());
        const QString subName = sub == names_->subs.cend() ? QString() : sub->name;
        // A deleted main counts only when no sub name was found; a found sub is judged by its own
        // flag. Example: a deleted sub of main "Engine" prints "Engine (is deleted)", the main's
        // name with the suffix.
        const bool mainDeleted = m.deleted && subName.isEmpty();
        const bool subDeleted = sub != names_->subs.cend() && sub->deleted;
        if (mainDeleted || subDeleted)
            return m.name + kIsDeleted;
        return reporttext::componentName(subName, m.name);
    }
    QString jobName(qint64 job) const {
        if (job == HistoryJobId::kUnscheduledEvent)
            return QStringLiteral("Unscheduled event");
        if (job == HistoryJobId::kRunningHourChange)
            return QStringLiteral("Change in running hour mainlist");
        // An id with no job row gives an empty name.
        const Named j = names_->jobs.value(job);
        return j.deleted ? j.name + kIsDeleted : j.name;
    }

    Database& db_;
    std::optional<Names> names_;
    std::optional<QString> component_;
    std::optional<qint64> job_;
};

} // namespace

CompletedJobsInput TfrmCompletedJobsReport::defaults(const QDate& today) {
    // The component range starts empty, which Criteria turns into 0, meaning all components.
    return {QString(), QString(), today.addDays(-240), today};
}

CompletedJobsCheck TfrmCompletedJobsReport::Check(const CompletedJobsInput& in) {
    const QString from = in.mainFrom.trimmed();
    const QString to = in.mainTo.trimmed();
    // Example: from "5" with an empty to fails here, before either is tested as a number. "a" and
    // "b" fail as FromNotNumber, since from is tested first.
    if (from.isEmpty() != to.isEmpty())
        return CompletedJobsCheck::OneComponentOnly;
    if (!from.isEmpty() && !isWholeNumber(from))
        return CompletedJobsCheck::FromNotNumber;
    if (!to.isEmpty() && !isWholeNumber(to))
        return CompletedJobsCheck::ToNotNumber;
    return CompletedJobsCheck::Ok;
}

QString TfrmCompletedJobsReport::Message(CompletedJobsCheck check) {
    switch (check) {
    case CompletedJobsCheck::Ok:
        return {};
    case CompletedJobsCheck::OneComponentOnly:
        return QStringLiteral("You have to fill in both main component from and to");
    case CompletedJobsCheck::FromNotNumber:
        // The number errors reuse the job order dialog's texts.
        return TfrmJoborderReportUnit::Message(JobOrderCheck::FromNotNumber);
    case CompletedJobsCheck::ToNotNumber:
        return TfrmJoborderReportUnit::Message(JobOrderCheck::ToNotNumber);
    }
    return {};
}

CompletedJobsCriteria TfrmCompletedJobsReport::Criteria(const CompletedJobsInput& in) {
    CompletedJobsCriteria c;
    c.fromDate = in.fromDate;
    c.toDate = in.toDate;
    // Empty text converts to 0. Since Check demands both or neither, an empty range gives 0 for
    // both.
    c.mainFrom = in.mainFrom.trimmed().toLongLong();
    c.mainTo = in.mainTo.trimmed().toLongLong();
    return c;
}

Report TfrmCompletedJobsReport::Build(Database& db, const CompletedJobsCriteria& c) {
    QString sql = kColumns;
    // Values bind in placeholder order: the from date, the to date at midnight, then the from and
    // to component numbers when a range is set.
    QVariantList values{dateValue(c.fromDate), atMidnight(c.toDate)};
    // A "from" of 0 means no component range.
    if (c.mainFrom != 0) {
        // A typed "from" of 0 also turns the range off, whatever the "to" value.
        sql += QStringLiteral(" AND h.CompNr >= ? AND h.CompNr <= ?");
        values << c.mainFrom << c.mainTo;
    }
    // Sorting by component, then by job, keeps each group's rows together, which History's header
    // tests need. Within a job, the newest completion comes first.
    sql += QStringLiteral(" ORDER BY h.UNDERCOMPN, h.JobbID, h.DatoUFRT DESC, h.ID DESC");

    Report r;
    r.layout.title = QStringLiteral("Completed job (history)");
    r.layout.orientation = QPageLayout::Landscape;
    r.layout.designWidth = 277;
    // The heading positions and widths match the cells of the history row band across the 277
    // design width.
    r.layout.headings = {{QStringLiteral("Completed by"), 0, 40},
                         {QStringLiteral("Description"), 40, 170},
                         {QStringLiteral("Date completed"), 210, 35},
                         {QStringLiteral("R.H. completed"), 245, 32, Qt::AlignRight}};
    BandFormat component;
    component.rows = {{{fieldCell(0, 40, 0, FontRole::BoldUnderline),
                        fieldCell(40, 237, 1, FontRole::BoldUnderline)}}};
    component.paddingTop = 2.5;
    component.keepWithNext = true;
    BandFormat job;
    job.rows = {{{fieldCell(4, 273, 0, FontRole::Italic)}}};
    job.paddingTop = 0.8;
    job.keepWithNext = true;
    BandFormat row;
    row.rows = {{{fieldCell(0, 40, 0), fieldCell(40, 170, 1), fieldCell(210, 35, 2),
                  fieldCell(245, 32, 3, FontRole::Normal, Qt::AlignRight)}}};
    row.paddingTop = 0.3;
    // In the order of the Format enum: Component, Job, HistoryRow.
    r.layout.bands = {component, job, row};
    r.source = std::make_unique<History>(db, sql, values);
    return r;
}

} // namespace tidewell
