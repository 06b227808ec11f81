/*
 * Builds the "Spare parts cost" report. Build binds the date range and any optional filters into
 * one query. Consumptions walks the rows in CreatedDate order, opening a Consumed header whenever
 * the timestamp text changes, printing each consumption with its price, and closing each group
 * with a GroupSum. The running sums live in the source and are cleared by reset, so a rewound
 * source totals afresh; finish adds the last GroupSum and the Total.
 */
#include "TfrmSparePartsCostReport.h"

#include "ReportRows.h"
#include "core/common/TMiscUtils.h"
#include "core/db/SqlValues.h"

namespace tidewell {

namespace {

const QString kColumns = QStringLiteral(
    "SELECT s.CreatedDate, r.Navn, s.AmountConsumed, s.CurrentUnitPrice, "
    "  (SELECT sc.Name FROM SparesCategory sc WHERE sc.ID = r.SparesCategoryId) AS SpareCategory, "
    "  (SELECT dp.Jobbordre FROM Jobber dp WHERE dp.ID = s.JobId) AS Jobname, "
    "  (SELECT lv.Navn FROM Leverandoer lv WHERE lv.ID = r.SupplierId) AS SupplierName "
    "FROM SpareConsumeLogg s LEFT OUTER JOIN ResDeler r ON r.ID = s.SpareId "
    "WHERE s.CurrentUnitPrice > 0 AND s.CreatedDate >= ? AND s.CreatedDate <= ?");

class Consumptions final : public QueryBandSource {
public:
    Consumptions(Database& db, const QString& sql, const QVariantList& values)
        : QueryBandSource(db, sql, values) {}

private:
    void reset() override {
        moment_.reset();
        groupSum_ = 0;
        total_ = 0;
    }
    void row(const QSqlQuery& q) override {
        const QString moment = q.value(0).toString();
        // Groups follow the exact CreatedDate text, so rows that differ by a second form separate
        // groups.
        if (moment_ != moment) {
            closeGroup();
            moment_ = moment;
            const QString text = reporttext::dateTime(q.value(0));
            emitBand(Band(TfrmSparePartsCostReport::Consumed, {text}).outlined(0, text));
        }
        const qint64 amount = q.value(2).toLongLong();
        const double unitPrice = q.value(3).toDouble();
        // Example: 3 units at 12.50 give 37.50, which is added to both the group sum and the
        // total.
        const double price = static_cast<double>(amount) * unitPrice;
        groupSum_ += price;
        total_ += price;
        emitBand(Band(TfrmSparePartsCostReport::Consumption,
                      {q.value(1).toString(), q.value(6).toString(), q.value(4).toString(),
                       q.value(5).toString(), QString::number(amount),
                       TMiscUtils::FormatCurrency(unitPrice), TMiscUtils::FormatCurrency(price)}));
    }
    void finish() override {
        // With no rows, nothing is printed, not even a zero total.
        if (!moment_)
            return;
        closeGroup();
        emitBand(Band(TfrmSparePartsCostReport::Total, {TMiscUtils::FormatCurrency(total_)}));
    }
    // Prints the sum of the group just ended, if one was open, and starts the next group at zero.
    void closeGroup() {
        if (moment_)
            emitBand(
                Band(TfrmSparePartsCostReport::GroupSum, {TMiscUtils::FormatCurrency(groupSum_)}));
        groupSum_ = 0;
    }

    std::optional<QString> moment_;
    double groupSum_ = 0;
    double total_ = 0;
};

} // namespace

SparesCostCriteria SparesCostCriteria::defaults(const QDate& today) {
    SparesCostCriteria c;
    // The range is counted back in days, not as a calendar year.
    c.fromDate = today.addDays(-365);
    c.toDate = today;
    return c;
}

Report TfrmSparePartsCostReport::Build(Database& db, const SparesCostCriteria& c) {
    QString sql = kColumns;
    // The from date is bound as a date and the to date as that day's midnight, filling the two
    // placeholders at the end of kColumns.
    QVariantList values{dateValue(c.fromDate), atMidnight(c.toDate)};
    // Each filter pairs its clause with a pointer to its optional id. The loop appends clause and
    // value together, so the bound values stay in placeholder order.
    const std::pair<const char*, const std::optional<qint64>*> filters[] = {
        {" AND r.DepartmentId = ?", &c.departmentId},
        {" AND r.SupplierId = ?", &c.supplierId},
        {" AND r.SparesCategoryId = ?", &c.categoryId}};
    for (const auto& [condition, id] : filters) {
        if (*id) {
            sql += QLatin1String(condition);
            values << **id;
        }
    }
    sql += QStringLiteral(" ORDER BY s.CreatedDate, s.ID");

    Report r;
    r.layout.title = QStringLiteral("Spare parts cost");
    r.layout.orientation = QPageLayout::Landscape;
    r.layout.designWidth = 277;
    r.layout.headings = {{QStringLiteral("Spare name"), 0, 60},
                         {QStringLiteral("Supplier"), 60, 50},
                         {QStringLiteral("Category"), 110, 35},
                         {QStringLiteral("Job name"), 145, 62},
                         {QStringLiteral("Units"), 207, 18, Qt::AlignRight},
                         {QStringLiteral("Unit price"), 225, 25, Qt::AlignRight},
                         {QStringLiteral("Price"), 250, 27, Qt::AlignRight}};
    BandFormat consumed;
    consumed.rows = {{{fieldCell(0, 120, 0, FontRole::BoldUnderline)}}};
    consumed.paddingTop = 2;
    consumed.paddingBottom = 0.5;
    consumed.keepWithNext = true;
    BandFormat consumption;
    consumption.rows = {
        {{fieldCell(0, 60, 0), fieldCell(60, 50, 1), fieldCell(110, 35, 2), fieldCell(145, 62, 3),
          fieldCell(207, 18, 4, FontRole::Normal, Qt::AlignRight),
          fieldCell(225, 25, 5, FontRole::Normal, Qt::AlignRight),
          fieldCell(250, 27, 6, FontRole::Normal, Qt::AlignRight)}}};
    consumption.paddingTop = 0.3;
    BandFormat sum;
    sum.rows = {{{fieldCell(250, 27, 0, FontRole::Bold, Qt::AlignRight)}}};
    sum.rules = {{252, 277, false}};
    sum.paddingTop = 1;
    BandFormat total;
    total.rows = {
        {{labelCell(190, 60, QStringLiteral("Total price:"), FontRole::Bold, Qt::AlignRight),
          fieldCell(250, 27, 0, FontRole::Bold, Qt::AlignRight)}}};
    total.paddingTop = 4;
    // The bands are listed in Format order, so Consumed, Consumption, GroupSum and Total each
    // select their own band format.
    r.layout.bands = {consumed, consumption, sum, total};
    r.source = std::make_unique<Consumptions>(db, sql, values);
    return r;
}

} // namespace tidewell
