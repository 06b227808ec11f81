/*
 * Builds the "Spare parts" report. Build appends the optional filters to the base query and orders
 * it by UnderCompN, so each component's parts are adjacent. SpareParts emits a Component header
 * band whenever opensGroup signals a new component, followed by one SparePart band per part. The
 * stock cell is drawn red on marked bands.
 */
#include "TfrmSparePartsReport.h"

#include "ReportRows.h"

namespace tidewell {

namespace {

// The main component's name is looked up by the number's value (Val of the old engine), which
// matches a whole number only: spare parts of sub components are named by the sub component.
const QString kColumns = QStringLiteral(
    "SELECT r.UnderCompN, r.SerieNr, r.Navn, r.KFSikkerhet, r.MinStock, r.CurrentStock, "
    "  (SELECT ld.Navn FROM Leverandoer ld WHERE ld.ID = r.SupplierId) AS Leverandoer, "
    "  (SELECT sc.Name FROM SparesCategory sc WHERE sc.ID = r.SparesCategoryId) AS Type, "
    "  (SELECT hc.Navnet FROM HovedComp hc WHERE hc.CompNr = CAST(r.UnderCompN AS REAL) "
    "   ORDER BY hc.CompNr DESC LIMIT 1) AS HovedCompTekst, "
    "  (SELECT uc.Teksten FROM UnderComp uc WHERE uc.UnderKompNr = r.UnderCompN "
    "   ORDER BY uc.ID DESC LIMIT 1) AS UnderCompTekst "
    "FROM ResDeler r WHERE r.IsDeleted = 0");

class SpareParts final : public QueryBandSource {
public:
    SpareParts(Database& db, const QString& sql, const QVariantList& values)
        : QueryBandSource(db, sql, values) {}

private:
    // Clearing the remembered component on rewind lets the first row of a new pass print its
    // header again.
    void reset() override { component_.reset(); }
    void row(const QSqlQuery& q) override {
        const QString component = q.value(0).toString();
        // The header shows the component number and a name built from the sub component text and
        // the main component text.
        if (opensGroup(component_, component))
            emitBand(componentHeader(
                TfrmSparePartsReport::Component, component,
                reporttext::componentName(q.value(9).toString(), q.value(8).toString())));
        // NULL reads as 0, so a missing minimum never marks the band.
        const qint64 minimum = q.value(4).toLongLong();
        const qint64 stock = q.value(5).toLongLong();
        Band b(TfrmSparePartsReport::SparePart,
               {q.value(1).toString(), q.value(7).toString(), q.value(2).toString(),
                q.value(6).toString(), reporttext::yesNo(q.value(3)),
                minimum == 0 ? QString() : QString::number(minimum),
                minimum == 0 && stock == 0 ? QString() : QString::number(stock)});
        b.marked = minimum > 0 && stock < minimum;
        emitBand(std::move(b));
    }

    std::optional<QString> component_;
};

} // namespace

Report TfrmSparePartsReport::Build(Database& db, const SparesCriteria& c) {
    QString sql = kColumns;
    QVariantList values;
    if (c.departmentId) {
        sql += QStringLiteral(" AND r.DepartmentId = ?");
        values << *c.departmentId;
    }
    if (c.categoryId) {
        sql += QStringLiteral(" AND r.SparesCategoryId = ?");
        values << *c.categoryId;
    }
    if (c.critical) {
        sql += QStringLiteral(" AND r.KFSikkerhet = ?");
        // true binds 1 and false binds 0 for KFSikkerhet; an empty choice adds no condition.
        values << (*c.critical ? 1 : 0);
    }
    // Ordering by name within a component, then by ID, keeps parts with the same name in a fixed
    // order.
    sql += QStringLiteral(" ORDER BY r.UnderCompN, r.Navn, r.ID");

    Report r;
    r.layout.title = QStringLiteral("Spare parts");
    r.layout.orientation = QPageLayout::Landscape;
    r.layout.designWidth = 277;
    r.layout.headings = {{QStringLiteral("Serialnr"), 0, 35},
                         {QStringLiteral("Category"), 35, 35},
                         {QStringLiteral("Name"), 70, 75},
                         {QStringLiteral("Supplier"), 145, 55},
                         {QStringLiteral("Critical"), 200, 22},
                         {QStringLiteral("Minimum"), 222, 27, Qt::AlignRight},
                         {QStringLiteral("Stock"), 249, 28, Qt::AlignRight}};
    BandFormat component;
    component.rows = {{{fieldCell(0, 35, 0, FontRole::BoldUnderline),
                        fieldCell(35, 165, 1, FontRole::BoldUnderline)}}};
    component.paddingTop = 2;
    component.paddingBottom = 0.5;
    component.keepWithNext = true;
    CellFormat stock = fieldCell(249, 28, 6, FontRole::Normal, Qt::AlignRight);
    // This is the only cell that follows the band's marked flag.
    stock.redWhenMarked = true;
    BandFormat spare;
    spare.rows = {
        {{fieldCell(0, 35, 0), fieldCell(35, 35, 1), fieldCell(70, 75, 2), fieldCell(145, 55, 3),
          fieldCell(200, 22, 4), fieldCell(222, 27, 5, FontRole::Normal, Qt::AlignRight), stock}}};
    spare.paddingTop = 0.3;
    // Component and SparePart index these two formats in this order.
    r.layout.bands = {component, spare};
    r.source = std::make_unique<SpareParts>(db, sql, values);
    return r;
}

} // namespace tidewell
