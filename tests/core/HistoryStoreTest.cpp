/*
 * Checks how HistoryStore writes unscheduled events into Historikk and how it reads one history
 * row back as a HistoryItemView together with its job. Each test builds a throwaway register
 * through TempRegister and fills it either through the store or through RegisterBuilder. It then
 * compares rows flattened to pipe-joined text.
 */
#include "core/signout/HistoryStore.h"
#include "RegisterBuilder.h"
#include "TableRows.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Puts all 14 view fields in a fixed order, so one string comparison checks the whole item. An
// absent item reads as none, which a joined row never gives, since a row always has 13 separators.
QString shown(const std::optional<HistoryItemView>& v) {
    if (!v)
        return QStringLiteral("none");
    return QStringList{v->component,    v->dateCompleted, v->hoursCompleted, v->performedBy,
                       v->whatWasDone,  v->dateExpired,   v->hoursExpired,   v->jobName,
                       v->department,   v->jobType,       v->nextDate,       v->nextHours,
                       v->dateInterval, v->hoursInterval}
        .join(QLatin1Char('|'));
}

TEST(HistoryStoreTest, AnUnscheduledEventIsStoredWithoutJobAndWithoutDuePoint) {
    test::TempRegister reg;
    HistoryStore store(*reg.db);
    // The component 101.01 is stored under main number 101 with JobbID -1 and with no ForvGtUtf or
    // ForvDtoUtf, because an unscheduled event has no job and so no due point. The date comes back
    // in ISO form.
    store.insertUnscheduledEvent(QStringLiteral("101.01"), 12000, QStringLiteral("KN"),
                                 QDate(2026, 12, 13), QStringLiteral("Leak fixed"));
    // Leaving the running hours out stores NULL in GTUtfoert, not 0.
    store.insertUnscheduledEvent(QStringLiteral("101"), std::nullopt, QStringLiteral("KN"),
                                 QDate(2026, 12, 13), QStringLiteral("Looked at"));
    EXPECT_EQ(test::rows(*reg.db,
                         QStringLiteral("SELECT CompNr, UNDERCOMPN, JobbID, GTUtfoert, ForvGtUtf, "
                                        "ForvDtoUtf, HvemGJ, DatoUFRT, InfoHBleG FROM Historikk")),
              (QStringList{QStringLiteral("101|101.01|-1|12000|null|null|KN|2026-12-13|Leak fixed"),
                           QStringLiteral("101|101|-1|null|null|null|KN|2026-12-13|Looked at")}));
}

TEST(HistoryStoreTest, AHistoryItemShowsItsJobOrWhatStandsInItsPlace) {
    test::TempRegister reg;
    test::RegisterBuilder build(*reg.db);
    build.dateJob(QStringLiteral("101"), QStringLiteral("Change oil"), QDate(2027, 6, 1), 6)
        .type(4)
        .department(2)
        .signedOut(QDate(2026, 12, 1), QStringLiteral("Oil changed"), QStringLiteral("KN"))
        .set(QStringLiteral("ForvDtoUtf"), QStringLiteral("2026-12-01"))
        .hourJob(QStringLiteral("101"), QStringLiteral("Overhaul"), 20000, 8000)
        .signedOut(QDate(2026, 12, 2), QStringLiteral("Overhauled"))
        .set(QStringLiteral("GTUtfoert"), 12010)
        .set(QStringLiteral("ForvGtUtf"), 12000)
        .history(QStringLiteral("101"), QDate(2026, 12, 3), QStringLiteral("Leak fixed"))
        .history(QStringLiteral("101"), QDate(2026, 12, 4), QStringLiteral("Hours set"),
                 QStringLiteral("AD"), -2)
        .history(QString(), QDate(), QString(), QString(), 999);
    // Item 1 is a date job, so its hour columns show -, and item 2 is an hour job, so its date
    // columns do. Items 3 and 4 have no real job, so a fixed text fills the job-name column. Dates
    // read as dd.MM.yyyy.
    HistoryStore store(*reg.db);
    const struct {
        qint64 id;
        const char* shown;
    } items[] = {
        {1, "101|01.12.2026|-|KN|Oil changed|01.12.2026|-|Change oil|M|Kon|01.06.2027|-|6 Mnds|-"},
        {2, "101|02.12.2026|12010|AD|Overhauled|-|12000|Overhaul|-|-|-|20000|-|8000"},
        {3, "101|03.12.2026|-|AD|Leak fixed|-|-|Unscheduled event (service report)|-|-|-|-|-|-"},
        {4, "101|04.12.2026|-|AD|Hours set|-|-|Change in runnning hour mainlist|-|-|-|-|-|-"},
        {5, "-|-|-|-||-|-|-|-|-|-|-|-|-"}, // its job is gone
        {6, "none"},
    };
    for (const auto& item : items)
        EXPECT_EQ(shown(store.historyItem(item.id)), QLatin1String(item.shown)) << item.id;
}

} // namespace
