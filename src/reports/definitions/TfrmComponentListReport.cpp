/*
 * Builds the component list report. One query joins every undeleted main component to its sub
 * components. The Components source prints a header for each main component, then a band for each
 * sub component that is neither blank nor deleted. Each main and sub band also shows a Yes or No
 * from the first matching Spesifikasjoner row, under the heading "Critical for safety".
 */
#include "TfrmComponentListReport.h"

#include "ReportRows.h"

namespace tidewell {

namespace {

// The outer join yields one row with null sub columns for a main component without sub components.
// A main's specification is matched by its number cast to text.
const QString kSql =
    QStringLiteral("SELECT h.CompNr, h.Navnet, u.UnderKompNr, u.Teksten, u.IsDeleted, "
                   "  (SELECT s.KriftiskFSikkerhet FROM Spesifikasjoner s "
                   "   WHERE s.UnderKompNr = CAST(h.CompNr AS TEXT) LIMIT 1) AS HovedCompKFS, "
                   "  (SELECT s.KriftiskFSikkerhet FROM Spesifikasjoner s "
                   "   WHERE s.UnderKompNr = u.UnderKompNr LIMIT 1) AS UnderCompKFS "
                   "FROM HovedComp h LEFT OUTER JOIN UnderComp u ON h.CompNr = u.CompNr "
                   "WHERE h.IsDeleted = 0 "
                   "ORDER BY h.CompNr, u.UnderKompNr, u.ID");

class Components final : public QueryBandSource {
public:
    explicit Components(Database& db) : QueryBandSource(db, kSql, {}) {}

private:
    // Clearing the current main at each run makes a reread print the first header again.
    void reset() override { main_.reset(); }
    void row(const QSqlQuery& q) override {
        const qint64 main = q.value(0).toLongLong();
        // Grouping is by the numeric main number; the ORDER BY makes the rows of one main arrive
        // together.
        if (main_ != main) {
            main_ = main;
            const QString number = q.value(0).toString();
            const QString name = q.value(1).toString();
            // A missing specification reads as null, which yesNo prints as No.
            emitBand(Band(TfrmComponentListReport::MainComponent,
                          {number, name, reporttext::yesNo(q.value(5))})
                         .outlined(0, number + QLatin1Char(' ') + name));
        }
        // A main component without sub components prints its header only; deleted sub
        // components are not printed.
        const QString sub = q.value(2).toString();
        if (sub.trimmed().isEmpty() || q.value(4).toInt() != 0)
            return;
        emitBand(Band(TfrmComponentListReport::SubComponent,
                      {sub, q.value(3).toString(), reporttext::yesNo(q.value(6))}));
    }

    std::optional<qint64> main_;
};

} // namespace

Report TfrmComponentListReport::Build(Database& db) {
    Report r;
    r.layout.title = QStringLiteral("Component list");
    r.layout.headings = {{QStringLiteral("Comp.nr"), 0, 35},
                         {QStringLiteral("Component name"), 35, 120},
                         {QStringLiteral("Critical for safety"), 155, 35}};
    BandFormat main;
    main.rows = {{{fieldCell(0, 35, 0, FontRole::BoldUnderline),
                   fieldCell(35, 120, 1, FontRole::BoldUnderline), fieldCell(155, 35, 2)}}};
    main.paddingTop = 2;
    main.paddingBottom = 0.5;
    main.keepWithNext = true;
    BandFormat sub;
    sub.rows = {{{fieldCell(0, 35, 0), fieldCell(35, 120, 1), fieldCell(155, 35, 2)}}};
    sub.paddingTop = 0.3;
    r.layout.bands = {main, sub};
    r.source = std::make_unique<Components>(db);
    return r;
}

} // namespace tidewell
