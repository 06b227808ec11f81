#include "TempDir.h"
#include "core/model/DetailPanes.h"
#include "core/search/GeneralSearch.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

QStringList shown(const std::vector<HistoryRowView>& rows) {
    QStringList out;
    for (const HistoryRowView& r : rows)
        out << QStringLiteral("%1:%2|%3|%4|%5|%6")
                   .arg(r.id)
                   .arg(r.whatWasDone, r.dateCompleted, r.jobName)
                   .arg(r.grey)
                   .arg(r.deleted);
    return out;
}

} // namespace

// A component's history read a page at a time is history()'s, in its order; a row removed
// after the ids were read is left out, and a row changed shows as it is now.
TEST(PagedRowsTest, HistoryPagesFollowTheHistoryAndTheRegisterMeanwhile) {
    test::TempRegister reg;
    Database& db = *reg.db;
    db.exec(QStringLiteral("INSERT INTO Jobber (ID, CompNr, UNDERCOMPN, Jobbordre) VALUES (1, 101, "
                           "'101', 'Change filter')"));
    // Dates repeat and some are missing, so that the order falls back on the id.
    for (int i = 0; i < 23; ++i)
        db.exec(
            QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, "
                           "InfoHBleG, IsLogItem, IsDeleted) VALUES (101, '101', ?, ?, ?, ?, ?)"),
            {i % 5 == 0 ? -1 : 1,
             i % 6 == 0 ? QVariant() : QVariant(QStringLiteral("2026-0%1-01").arg(1 + i % 4)),
             QStringLiteral("Row %1").arg(i), i % 7 == 0 ? 1 : 0, i % 3 == 0 ? 1 : 0});
    db.exec(QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, InfoHBleG) VALUES "
                           "(102, '102', 1, 'Elsewhere')"));
    DetailPanes panes(db);
    const QString number = QStringLiteral("101");

    for (size_t pageRows : {size_t(1), size_t(4), size_t(100)}) {
        IdPages<HistoryRowView> pages = panes.historyPages(number);
        EXPECT_EQ(pages.size(), 23u);
        std::vector<HistoryRowView> read;
        while (!pages.atEnd())
            for (HistoryRowView& r : pages.next(pageRows))
                read.push_back(r);
        EXPECT_EQ(shown(read), shown(panes.history(number))) << "pages of " << pageRows;
    }

    // Between the ids and the rows, another user removes one row and edits another.
    IdPages<HistoryRowView> pages = panes.historyPages(number);
    std::vector<HistoryRowView> read = pages.next(5);
    const qint64 removed = pages.ids()[7];
    const qint64 edited = pages.ids()[12];
    db.exec(QStringLiteral("DELETE FROM Historikk WHERE ID = ?"), {removed});
    db.exec(QStringLiteral("UPDATE Historikk SET InfoHBleG = 'Edited' WHERE ID = ?"), {edited});
    while (!pages.atEnd())
        for (HistoryRowView& r : pages.next(5))
            read.push_back(r);
    EXPECT_EQ(shown(read), shown(panes.history(number)));
    EXPECT_EQ(read.size(), 22u);
}

// Between two pages no read is left open on the register: another program writes, and a full
// checkpoint of the write-ahead log goes through, whichever pages the user stopped at.
TEST(PagedRowsTest, NoReadStaysOpenBetweenPages) {
    test::TempRegister reg;
    Database& db = *reg.db;
    for (int i = 0; i < 30; ++i)
        db.exec(QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, "
                               "InfoHBleG) VALUES (101, '101', 1, '2026-01-01', ?)"),
                {QStringLiteral("Gasket %1").arg(i)});
    IdPages<HistoryRowView> history = DetailPanes(db).historyPages(QStringLiteral("101"));
    ASSERT_EQ(history.next(4).size(), 4u);
    SearchHitPages hits(db, SearchKind::History, SearchCriterion::Contains,
                        QStringLiteral("gasket"));
    ASSERT_EQ(hits.next(4).size(), 4u);

    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("o"));
    other.setDatabaseName(reg.path());
    ASSERT_TRUE(other.open());
    {
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE Historikk SET HvemGJ = 'AB'")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << "the checkpoint was held up by a reader";
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("o"));

    // The pages go on, reading the register as it is now.
    const std::vector<HistoryRowView> rest = history.next(100);
    ASSERT_EQ(rest.size(), 26u);
    EXPECT_EQ(rest.front().completedBy, QStringLiteral("AB"));
    const std::vector<SearchHit> more = hits.next(100);
    ASSERT_EQ(more.size(), 26u);
    EXPECT_EQ(more.front().cells[1], QStringLiteral("AB"));
}
