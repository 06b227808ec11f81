/*
 * Builds the "Joborders" report from the dialog's input. Check validates the typed texts, Message
 * gives the text of a failed check, Criteria turns checked input into query limits, and Build
 * assembles the SQL and layout around a JobOrders source. Criteria parses without checking, so it
 * expects input that Check has passed. The source prints one JobOrder band per selected job, and
 * each band opens its own outline entry.
 */
#include "TfrmJoborderReportUnit.h"

#include "ReportRows.h"
#include "core/common/AppLocale.h"
#include "core/db/SqlValues.h"

namespace tidewell {

namespace {

// The text ends in "AND ", so Build must append the expiry condition first. The select order gives
// the indices that row reads: 0 for UNDERCOMPN through 11 for UnderCompTekst.
const QString kColumns = QStringLiteral(
    "SELECT j.UNDERCOMPN, j.Jobbordre, j.Jobbdescr, j.ForfDato, j.GangTForfall, j.IntrvDato, "
    "  j.AarMnd, j.IntrvGangTimer, "
    "  (SELECT d.Name FROM Departments d WHERE d.ID = j.DepartmentId) AS Department, "
    "  (SELECT t.Name FROM JobTypes t WHERE t.ID = j.JobTypeId) AS JobbType, "
    "  (SELECT hc.Navnet FROM HovedComp hc WHERE hc.CompNr = j.CompNr AND hc.IsDeleted = 0 "
    "   LIMIT 1) AS HovedCompTekst, "
    "  (SELECT uc.Teksten FROM UnderComp uc WHERE uc.UnderKompNr = j.UNDERCOMPN "
    "   AND uc.IsDeleted = 0 ORDER BY uc.ID DESC LIMIT 1) AS UnderCompTekst "
    "FROM Jobber j WHERE j.IsDeleted = 0 AND ");

class JobOrders final : public QueryBandSource {
public:
    JobOrders(Database& db, const QString& sql, const QVariantList& values)
        : QueryBandSource(db, sql, values) {}

private:
    void row(const QSqlQuery& q) override {
        const QString component = q.value(0).toString();
        const QString jobName = q.value(1).toString();
        // A job with due hours is printed as a running-hour job, whatever its kind.
        const bool runningHours = q.value(4).toLongLong() > 0;
        // Example: GangTForfall 500 puts that number in field 4, IntrvGangTimer in field 5 and
        // "Running hour based" in field 8, and leaves field 9 empty. With 0, field 4 says "Does
        // not use running hours", and fields 8 and 9 take the due date and the interval from
        // IntrvDato and AarMnd.
        Band b(TfrmJoborderReportUnit::JobOrder,
               {component,
                reporttext::componentName(q.value(11).toString(), q.value(10).toString()),
                q.value(9).toString(), q.value(8).toString(),
                runningHours ? reporttext::number(q.value(4))
                             : QStringLiteral("Does not use running hours"),
                runningHours ? reporttext::number(q.value(7)) : QString(), jobName,
                q.value(2).toString(),
                runningHours ? QStringLiteral("Running hour based") : reporttext::date(q.value(3)),
                runningHours ? QString() : reporttext::interval(q.value(5), q.value(6))});
        // Each job opens a level-0 outline entry titled by its component number and job name.
        emitBand(std::move(b).outlined(0, component + QLatin1Char(' ') + jobName));
    }
};

// Surrounding spaces are allowed, so " 250 " passes, while "250h" and an empty text fail.
bool isInt(const QString& text) {
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

// Returns the first failure in enum order, so a bad hour text is reported before a bad component
// range. Expiry limits are checked only for "Specified expired jobs"; the component range is
// checked in both modes.
JobOrderCheck TfrmJoborderReportUnit::Check(const JobOrderInput& in) {
    const bool hasDate = !in.date.trimmed().isEmpty();
    const bool hasHours = !in.hours.trimmed().isEmpty();
    if (in.specified) {
        if (!hasDate && !hasHours)
            return JobOrderCheck::NoExpiryLimit;
        if (hasHours && !isInt(in.hours))
            return JobOrderCheck::HoursNotNumber;
        if (hasDate && !AppLocale::textToDate(in.date).isValid())
            return JobOrderCheck::DateNotDate;
    }
    const bool hasFrom = !in.mainFrom.trimmed().isEmpty();
    const bool hasTo = !in.mainTo.trimmed().isEmpty();
    if (hasFrom && !isWholeNumber(in.mainFrom))
        return JobOrderCheck::FromNotNumber;
    if (hasTo && !isWholeNumber(in.mainTo))
        return JobOrderCheck::ToNotNumber;
    // Each given end must first pass the number check. After that, one end alone fails, while both
    // or neither pass.
    if (hasFrom != hasTo)
        return JobOrderCheck::OneComponentOnly;
    return JobOrderCheck::Ok;
}

// Ok, and any value outside the enum, give an empty string.
QString TfrmJoborderReportUnit::Message(JobOrderCheck check) {
    switch (check) {
    case JobOrderCheck::Ok:
        return {};
    case JobOrderCheck::NoExpiryLimit:
        return QStringLiteral("You have to enter either running hours or date expire info.");
    case JobOrderCheck::HoursNotNumber:
        return QStringLiteral("The entered expire running hours value is not a valid number.");
    case JobOrderCheck::DateNotDate:
        return QStringLiteral("The expire date that you have entered is reported to be the wrong "
                              "format! Please type a valid date (e.g dd.mm.yyyy or whatever is "
                              "set as dateformat in your computer) in this field!");
    case JobOrderCheck::FromNotNumber:
        return QStringLiteral("The main component from is not a valid number.");
    case JobOrderCheck::ToNotNumber:
        return QStringLiteral("The main component to is not a valid number.");
    case JobOrderCheck::OneComponentOnly:
        return QStringLiteral("When filling out main components, you have to fill out both to and "
                              "from component.");
    }
    return {};
}

// For "Jobs expired now", date and hours keep their defaults and only now is used. For a specified
// search, an empty hours text becomes 0 and an empty date stays invalid; Build turns both into
// limits that select nothing.
JobOrderCriteria TfrmJoborderReportUnit::Criteria(const JobOrderInput& in, const QDateTime& now) {
    JobOrderCriteria c;
    c.expiredNow = !in.specified;
    c.now = now;
    if (in.specified) {
        c.date = AppLocale::textToDate(in.date);
        c.hours = in.hours.trimmed().toInt();
    }
    c.jobTypeId = in.jobTypeId;
    c.departmentId = in.departmentId;
    // Both ends are set once the from text is filled, relying on Check to have required the to
    // text too.
    if (!in.mainFrom.trimmed().isEmpty()) {
        c.mainFrom = in.mainFrom.trimmed().toLongLong();
        c.mainTo = in.mainTo.trimmed().toLongLong();
    }
    return c;
}

Report TfrmJoborderReportUnit::Build(Database& db, const JobOrderCriteria& c) {
    QString sql = kColumns;
    QVariantList values;
    if (c.expiredNow) {
        // Date jobs due up to this moment; running-hour jobs at or below the highest reading
        // of their counter.
        sql += QStringLiteral(
            "((j.ForfDato <= ? AND j.IsDateJob = 1) OR (j.GangTForfall <= (SELECT max(gt.Idag) "
            "FROM Gangtimer gt WHERE gt.CompNr = j.HListGTID) AND j.IsDateJob = 0 AND "
            "j.GangTForfall > 0))");
        // Only the date limit is bound. A running-hour job whose HListGTID has no Gangtimer rows
        // gets a NULL maximum and is not selected.
        values << dateTimeValue(c.now);
    } else {
        // Without a date the limit is day zero, without running hours 0: neither selects a job.
        sql += QStringLiteral("((j.ForfDato <= ? AND j.IsDateJob = 1) OR (j.GangTForfall > 0 AND "
                              "j.IsDateJob = 0 AND j.GangTForfall <= ?))");
        // Example: hours "1200" selects running-hour jobs due above 0 and at most 1200; the date
        // limit is the given day at midnight.
        values << atMidnight(c.date.isValid() ? c.date : zeroDate()) << c.hours;
    }
    if (c.departmentId) {
        sql += QStringLiteral(" AND j.DepartmentId = ?");
        values << *c.departmentId;
    }
    if (c.jobTypeId) {
        sql += QStringLiteral(" AND j.JobTypeId = ?");
        values << *c.jobTypeId;
    }
    if (c.mainFrom && c.mainTo) {
        sql += QStringLiteral(" AND j.CompNr >= ? AND j.CompNr <= ?");
        values << *c.mainFrom << *c.mainTo;
    }
    sql += QStringLiteral(" ORDER BY j.UNDERCOMPN, j.ID");

    Report r;
    r.layout.title = QStringLiteral("Joborders");
    // writeIn yields an empty label cell, flagged as a write-in line at least two lines tall, for
    // the columns completed by hand.
    auto caption = [](double x, double w, const char* text) {
        return labelCell(x, w, QString::fromLatin1(text));
    };
    auto writeIn = [](double x, double w) {
        CellFormat c = labelCell(x, w, QString());
        c.writeInLine = true;
        c.minLines = 2;
        return c;
    };
    BandFormat order;
    order.rows = {
        {{caption(0, 40, "Component No."), caption(40, 150, "Component name")}},
        {{fieldCell(0, 40, 0, FontRole::Bold), fieldCell(40, 150, 1, FontRole::Bold)}},
        {{caption(0, 40, "Job type"), caption(40, 40, "Department"),
          caption(80, 55, "Expire r. hours"), caption(135, 55, "Running hours interv.")},
         1.5},
        {{fieldCell(0, 40, 2), fieldCell(40, 40, 3), fieldCell(80, 55, 4), fieldCell(135, 55, 5)}},
        {{caption(0, 190, "Job name")}, 1.5},
        {{fieldCell(0, 190, 6)}},
        {{caption(0, 190, "Job description")}, 1.5},
        {{fieldCell(0, 190, 7)}},
        {{caption(0, 40, "Date expire"), caption(40, 40, "Date interval"),
          caption(80, 35, "Date completed"), caption(115, 40, "R. hours completed at"),
          caption(155, 35, "Signature")},
         1.5},
        {{fieldCell(0, 40, 8), fieldCell(40, 40, 9), writeIn(80, 35), writeIn(115, 40),
          writeIn(155, 35)}}};
    order.rules = {{0, 190, true}};
    order.paddingTop = 2;
    order.paddingBottom = 3;
    r.layout.bands = {order};
    r.source = std::make_unique<JobOrders>(db, sql, values);
    return r;
}

} // namespace tidewell
