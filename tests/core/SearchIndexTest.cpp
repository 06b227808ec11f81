#include "core/db/SearchIndex.h"
#include "TableRows.h"
#include "TempDir.h"
#include "core/db/DataFolder.h"
#include "core/db/RegisterStart.h"
#include "core/db/SafetyCopy.h"
#include "core/search/GeneralSearch.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

using test::rows;
using State = SearchIndex::State;

struct Search {
    SearchCriterion criterion;
    const char* text;
};

// Texts the index narrows (three characters and more), edge cases of the trigram match, and
// the short texts it leaves to the plain scan.
const Search kSearches[] = {
    {SearchCriterion::Contains, "gasket"},  {SearchCriterion::Contains, "GASKET"},
    {SearchCriterion::Contains, "ål"},      {SearchCriterion::Contains, "smøreolje"},
    {SearchCriterion::Contains, "101.0"},   {SearchCriterion::Contains, "2026-03"},
    {SearchCriterion::Contains, "4500"},    {SearchCriterion::Contains, "o\"ring"},
    {SearchCriterion::Equals, "jh"},        {SearchCriterion::BeginsWith, "renewed"},
    {SearchCriterion::EndsWith, "checked"}, {SearchCriterion::Contains, "impeller"},
    {SearchCriterion::Contains, "cracked"}, {SearchCriterion::Contains, "readings"},
};

/// The register's history as another program writes it: a plain connection of its own, none
/// of the program's code.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db_.setDatabaseName(path);
        EXPECT_TRUE(db_.open());
    }
    ~OtherProgram() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    void exec(const QString& sql) {
        QSqlQuery q(db_);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

private:
    QSqlDatabase db_;
};

void addHistory(Database& db, const QString& component, const QString& who, const QString& text,
                const QString& date, const QVariant& hours) {
    db.exec(QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, HvemGJ, "
                           "InfoHBleG, GTUtfoert) VALUES (?, ?, 1, ?, ?, ?, ?)"),
            {component.section(QLatin1Char('.'), 0, 0).toInt(), component, date, who, text, hours});
}

class SearchIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        addHistory(*reg.db, "101", "JH", "Renewed gasket on cover", "2026-03-01", 4500);
        addHistory(*reg.db, "101.01", "OK", "Impeller checked", "2026-03-14", QVariant());
        addHistory(*reg.db, "102", "AB", "Smøreolje skiftet, ål i filteret", "2025-11-02", 120);
        addHistory(*reg.db, "102.03", "jh", "O\"ring and GASKET renewed", "2024-01-20", 45000);
        for (int i = 0; i < 40; ++i)
            addHistory(*reg.db, QStringLiteral("103.%1").arg(i % 7), "PS",
                       QStringLiteral("Job done, readings normal %1").arg(i), "2023-06-01", i);
    }

    /// Every search of the table, as the rows it shows.
    QStringList results() {
        QStringList out;
        for (const Search& s : kSearches) {
            QStringList hits;
            for (const SearchHit& h :
                 generalSearch(*reg.db, SearchKind::History, s.criterion, s.text))
                hits << QString::number(h.id) + QLatin1Char(':') + h.cells.join(QLatin1Char('|'));
            out << QStringLiteral("%1 -> %2")
                       .arg(QLatin1String(s.text), hits.join(QLatin1String(", ")));
        }
        return out;
    }
    /// The same searches reading every row, without the index.
    QStringList plainResults() {
        SearchIndex::detach(*reg.db);
        const QStringList out = results();
        return out;
    }
    void buildAndAdopt() {
        SearchIndex::detach(*reg.db);
        SearchIndex::build(reg.path());
        ASSERT_EQ(SearchIndex::adopt(*reg.db), State::Current);
    }
    qint64 indexRows() {
        return reg.db->scalar(QStringLiteral("SELECT count(*) FROM search.HistorikkSearch"))
            .toLongLong();
    }

    test::TempRegister reg;
};

TEST_F(SearchIndexTest, ResultsAreTheSameFreshRebuiltAndCaughtUpAfterAnotherProgramWrote) {
    const QStringList plain = plainResults();
    EXPECT_TRUE(plain[0].contains(QStringLiteral("Renewed gasket on cover")));

    // Rebuilt from nothing: no index file at first.
    EXPECT_EQ(SearchIndex::attach(*reg.db), State::Missing);
    buildAndAdopt();
    EXPECT_EQ(indexRows(), 44);
    EXPECT_EQ(results(), plain);

    // Another program adds rows, puts one back under an id of its own below the newest, edits
    // texts, marks a row deleted and deletes another for real.
    {
        OtherProgram other(reg.path());
        other.exec(QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, HvemGJ, InfoHBleG, "
                                  "DatoUFRT) VALUES (104, '104', 'JH', 'Cracked liner found', "
                                  "'2026-04-01')"));
        other.exec(QStringLiteral("DELETE FROM Historikk WHERE ID = 3"));
        other.exec(QStringLiteral("INSERT INTO Historikk (ID, CompNr, UNDERCOMPN, HvemGJ, "
                                  "InfoHBleG) VALUES (3, 102, '102', 'OK', 'New gasket, smøreolje "
                                  "topped up')"));
        other.exec(
            QStringLiteral("UPDATE Historikk SET InfoHBleG = 'Impeller cracked' WHERE ID = 2"));
        other.exec(QStringLiteral("UPDATE Historikk SET IsDeleted = 1 WHERE ID = 4"));
        other.exec(QStringLiteral("DELETE FROM Historikk WHERE ID = 5"));
        other.exec(QStringLiteral("UPDATE Historikk SET ID = 900 WHERE ID = 6"));
    }
    const QStringList changed = plainResults();
    EXPECT_NE(changed, plain);
    EXPECT_TRUE(changed[12].contains(QStringLiteral("Impeller cracked")));

    // The index found its mark and takes up the changes at the next search.
    ASSERT_EQ(SearchIndex::attach(*reg.db), State::Current);
    EXPECT_EQ(results(), changed);
    EXPECT_EQ(indexRows(), reg.db->scalar(QStringLiteral("SELECT count(*) FROM Historikk")));
    // What it has taken up leaves the log; only its mark stays.
    EXPECT_EQ(rows(*reg.db, QStringLiteral("SELECT count(*), count(Token) FROM HistorikkChanges")),
              QStringList{"1|1"});

    // The program's own writes are taken up as well.
    addHistory(*reg.db, "105", "AB", "Gasket on sea chest", "2026-05-05", QVariant());
    reg.db->exec(QStringLiteral("UPDATE Historikk SET HvemGJ = 'Gasket man' WHERE ID = 7"));
    const QStringList own = results();
    EXPECT_EQ(own, plainResults());
    EXPECT_TRUE(own[0].contains(QStringLiteral("Gasket on sea chest")));
    EXPECT_TRUE(own[0].contains(QStringLiteral("Gasket man")));
}

TEST_F(SearchIndexTest, ARegisterPutBackFromACopyNeverUsesTheIndexOfALaterState) {
    buildAndAdopt();
    const DataFolder folder(reg.folder());
    ASSERT_TRUE(SafetyCopy::refresh(*reg.db, folder));
    // The copy holds the data only.
    {
        Database copy(folder.safetyCopy(), Database::Access::Snapshot);
        EXPECT_FALSE(copy.hasTable(QStringLiteral("HistorikkSearch")));
        EXPECT_FALSE(copy.hasTable(QStringLiteral("SearchIndexState")));
    }
    addHistory(*reg.db, "106", "JH", "Gasket renewed after the copy", "2026-06-01", QVariant());
    reg.db->exec(QStringLiteral("UPDATE Historikk SET InfoHBleG = 'Impeller worn' WHERE ID = 2"));
    results(); // the index takes up the rows the copy does not have
    reg.db.reset();
    ASSERT_EQ(SafetyCopy::recover(folder).status, SafetyCopy::RecoveryResult::Status::Restored);

    reg.db = Database::openExisting(reg.path());
    EXPECT_EQ(SearchIndex::attach(*reg.db), State::Stale);
    EXPECT_FALSE(SearchIndex::isAttached(*reg.db));
    const QStringList plain = plainResults();
    EXPECT_TRUE(plain[11].contains(QStringLiteral("Impeller checked")));
    buildAndAdopt();
    EXPECT_EQ(results(), plain);
}

TEST_F(SearchIndexTest, ADamagedIndexIsBuiltAnewAndIsNoDamageOfTheRegister) {
    const QString index = SearchIndex::pathFor(reg.path());
    EXPECT_EQ(index, DataFolder(reg.folder()).searchIndex());
    const QStringList plain = plainResults();
    struct Case {
        const char* name;
        QByteArray content;
    };
    for (const Case& c : {Case{"garbage", QByteArray(8192, 'x')},
                          Case{"a database without the index", QByteArray()}}) {
        SCOPED_TRACE(c.name);
        SearchIndex::detach(*reg.db);
        QFile::remove(index);
        if (c.content.isEmpty()) {
            Database other(index);
            other.exec(QStringLiteral("CREATE TABLE Unrelated (X)"));
        } else {
            QFile f(index);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        EXPECT_EQ(SearchIndex::inspect(*reg.db).state, State::Damaged);
        EXPECT_EQ(SearchIndex::attach(*reg.db), State::Damaged);
        EXPECT_EQ(RegisterStart::damage(*reg.db), QString());
        // Searches read the rows meanwhile, with the same hits.
        EXPECT_EQ(results(), plain);
        buildAndAdopt();
        EXPECT_EQ(SearchIndex::inspect(*reg.db).state, State::Current);
        EXPECT_EQ(results(), plain);
    }
}

TEST_F(SearchIndexTest, InspectReadsOnlyAndTellsTheIndexState) {
    const QString index = SearchIndex::pathFor(reg.path());
    auto look = [&] {
        auto readOnly = Database::openReadOnly(reg.path());
        return SearchIndex::inspect(*readOnly);
    };
    EXPECT_EQ(look().state, State::Missing);
    buildAndAdopt();
    SearchIndex::Report report = look();
    EXPECT_EQ(report.state, State::Current);
    EXPECT_EQ(report.rows, 44);

    addHistory(*reg.db, "107", "JH", "Gasket", "2026-07-01", QVariant());
    SearchIndex::detach(*reg.db);
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(index);
    ASSERT_FALSE(before.isEmpty());
    const qint64 changes =
        reg.db->scalar(QStringLiteral("SELECT count(*) FROM HistorikkChanges")).toLongLong();
    report = look();
    EXPECT_EQ(report.state, State::Current);
    EXPECT_EQ(report.detail, QStringLiteral("1 change to take up at the next search"));
    EXPECT_EQ(report.rows, 44);
    // Neither the index nor the register's log was written by the look.
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM HistorikkChanges")).toLongLong(),
              changes);
    EXPECT_EQ(bytes(index), before);

    // A mark that is not in the register: the index is of another register.
    reg.db->exec(QStringLiteral("DELETE FROM HistorikkChanges"));
    EXPECT_EQ(look().state, State::Stale);
}

} // namespace

// The matches read a page at a time are the whole search's, in its order, none twice and none
// lost: without the index, with it (few candidates: found through it and sorted), across rows
// that have no component, and for a word in very many rows (walked in component order).
TEST_F(SearchIndexTest, PagesGiveTheWholeSearchNoneTwiceNoneLost) {
    for (const char* who : {"AB", "CD"})
        reg.db->exec(QStringLiteral("INSERT INTO Historikk (CompNr, JobbID, HvemGJ, InfoHBleG) "
                                    "VALUES (0, 1, ?, 'Gasket, no component')"),
                     {QString::fromLatin1(who)});
    const auto shown = [](const SearchHit& h) {
        return QString::number(h.id) + QLatin1Char(':') + h.cells.join(QLatin1Char('|'));
    };
    const auto whole = [&](const Search& s) {
        QStringList out;
        for (const SearchHit& h : generalSearch(*reg.db, SearchKind::History, s.criterion, s.text))
            out << shown(h);
        return out;
    };
    const auto paged = [&](const Search& s, int pageRows) {
        SearchHitPages pages(*reg.db, SearchKind::History, s.criterion, s.text);
        QStringList out;
        while (!pages.atEnd()) {
            const std::vector<SearchHit> page = pages.next(pageRows);
            EXPECT_LE(static_cast<int>(page.size()), pageRows);
            for (const SearchHit& h : page)
                out << shown(h);
        }
        return out;
    };
    const auto compare = [&](const char* state, const std::vector<Search>& searches,
                             std::initializer_list<int> pageSizes) {
        for (const Search& s : searches)
            for (int pageRows : pageSizes) {
                const QStringList expected = whole(s);
                EXPECT_EQ(paged(s, pageRows), expected)
                    << state << ": " << s.text << " in pages of " << pageRows;
            }
    };
    const std::vector<Search> all(std::begin(kSearches), std::end(kSearches));
    SearchIndex::detach(*reg.db);
    compare("without the index", all, {1, 3, 1000});
    buildAndAdopt();
    compare("with the index", all, {1, 3, 1000});

    // A word in more rows than are worth sorting at once.
    reg.db->exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
        "INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, HvemGJ, InfoHBleG) "
        "SELECT 200 + i % 9, (200 + i % 9) || '.0' || (i % 4), 1, 'PS', 'Gasket ' || i FROM n"));
    compare("many matches",
            {{SearchCriterion::Contains, "gasket"}, {SearchCriterion::BeginsWith, "gasket 59"}},
            {256, 5000});
    EXPECT_EQ(whole({SearchCriterion::Contains, "gasket"}).size(), 6004);
}
