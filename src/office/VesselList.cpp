/*
 * Builds the JSON list of the vessels the office holds. One GROUP BY query per office table counts
 * each vessel's rows. A second query reads the vessels, each with its newest package. Each
 * vessel's object joins the two results by vessel id.
 */
#include "VesselList.h"

#include "OfficeTables.h"
#include "PgConnection.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>

namespace tidewell::office {

namespace {

// A null column becomes a JSON null rather than an empty string.
QJsonValue textOrNull(const PgResult& r, int row, int column) {
    return r.isNull(row, column) ? QJsonValue() : QJsonValue(r.text(row, column));
}

/// "2026-12-13 08:30:00+00" as ISO-8601 ("2026-12-13T08:30:00Z"); a moment without a zone
/// stays without one.
QJsonValue momentOrNull(const PgResult& r, int row, int column) {
    if (r.isNull(row, column))
        return {};
    QString text = r.text(row, column);
    // Position 10 is the space between the date and the time of day in the server's text, and it
    // becomes the ISO 'T'. Any zone other than +00 is kept as sent.
    text.replace(10, 1, QLatin1Char('T'));
    if (text.endsWith(QLatin1String("+00")))
        text = text.chopped(3) + QLatin1Char('Z');
    return text;
}

} // namespace

QJsonArray VesselList::list(PgConnection& db) {
    QHash<int, QJsonObject> counts;
    // Counts are keyed by vessel id, then by table name. A vessel with no rows in a table has no
    // key for that table.
    for (const OfficeTable& t : OfficeTables::all()) {
        const PgResult r = db.exec(
            QStringLiteral("SELECT vessel_id, count(*) FROM %1 GROUP BY vessel_id").arg(t.name));
        for (int i = 0; i < r.rows(); ++i)
            counts[int(r.number(i, 0))].insert(t.name, r.number(i, 1));
    }
    // The lateral subquery picks one package per vessel: the newest import, and the higher id
    // among equal imports. LEFT JOIN keeps vessels with no package, and their package columns come
    // back null.
    const PgResult r = db.exec(QStringLiteral(
        "SELECT v.id, v.imo, v.name, date_trunc('second', p.imported), p.kind, "
        "v.snapshot_taken, v.register_version, v.first_seen, v.last_seen FROM vessels v "
        "LEFT JOIN LATERAL (SELECT imported, kind FROM packages WHERE vessel_id = v.id "
        "ORDER BY imported DESC, id DESC LIMIT 1) p ON true ORDER BY v.name, v.id"));
    QJsonArray vessels;
    for (int i = 0; i < r.rows(); ++i) {
        QJsonObject rows;
        const QJsonObject held = counts.value(int(r.number(i, 0)));
        // Every table appears in each vessel's rows. A missing count reads as 0, because toInteger
        // on an undefined value returns its default.
        for (const OfficeTable& t : OfficeTables::all())
            rows.insert(t.name, held.value(t.name).toInteger());
        vessels.append(QJsonObject{
            {QStringLiteral("imo"), textOrNull(r, i, 1)},
            {QStringLiteral("name"), r.text(i, 2)},
            {QStringLiteral("lastPackage"), momentOrNull(r, i, 3)},
            {QStringLiteral("lastPackageKind"), textOrNull(r, i, 4)},
            {QStringLiteral("lastSnapshot"), momentOrNull(r, i, 5)},
            {QStringLiteral("registerVersion"), textOrNull(r, i, 6)},
            {QStringLiteral("rows"), rows},
        });
    }
    return vessels;
}

} // namespace tidewell::office
