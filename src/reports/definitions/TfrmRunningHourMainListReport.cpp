/*
 * Lists every Gangtimer row as one detail band with the component number, a name and today's
 * reading, ordered by CompNr and then Id. Counters picks the name for each row: the sub component
 * text when HasSub is set, otherwise the main component name.
 */
#include "TfrmRunningHourMainListReport.h"

#include "ReportRows.h"

namespace tidewell {

namespace {

// The name of a counter's component: the sub component with that number when there is one (of
// a main component that exists), else the main component with that number.
const QString kSql = QStringLiteral(
    "SELECT g.CompNr, g.Idag, "
    "  EXISTS (SELECT 1 FROM UnderComp u JOIN HovedComp h ON h.CompNr = u.CompNr "
    "          WHERE u.UnderKompNr = g.CompNr) AS HasSub, "
    "  (SELECT u.Teksten FROM UnderComp u JOIN HovedComp h ON h.CompNr = u.CompNr "
    "   WHERE u.UnderKompNr = g.CompNr ORDER BY h.rowid, u.ID LIMIT 1) AS SubName, "
    "  (SELECT h.Navnet FROM HovedComp h WHERE h.CompNr = g.CompNr ORDER BY h.rowid LIMIT 1) "
    "    AS MainName "
    "FROM Gangtimer g ORDER BY g.CompNr, g.Id");

class Counters final : public QueryBandSource {
public:
    explicit Counters(Database& db) : QueryBandSource(db, kSql, {}) {}

private:
    void row(const QSqlQuery& q) override {
        // A default Band has format 0, which selects the single detail band in layout.bands.
        Band b;
        // When the number matches neither a sub component nor a main component, both names are
        // NULL and the name field prints empty.
        b.fields << q.value(0).toString()
                 << (q.value(2).toInt() != 0 ? q.value(3).toString() : q.value(4).toString())
                 << reporttext::number(q.value(1));
        emitBand(std::move(b));
    }
};

} // namespace

Report TfrmRunningHourMainListReport::Build(Database& db) {
    Report r;
    r.layout.title = QStringLiteral("Running hour mainlist");
    // The headings use the same x positions and widths as the detail cells, so each heading sits
    // over its column.
    r.layout.headings = {{QStringLiteral("Component nr."), 0, 35},
                         {QStringLiteral("Component name"), 35, 115},
                         {QStringLiteral("Running hours today"), 150, 40, Qt::AlignRight}};
    BandFormat detail;
    detail.rows = {{{fieldCell(0, 35, 0), fieldCell(35, 115, 1),
                     fieldCell(150, 40, 2, FontRole::Normal, Qt::AlignRight)}}};
    detail.paddingTop = 0.4;
    r.layout.bands = {detail};
    r.source = std::make_unique<Counters>(db);
    return r;
}

} // namespace tidewell
