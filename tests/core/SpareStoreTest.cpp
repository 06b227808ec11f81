/*
 * Checks the spare-part, supplier and code-list stores against a fresh temporary register. Rows
 * come either from the stores or from RegisterBuilder writing columns directly. Results are read
 * back through the stores, through DetailPanes and through raw SQL via test::rows, whose expected
 * strings join columns with '|' and show SQL NULL as "null". The tests pin down trimming, optional
 * fields kept NULL, soft deletion, a newest-first consumption log, ordering by name, case-blind
 * code lookup, and the blank shown once a referenced supplier or code is removed.
 */
#include "core/spares/SpareStore.h"
#include "RegisterBuilder.h"
#include "TableRows.h"
#include "TempDir.h"
#include "core/model/DetailPanes.h"
#include "core/spares/CodeListStore.h"
#include "core/spares/SupplierStore.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Flattens choices to "name price" strings so a whole ordered list is compared in one assertion;
// an unpriced part prints as 0, as the expected "Belt 0" shows.
QStringList names(const std::vector<SpareChoice>& choices) {
    QStringList out;
    for (const SpareChoice& c : choices)
        out << QStringLiteral("%1 %2").arg(c.name).arg(c.unitPrice);
    return out;
}

TEST(SpareStoreTest, APartKeepsWhatWasNotGivenAsNullAndAnEditWithoutPriceKeepsThePrice) {
    test::TempRegister reg;
    SpareStore store(*reg.db);
    SparePart part;
    // Padded on purpose: the reloaded component is expected without the blanks.
    part.component = QStringLiteral(" 101.01 ");
    part.name = QStringLiteral("Gasket");
    part.critical = true;
    const qint64 id = store.insert(part);

    std::optional<SparePart> read = store.load(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->component, QStringLiteral("101.01"));
    EXPECT_TRUE(read->critical);
    EXPECT_FALSE(read->unitPrice);
    EXPECT_FALSE(read->minStock);
    EXPECT_FALSE(read->currentStock);

    // The first update stores price and stock. The second empties the price only in memory and
    // changes the make, yet the row still holds 12.5, so an update without a price keeps the
    // stored one. MinStock, never set, stays NULL.
    read->unitPrice = 12.5;
    read->currentStock = 7;
    store.update(*read);
    read->unitPrice.reset();
    read->make = QStringLiteral("MAN");
    store.update(*read);
    EXPECT_EQ(test::rows(*reg.db, QStringLiteral("SELECT UnderCompN, Navn, Fabrikat, UnitPrice, "
                                                 "MinStock, CurrentStock FROM ResDeler")),
              QStringList{QStringLiteral("101.01|Gasket|MAN|12.5|null|7")});
    // An id past the only row loads an empty optional rather than a default part.
    EXPECT_FALSE(store.load(id + 1));
}

TEST(SpareStoreTest, ChoicesLeaveOutDeletedPartsAndTheLogIsNewestFirst) {
    test::TempRegister reg;
    test::RegisterBuilder build(*reg.db);
    // Three parts sit under 101 and one under 101.1, which must not appear among the choices for
    // 101, so matching is on the whole component and not on a prefix. build.id() is read right
    // after each call to capture the row that call added.
    build.spare(QStringLiteral("101"), QStringLiteral("Filter"))
        .set(QStringLiteral("UnitPrice"), 20);
    const qint64 filter = build.id();
    build.spare(QStringLiteral("101"), QStringLiteral("Old pump"));
    const qint64 pump = build.id();
    build.spare(QStringLiteral("101"), QStringLiteral("Belt"))
        .spare(QStringLiteral("101.1"), QStringLiteral("Elsewhere"))
        .dateJob(QStringLiteral("101"), QStringLiteral("Change filter"), QDate(2027, 1, 1));
    const qint64 job = build.id();
    SpareStore store(*reg.db);
    // Choices keep insertion order and drop the soft-deleted part.
    store.markDeleted(pump);
    EXPECT_EQ(names(store.choicesFor(QStringLiteral("101"))),
              (QStringList{QStringLiteral("Filter 20"), QStringLiteral("Belt 0")}));
    EXPECT_TRUE(store.load(pump)); // the row stays for its consumption log

    const QString log = QStringLiteral("INSERT INTO SpareConsumeLogg (SpareId, JobId, CreatedDate, "
                                       "AmountConsumed, CurrentUnitPrice) VALUES (?, ?, ?, ?, ?)");
    // Rows are inserted out of date order, and the third names job 999, which this register lacks.
    // The expected log is sorted newest first and still lists that row, with an empty job name.
    reg.db->exec(log, {filter, job, QStringLiteral("2026-11-01"), 1, 18.0});
    reg.db->exec(log, {filter, job, QStringLiteral("2026-12-01"), 2, 20.0});
    reg.db->exec(log, {filter, 999, QStringLiteral("2026-10-01"), 3, 15.0});
    QStringList entries;
    for (const ConsumptionEntry& e : store.consumptionLog(filter))
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(e.date.toString(Qt::ISODate), e.jobName)
                       .arg(e.amount)
                       .arg(e.unitPrice);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("2026-12-01 Change filter 2 20"),
                                    QStringLiteral("2026-11-01 Change filter 1 18"),
                                    QStringLiteral("2026-10-01  3 15")}));
}

// insert takes a Supplier in field order with 0 as the id and returns the new id. list() sorts by
// name, so the renamed entry moves to its new place, and fields never given read back as empty
// texts.
TEST(SupplierStoreTest, SuppliersAreListedByNameAndARemovedOneLeavesItsPartsBlank) {
    test::TempRegister reg;
    SupplierStore suppliers(*reg.db);
    const qint64 wartsila = suppliers.insert({0,
                                              QStringLiteral("Wartsila"),
                                              QStringLiteral("Vaasa"),
                                              QStringLiteral("+358"),
                                              {},
                                              QStringLiteral("parts@wartsila.example"),
                                              {}});
    suppliers.insert({0, QStringLiteral("Alfa Laval"), {}, {}, {}, {}, {}});
    const qint64 man = suppliers.insert({0, QStringLiteral("MAN"), {}, {}, {}, {}, {}});

    Supplier edited = *suppliers.load(man);
    edited.name = QStringLiteral("Bergen Engines");
    edited.otherInfo = QStringLiteral("Call first");
    suppliers.update(edited);
    QStringList listed;
    for (const Supplier& s : suppliers.list())
        listed << s.name + QLatin1Char('|') + s.email + QLatin1Char('|') + s.otherInfo;
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Alfa Laval||"),
                                   QStringLiteral("Bergen Engines||Call first"),
                                   QStringLiteral("Wartsila|parts@wartsila.example|")}));

    // The part is linked by writing SupplierId directly; as the only spare in a fresh register it
    // has id 1, which the pane calls below rely on.
    test::RegisterBuilder(*reg.db)
        .spare(QStringLiteral("101"), QStringLiteral("Injector"))
        .set(QStringLiteral("SupplierId"), wartsila);
    DetailPanes panes(*reg.db);
    EXPECT_EQ(panes.sparePartDetails(1).label, QStringLiteral("Wartsila"));
    // Removing a supplier leaves the part's SupplierId as it was; only the pane's lookup fails and
    // falls back to its placeholder label.
    suppliers.remove(wartsila);
    EXPECT_FALSE(suppliers.load(wartsila));
    EXPECT_EQ(SpareStore(*reg.db).load(1)->supplierId, wartsila);
    EXPECT_EQ(panes.sparePartDetails(1).label, QStringLiteral("[No supplier info added yet]"));
}

// Runs the same script on each list in a register of its own, filtering seeded entries out of the
// readback. The SparesCategory case expects an empty description, so that list does not keep the
// one insert is given.
TEST(CodeListStoreTest, EachListIsReadByNameEditedAndFoundWithoutRegardToCase) {
    const struct {
        CodeList list;
        const char* description; ///< what an entry with the description "Engine room" reads back
        QStringList seeded;
    } lists[] = {
        {CodeList::JobTypes, "Engine room", {"Bes", "Kla", "Kon", "Ser"}},
        {CodeList::Departments, "Engine room", {"D", "E", "M"}},
        {CodeList::SparesCategory, "", {}},
    };
    for (const auto& l : lists) {
        test::TempRegister reg;
        CodeListStore store(*reg.db, l.list);
        const qint64 id = store.insert(QStringLiteral("Zinc"), QStringLiteral("Engine room"));
        store.insert(QStringLiteral("Aft"), QStringLiteral("Engine room"));
        // Renaming keeps the id, so idOf and remove below still address the renamed entry. list()
        // sorts by name, putting Aft before Bilge even though Bilge's row was inserted first.
        store.update(id, QStringLiteral("Bilge"), QStringLiteral("Engine room"));
        QStringList read;
        for (const CodeEntry& e : store.list())
            if (!l.seeded.contains(e.name))
                read << e.name + QLatin1Char('|') + e.description;
        const QString d = QLatin1String(l.description);
        EXPECT_EQ(read, (QStringList{QStringLiteral("Aft|") + d, QStringLiteral("Bilge|") + d}));
        EXPECT_EQ(store.idOf(QStringLiteral("BILGE")), id);
        store.remove(id);
        EXPECT_EQ(store.idOf(QStringLiteral("Bilge")), 0);
        // Only the seeded entries and Aft remain.
        EXPECT_EQ(static_cast<qsizetype>(store.list().size()), l.seeded.size() + 1);
    }
}

TEST(CodeListStoreTest, ARemovedCodeShowsBlankWhereItWasUsed) {
    test::TempRegister reg;
    CodeListStore categories(*reg.db, CodeList::SparesCategory);
    const qint64 filters = categories.insert(QStringLiteral("Filters"));
    test::RegisterBuilder(*reg.db)
        .spare(QStringLiteral("101"), QStringLiteral("Oil filter"))
        .set(QStringLiteral("SparesCategoryId"), filters);
    SpareStore spares(*reg.db);
    DetailPanes panes(*reg.db);
    // The category name is looked up when read, so once the code is removed both the store and the
    // pane give an empty text.
    EXPECT_EQ(spares.categoryName(filters), QStringLiteral("Filters"));
    EXPECT_EQ(panes.spareParts(QStringLiteral("101")).at(0).category, QStringLiteral("Filters"));
    categories.remove(filters);
    EXPECT_EQ(spares.categoryName(filters), QString());
    EXPECT_EQ(panes.spareParts(QStringLiteral("101")).at(0).category, QString());
    // A fresh register comes with seeded departments, the first named D.
    EXPECT_EQ(spares.departmentName(1), QStringLiteral("D"));
}

} // namespace
