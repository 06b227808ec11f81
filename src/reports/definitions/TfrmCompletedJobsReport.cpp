#include "TfrmCompletedJobsReport.h"

#include "ReportRows.h"
#include "TfrmJoborderReportUnit.h"
#include "core/db/SqlValues.h"

namespace tidewell {

namespace {

// The names and deleted flags of the row's component and job; a number held by more than one
// row names the newest of them.
const QString kColumns =
    QStringLiteral("SELECT h.UNDERCOMPN, h.JobbID, h.HvemGJ, h.InfoHBleG, h.DatoUFRT, h.GTUtfoert, "
                   "  (SELECT hc.Navnet FROM HovedComp hc WHERE hc.CompNr = h.CompNr "
                   "   ORDER BY hc.rowid DESC LIMIT 1) AS HovedCompTekst, "
                   "  (SELECT uc.Teksten FROM UnderComp uc WHERE uc.UnderKompNr = h.UNDERCOMPN "
                   "   ORDER BY uc.ID DESC LIMIT 1) AS UnderCompTekst, "
                   "  (SELECT j.Jobbordre FROM Jobber j WHERE j.ID = h.JobbID) AS JobbNavn, "
                   "  (SELECT hc.IsDeleted FROM HovedComp hc WHERE hc.CompNr = h.CompNr "
                   "   ORDER BY hc.rowid DESC LIMIT 1) AS IsHovedCompDeleted, "
                   "  (SELECT uc.IsDeleted FROM UnderComp uc WHERE uc.UnderKompNr = h.UNDERCOMPN "
                   "   ORDER BY uc.ID DESC LIMIT 1) AS IsUnderCompDeleted, "
                   "  (SELECT jb.IsDeleted FROM Jobber jb WHERE jb.ID = h.JobbID) AS IsJobDeleted "
                   "FROM Historikk h WHERE h.DatoUFRT >= ? AND h.DatoUFRT <= ?");

const QString kIsDeleted = QStringLiteral(" (is deleted)");

class History final : public QueryBandSource {
public:
    History(Database& db, const QString& sql, const QVariantList& values)
        : QueryBandSource(db, sql, values) {}

private:
    void reset() override {
        component_.reset();
        job_.reset();
    }
    void row(const QSqlQuery& q) override {
        const QString component = q.value(0).toString();
        const qint64 job = q.value(1).toLongLong();
        if (!component_ || component_->compare(component, Qt::CaseInsensitive) != 0) {
            component_ = component;
            job_.reset(); // a new component starts its first job group too
            const QString name = componentName(q);
            emitBand(Band(TfrmCompletedJobsReport::Component, {component, name})
                         .outlined(0, component + QLatin1Char(' ') + name));
        }
        if (job_ != job) {
            job_ = job;
            const QString name = jobName(job, q);
            emitBand(Band(TfrmCompletedJobsReport::Job, {name}).outlined(1, name));
        }
        emitBand(Band(TfrmCompletedJobsReport::HistoryRow,
                      {q.value(2).toString(), q.value(3).toString(), reporttext::date(q.value(4)),
                       reporttext::number(q.value(5))}));
    }

    static QString componentName(const QSqlQuery& q) {
        const QString mainName = q.value(6).toString();
        const QString subName = q.value(7).toString();
        const bool mainDeleted = q.value(9).toInt() != 0 && subName.isEmpty();
        const bool subDeleted = q.value(10).toInt() != 0;
        if (mainDeleted || subDeleted)
            return mainName + kIsDeleted;
        return reporttext::componentName(subName, mainName);
    }
    static QString jobName(qint64 job, const QSqlQuery& q) {
        if (job == -1)
            return QStringLiteral("Unscheduled event");
        if (job == -2)
            return QStringLiteral("Change in running hour mainlist");
        const QString name = q.value(8).toString();
        return q.value(11).toInt() != 0 ? name + kIsDeleted : name;
    }

    std::optional<QString> component_;
    std::optional<qint64> job_;
};

} // namespace

CompletedJobsInput TfrmCompletedJobsReport::defaults(const QDate& today) {
    return {QString(), QString(), today.addDays(-240), today};
}

CompletedJobsCheck TfrmCompletedJobsReport::Check(const CompletedJobsInput& in) {
    const QString from = in.mainFrom.trimmed();
    const QString to = in.mainTo.trimmed();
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
    c.mainFrom = in.mainFrom.trimmed().toLongLong();
    c.mainTo = in.mainTo.trimmed().toLongLong();
    return c;
}

Report TfrmCompletedJobsReport::Build(Database& db, const CompletedJobsCriteria& c) {
    QString sql = kColumns;
    QVariantList values{dateValue(c.fromDate), atMidnight(c.toDate)};
    // A "from" of 0 means no component range.
    if (c.mainFrom != 0) {
        sql += QStringLiteral(" AND h.CompNr >= ? AND h.CompNr <= ?");
        values << c.mainFrom << c.mainTo;
    }
    sql += QStringLiteral(" ORDER BY h.UNDERCOMPN, h.JobbID, h.DatoUFRT DESC, h.ID DESC");

    Report r;
    r.layout.title = QStringLiteral("Completed job (history)");
    r.layout.orientation = QPageLayout::Landscape;
    r.layout.designWidth = 277;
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
    r.layout.bands = {component, job, row};
    r.source = std::make_unique<History>(db, sql, values);
    return r;
}

} // namespace tidewell
