/*
 * Prints every Leverandoer row as one landscape line of name, address, phone, fax and e-mail. The
 * rows are ordered by Navn and then ID, so suppliers with the same name keep a fixed order.
 */
#include "TfrmSupplierListReport.h"

#include "ReportRows.h"

namespace tidewell {

namespace {

class Suppliers final : public QueryBandSource {
public:
    explicit Suppliers(Database& db)
        : QueryBandSource(db,
                          QStringLiteral("SELECT Navn, ADRESSE, TELEFON, FAX, E_POST FROM "
                                         "Leverandoer ORDER BY Navn, ID"),
                          {}) {}

private:
    void row(const QSqlQuery& q) override {
        Band b;
        // The five selected columns become fields 0 to 4 in select order, and each cell of the
        // single default-format band prints one of them. A NULL column prints as empty text.
        for (int i = 0; i < 5; ++i)
            b.fields << q.value(i).toString();
        emitBand(std::move(b));
    }
};

} // namespace

Report TfrmSupplierListReport::Build(Database& db) {
    Report r;
    r.layout.title = QStringLiteral("Supplier list");
    r.layout.orientation = QPageLayout::Landscape;
    r.layout.designWidth = 277;
    r.layout.headings = {{QStringLiteral("Name"), 0, 55},
                         {QStringLiteral("Adress"), 55, 80},
                         {QStringLiteral("Telephone"), 135, 40},
                         {QStringLiteral("Fax"), 175, 40},
                         {QStringLiteral("Email"), 215, 62}};
    BandFormat detail;
    detail.rows = {{{fieldCell(0, 55, 0), fieldCell(55, 80, 1), fieldCell(135, 40, 2),
                     fieldCell(175, 40, 3), fieldCell(215, 62, 4)}}};
    detail.paddingTop = 0.4;
    r.layout.bands = {detail};
    r.source = std::make_unique<Suppliers>(db);
    return r;
}

} // namespace tidewell
