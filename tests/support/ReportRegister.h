/*
 * Fills an open register with a fixed set of rows: main and sub components, specifications,
 * counters, jobs, suppliers, spare categories, spare parts, spare consumption and history. Later
 * tables point at earlier rows by their position in insertion order (spare 1, job 3 and so on), so
 * moving, adding or removing an insert shifts those references. Several rows come in contrasting
 * pairs (deleted against live, priced against unpriced, inside against outside the reported
 * period), so that each case the reports distinguish has a row on both sides.
 */
#pragma once

#include "core/db/Database.h"

#include <QString>
#include <QVariant>

namespace tidewell::test {

/// A small register that holds a case of every rule the reports print, as of 13.12.2026.
/// Code lists: departments D 1, M 2, E 3; job types Kla 1, Ser 2, Bes 3, Kon 4 (the seed).
inline void fillReportRegister(Database& db) {
    // 103 is flagged deleted but keeps a live sub component (103.01) and a history row, so the
    // deleted flag on the parent can be told apart from the one on the child.
    const QString main =
        QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet, IsDeleted) VALUES (?, ?, ?)");
    db.exec(main, {101, "Main engine", 0});
    db.exec(main, {102, "Auxiliary engine", 0}); // no sub components
    db.exec(main, {103, "Old pump", 1});
    db.exec(main, {112, "Certificates", 0});
    const QString sub = QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, "
                                       "ParentNodeNr, IsDeleted) VALUES (?, ?, ?, ?, ?)");
    // 101.02 is the only deleted sub under a live main component; the number is also kept in
    // ParentNodeNr as text.
    db.exec(sub, {101, "101.01", "Turbocharger", "101", 0});
    db.exec(sub, {101, "101.02", "Governor", "101", 1});
    db.exec(sub, {101, "101.10", "Cooler", "101", 0});
    db.exec(sub, {103, "103.01", "Impeller", "103", 0});
    db.exec(sub, {112, "112.01", "Hull", "112", 0});
    const QString spec = QStringLiteral(
        "INSERT INTO Spesifikasjoner (UnderKompNr, KriftiskFSikkerhet) VALUES (?, ?)");
    // Specifications are keyed by text, so a main component number ("101") and sub numbers share
    // one column; 101.01 is stored with the flag 0 rather than left without a row.
    db.exec(spec, {"101", 1});
    db.exec(spec, {"101.10", 1});
    db.exec(spec, {"101.01", 0});

    const QString counter = QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag) VALUES (?, ?)");
    db.exec(counter, {"101", 12000});
    db.exec(counter, {"101.01", 500});
    // Counter "999" belongs to no component in the register.
    db.exec(counter, {"999", 7});

    // Jobs 1-8.
    const QString job = QStringLiteral(
        "INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, Jobbdescr, JobTypeId, DepartmentId, "
        "IsDateJob, ForfDato, IntrvDato, AarMnd, IntrvGangTimer, GangTForfall, HListGTID, "
        "Myndighet, SUtstDato, IsDeleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A null value of string type, so that the bound parameter writes SQL NULL instead of an empty
    // string or zero.
    const QVariant none(QMetaType(QMetaType::QString));
    // Job 1 falls due one day before the reference day; job 2 falls due on that day but with a
    // time of day, so a comparison on date alone and one on date and time come out differently.
    db.exec(job, {101, "101.01", "Clean filter", "Open, clean and close", 4, 2, 1, "2026-12-12", 3,
                  "Mnds", 0, 0, "0", none, none, 0});
    db.exec(job, {101, "101", "Check alarms", "", 1, 3, 1, "2026-12-13 15:00:00", 1, "Years", 0, 0,
                  "0", none, none, 0});
    // Counter jobs: against the counter 12000 of component 101, job 3's due value 11000 lies 1000
    // below it and job 4's 13000 lies 1000 above it.
    db.exec(job, {101, "101", "Overhaul", "Per maker's manual", 4, 2, 0, none, 0, "", 8000, 11000,
                  "101", none, none, 0});
    db.exec(job, {101, "101", "Replace bearings", "", 4, 2, 0, none, 0, "", 8000, 13000, "101",
                  none, none, 0});
    // Job 5 is deleted; its only history row is deleted as well.
    db.exec(job, {102, "102", "Deleted job", "", 4, 2, 1, "2026-01-01", 1, "Mnds", 0, 0, "0", none,
                  none, 1});
    db.exec(job, {102, "102", "Inspect", "", 3, 1, 1, "2027-02-01", 6, "Mnds", 0, 0, "0", none,
                  none, 0});
    // Jobs 7 and 8 alone carry an authority and an issue date, one on a sub component and one on
    // the main component.
    db.exec(job, {112, "112.01", "Load line certificate", "", 2, 1, 1, "2027-06-30", 5, "Years", 0,
                  0, "0", "DNV", "2022-06-30", 0});
    db.exec(job, {112, "112", "Safety equipment certificate", "", 2, 1, 1, "2027-01-15", 1, "Years",
                  0, 0, "0", "Flag state", "2026-01-15", 0});

    const QString supplier = QStringLiteral(
        "INSERT INTO Leverandoer (Navn, ADRESSE, TELEFON, FAX, E_POST) VALUES (?, ?, ?, ?, ?)");
    db.exec(supplier, {"Wartsila", "Vaasa", "+358 1", "+358 2", "parts@wartsila.test"}); // 1
    db.exec(supplier, {"ABB Turbo", "Baden", "+41 1", "", "turbo@abb.test"});            // 2
    const QString category = QStringLiteral("INSERT INTO SparesCategory (Name) VALUES (?)");
    db.exec(category, {"Filters"}); // 1
    db.exec(category, {"Seals"});   // 2

    // Spare parts 1-5.
    const QString spare = QStringLiteral(
        "INSERT INTO ResDeler (UnderCompN, Navn, SerieNr, KFSikkerhet, UnitPrice, MinStock, "
        "CurrentStock, SupplierId, DepartmentId, SparesCategoryId, IsDeleted) VALUES (?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?)");
    // Spare 1 holds 3 against a minimum of 5; spare 2 holds 0 against a minimum of 0; spare 4 is
    // deleted; spare 5 alone belongs to department 3.
    db.exec(spare, {"101.01", "Oil filter", "F-1", 1, 12.5, 5, 3, 2, 2, 1, 0});
    db.exec(spare, {"101.01", "Gasket", "G-7", 0, 4.0, 0, 0, 1, 2, 2, 0});
    db.exec(spare, {"101", "Piston ring", "P-2", 0, 100.0, 2, 4, 1, 2, 2, 0});
    db.exec(spare, {"101", "Scrapped ring", "P-3", 0, 1.0, 0, 1, 1, 2, 2, 1});
    db.exec(spare, {"102", "Fuel valve", "V-9", 1, 80.0, 1, 1, 1, 3, 1, 0});

    const QString consumed = QStringLiteral("INSERT INTO SpareConsumeLogg (SpareId, JobId, "
                                            "CreatedDate, AmountConsumed, CurrentUnitPrice) "
                                            "VALUES (?, ?, ?, ?, ?)");
    // Priced rows in range give, for example, 2 × 12.5 = 25 for spare 1 and 3 × 4.0 = 12 for spare
    // 2 on job 1.
    db.exec(consumed, {1, 1, "2026-06-01", 2, 12.5});
    db.exec(consumed, {2, 1, "2026-06-01", 3, 4.0});
    db.exec(consumed, {3, 3, "2026-09-10 10:30:00", 1, 100.0});
    db.exec(consumed, {5, 6, "2026-12-13", 1, 80.0});          // on the "To date" at midnight
    db.exec(consumed, {1, 1, "2026-12-13 08:00:00", 1, 12.5}); // after midnight: not included
    db.exec(consumed, {2, 1, "2026-07-01", 5, 0});             // no price: not included
    db.exec(consumed, {1, 1, "2025-12-12", 1, 12.5});          // before the "From date"

    const QString history = QStringLiteral(
        "INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, HvemGJ, InfoHBleG, "
        "GTUtfoert, IsLogItem, IsDeleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // JobbID carries a job id for done jobs and a negative value otherwise; -2 appears only with
    // IsLogItem 1 and a counter reading in GTUtfoert.
    db.exec(history, {101, "101.01", 1, "2026-09-12", "JH", "Filter cleaned", none, 0, 0});
    db.exec(history, {101, "101.01", 1, "2026-06-12", "OK", "Filter cleaned, worn", none, 0, 0});
    db.exec(history, {101, "101.01", -1, "2026-07-01", "JH", "Oil leak found", none, 0, 0});
    db.exec(history, {101, "101", -2, "2026-08-01", "JH", "Counter set to 11500", 11500, 1, 0});
    db.exec(history, {101, "101", 3, "2026-10-01", "AB", "Overhauled", 11800, 0, 0});
    // History on deleted sub 101.02 and on deleted main component 103, next to a deleted history
    // row for job 5.
    db.exec(history, {101, "101.02", -1, "2026-05-05", "PS", "Governor hunting", none, 0, 0});
    db.exec(history, {102, "102", 5, "2026-04-04", "PS", "Done before deletion", none, 0, 1});
    db.exec(history, {103, "103", -1, "2026-03-03", "AB", "Pump seized", none, 0, 0});
    db.exec(history, {101, "101.01", 1, "2025-01-01", "OK", "Too old", none, 0, 0});
}

} // namespace tidewell::test
