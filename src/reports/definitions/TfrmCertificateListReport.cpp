/*
 * Builds the certificate list report. One query reads every undeleted job of main component 112,
 * ordered by component number. The Certificates source turns those rows into a component header
 * band whenever the number changes, plus one certificate band per row. Build sets the two band
 * layouts and attaches the source.
 */
#include "TfrmCertificateListReport.h"

#include "ReportRows.h"

namespace tidewell {

namespace {

// A component number held by more than one row names the newest of them.
const QString kSql = QStringLiteral(
    "SELECT j.UNDERCOMPN, j.ForfDato, j.IntrvDato, j.AarMnd, j.Myndighet, j.SUtstDato, "
    "  j.Jobbordre, "
    "  (SELECT hc.Navnet FROM HovedComp hc WHERE hc.CompNr = j.CompNr "
    "   ORDER BY hc.rowid DESC LIMIT 1) AS HovedCompTekst, "
    "  (SELECT uc.Teksten FROM UnderComp uc WHERE uc.UnderKompNr = j.UNDERCOMPN "
    "   ORDER BY uc.ID DESC LIMIT 1) AS UnderCompTekst "
    "FROM Jobber j WHERE j.CompNr = 112 AND j.IsDeleted = 0 "
    "ORDER BY j.UNDERCOMPN, j.ID");

class Certificates final : public QueryBandSource {
public:
    explicit Certificates(Database& db) : QueryBandSource(db, kSql, {}) {}

private:
    // Forgetting the current component at each run makes the first row of a reread open its group
    // again.
    void reset() override { component_.reset(); }
    void row(const QSqlQuery& q) override {
        const QString component = q.value(0).toString();
        if (opensGroup(component_, component))
            emitBand(componentHeader(
                TfrmCertificateListReport::Component, component,
                reporttext::componentName(q.value(8).toString(), q.value(7).toString())));
        emitBand(
            Band(TfrmCertificateListReport::Certificate,
                 {reporttext::date(q.value(1)), reporttext::interval(q.value(2), q.value(3)),
                  q.value(4).toString(), reporttext::date(q.value(5)), q.value(6).toString()}));
    }

    std::optional<QString> component_;
};

} // namespace

Report TfrmCertificateListReport::Build(Database& db) {
    Report r;
    r.layout.title = QStringLiteral("Certificate list");
    BandFormat component;
    component.rows = {{{labelCell(0, 190, QStringLiteral("Component"))}},
                      {{fieldCell(0, 35, 0, FontRole::BoldUnderline),
                        fieldCell(35, 155, 1, FontRole::BoldUnderline)}}};
    component.rules = {{0, 190, true}};
    component.paddingTop = 4;
    component.paddingBottom = 1.5;
    component.keepWithNext = true;
    BandFormat certificate;
    certificate.rows = {
        {{labelCell(0, 35, QStringLiteral("Date expire")),
          labelCell(35, 35, QStringLiteral("Interval")),
          labelCell(70, 80, QStringLiteral("Authority")),
          labelCell(150, 40, QStringLiteral("Issued (date)"))}},
        {{fieldCell(0, 35, 0), fieldCell(35, 35, 1), fieldCell(70, 80, 2), fieldCell(150, 40, 3)}},
        {{labelCell(0, 190, QStringLiteral("Certificate"))}, 1},
        {{fieldCell(0, 190, 4)}}};
    certificate.paddingTop = 1.5;
    certificate.paddingBottom = 1.5;
    // Listed in the order of the Format enum, Component then Certificate, matching the format
    // values the bands above are emitted with.
    r.layout.bands = {component, certificate};
    r.source = std::make_unique<Certificates>(db);
    return r;
}

} // namespace tidewell
