// The classification file: reading it, refusing a malformed one, the check rules of the
// picking tree, and the import into the register.
#include "core/components/Classification.h"
#include "TempDir.h"
#include "core/components/ClassificationImport.h"
#include "core/db/DbError.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// Small test classification file that the tests below index by position: the second category has
// id 7, and the first category's first group holds 211 and then 212.
const QString kFixture =
    QStringLiteral(TIDEWELL_SOURCE_DIR "/tests/fixtures/classification/small.dat");
// The classification file shipped with the program, checked as it stands rather than through a
// fixture.
const QString kShipped = QStringLiteral(TIDEWELL_SOURCE_DIR "/data/c.dat");

// Reading keeps numbers as text and names as written. The second category's id 7 comes back as the
// string "7". The main component at category 0, group 0, position 1 is 212 with the lower-case
// name turbochargers.
TEST(ClassificationFileTest, ReadsTheFourLevelsWithNumbersAsText) {
    const ClassificationFile f = ClassificationFile::read(kFixture);
    ASSERT_EQ(f.status, ClassificationFile::Status::Read) << f.problem.toStdString();
    ASSERT_EQ(f.categories.size(), 2u);
    EXPECT_EQ(f.categories[1].id, QStringLiteral("7")) << "a number in the file is read as text";
    const ClassificationMain& turbo = f.categories[0].groups[0].mainComps[1];
    EXPECT_EQ(turbo.nr, QStringLiteral("212"));
    EXPECT_EQ(turbo.name, QStringLiteral("turbochargers"));
    EXPECT_EQ(turbo.subComps[0].nr, QStringLiteral("212.01"));
}

// Every malformed file ends as Malformed with no categories kept, never a partial tree. The cases
// are a cut-off document, a top-level array, an object without categories, main numbers with a
// point (11.5) or a leading zero (0111), and sub component 112.01 filed under main component 111.
TEST(ClassificationFileTest, MissingAndMalformedFilesAreRefusedNamingThePath) {
    QTemporaryDir dir;
    const struct {
        const char* content;
        const char* problem;
    } cases[] = {
        {"{\"categories\": [", "unterminated"},
        {"[1, 2]", "no array \"categories\""},
        {"{\"groups\": []}", "no array \"categories\""},
        {R"({"categories":[{"id":"1","name":"A","groups":[{"id":"11","name":"B","mainComps":[
            {"nr":"11.5","name":"C","subComps":[]}]}]}]})",
         "main component \"11.5\""},
        {R"({"categories":[{"id":"1","name":"A","groups":[{"id":"11","name":"B","mainComps":[
            {"nr":"0111","name":"C","subComps":[]}]}]}]})",
         "main component \"0111\""},
        {R"({"categories":[{"id":"1","name":"A","groups":[{"id":"11","name":"B","mainComps":[
            {"nr":"111","name":"C","subComps":[{"nr":"112.01","name":"D"}]}]}]}]})",
         "sub component \"112.01\" does not belong to main component 111"},
    };
    const QString path = dir.filePath(QStringLiteral("c.dat"));
    for (const auto& c : cases) {
        QFile file(path);
        // Truncate on each pass, so a shorter case does not keep the tail of the longer case
        // written before it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const ClassificationFile f = ClassificationFile::read(path);
        EXPECT_EQ(f.status, ClassificationFile::Status::Malformed) << c.content;
        EXPECT_TRUE(f.categories.empty());
        EXPECT_TRUE(f.problem.contains(QLatin1String(c.problem))) << f.problem.toStdString();
        EXPECT_EQ(f.failureMessage(), QStringLiteral("The component file ") + path +
                                          QStringLiteral(" cannot be read: ") + f.problem);
    }

    // Neither folder a nor folder b exists, so both places are missing and the message must list
    // each of them.
    const QStringList places{dir.filePath(QStringLiteral("a/c.dat")),
                             dir.filePath(QStringLiteral("b/c.dat"))};
    const ClassificationFile missing = ClassificationFile::readFirst(places);
    EXPECT_EQ(missing.status, ClassificationFile::Status::Missing);
    EXPECT_TRUE(missing.failureMessage().startsWith(
        QStringLiteral("Could not find component file. Contact ")));
    EXPECT_TRUE(missing.failureMessage().contains(places[0]));
    EXPECT_TRUE(missing.failureMessage().contains(places[1]));
    // The second place holds the last malformed case, yet it is chosen over the valid fixture
    // after it: readFirst stops at the first place where a file exists, even one that fails to
    // parse.
    EXPECT_EQ(ClassificationFile::readFirst({places[0], path, kFixture}).path, path)
        << "the first place that holds a file wins";
}

// locations gives three places in a fixed order: the program folder, share/tidewell under that
// folder's parent, and the register folder. The loop fills them from last to first, so after each
// copy the place just filled is the earliest existing one.
TEST(ClassificationFileTest, FoundBesideTheProgramThenInItsInstallationThenBesideTheRegister) {
    // <prefix>/bin/tidewell reads <prefix>/share/tidewell/c.dat, whatever the prefix.
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    for (const char* dir : {"bin", "share/tidewell", "data"})
        ASSERT_TRUE(root.mkpath(QLatin1String(dir)));
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString data = root.filePath(QStringLiteral("data"));
    const QStringList places = ClassificationFile::locations(bin, data);
    EXPECT_EQ(places, (QStringList{root.filePath(QStringLiteral("bin/c.dat")),
                                   root.filePath(QStringLiteral("share/tidewell/c.dat")),
                                   root.filePath(QStringLiteral("data/c.dat"))}));
    for (const QString& place : {places[2], places[1], places[0]}) {
        ASSERT_TRUE(QFile::copy(kFixture, place));
        const ClassificationFile f = ClassificationFile::readFirst(places);
        EXPECT_EQ(f.status, ClassificationFile::Status::Read);
        EXPECT_EQ(f.path, place);
    }
    // When the program folder and the register folder are the same, their two entries collapse
    // into one, leaving that folder and share/tidewell.
    EXPECT_EQ(ClassificationFile::locations(data, data).size(), 2)
        << "a register in the program's folder is looked in once";
}

// capitalFirst upper-cases the first character and lower-cases the rest, also for non-ASCII
// letters such as Ø; empty text stays empty.
TEST(ClassificationFileTest, CapitalFirstLetter) {
    const std::pair<const char*, const char*> cases[] = {
        {"MAIN ENGINE", "Main engine"},   {"fire main", "Fire main"}, {"", ""}, {"x", "X"},
        {"ØVRIG UTSTYR", "Øvrig utstyr"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(capitalFirst(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// Walks all four levels counting every entry. Each main number must be three digits without a
// leading zero and unique across the whole file, not only within its group.
TEST(ClassificationFileTest, TheShippedFileCoversACargoShip) {
    const ClassificationFile f = ClassificationFile::read(kShipped);
    ASSERT_EQ(f.status, ClassificationFile::Status::Read) << f.problem.toStdString();
    int entries = 0;
    QStringList mains;
    QString certificates;
    for (const auto& c : f.categories) {
        ++entries;
        for (const auto& g : c.groups) {
            ++entries;
            for (const auto& m : g.mainComps) {
                entries += 1 + static_cast<int>(m.subComps.size());
                EXPECT_TRUE(
                    QRegularExpression(QStringLiteral("^[1-9][0-9]{2}$")).match(m.nr).hasMatch())
                    << m.nr.toStdString();
                EXPECT_FALSE(mains.contains(m.nr)) << m.nr.toStdString();
                mains << m.nr;
                if (m.nr == QLatin1String("112"))
                    certificates = capitalFirst(m.name);
            }
        }
    }
    EXPECT_GE(entries, 300);
    EXPECT_GE(mains.size(), 50);
    EXPECT_EQ(certificates, QStringLiteral("Certificates")) << "112 holds the certificates";
}

// Each test gets a fresh temporary register and a selection over the fixture's categories with
// nothing checked yet.
class ClassificationImportTest : public ::testing::Test {
protected:
    ClassificationImportTest() : selection(ClassificationFile::read(kFixture).categories) {}
    QStringList picked() {
        QStringList out;
        for (const ClassificationPick& p : selection.picks())
            out << p.number + QLatin1Char(' ') + p.name;
        return out;
    }
    // Joins column x of every row the query returns with '|', so the query must name its one
    // output column x.
    QString rows(const QString& sql) {
        return reg.db
            ->scalar(QStringLiteral("SELECT group_concat(x, '|') FROM (") + sql +
                     QStringLiteral(")"))
            .toString();
    }

    test::TempRegister reg;
    ClassificationSelection selection;
};

TEST_F(ClassificationImportTest, CheckingRules) {
    // engine is main component 211 of the fixture, and covers is its first sub component. Checking
    // the sub checks the main as well.
    const ClassificationKey engine{0, 0, 0, -1};
    const ClassificationKey covers{0, 0, 0, 0};
    selection.check(covers);
    EXPECT_TRUE(selection.isChecked(engine)) << "a sub component brings its main component";
    // A main component cannot be unchecked while any of its subs is checked: the call reports
    // SubsChecked and leaves it checked. Once the sub is unchecked, the same call succeeds.
    EXPECT_EQ(selection.uncheck(engine), ClassificationSelection::Uncheck::SubsChecked);
    EXPECT_TRUE(selection.isChecked(engine));
    EXPECT_EQ(selection.uncheck(covers), ClassificationSelection::Uncheck::Done);
    EXPECT_EQ(selection.uncheck(engine), ClassificationSelection::Uncheck::Done);
    EXPECT_TRUE(selection.picks().empty());

    // checkNumber trims blanks, brings in a sub's main component, and returns false for a number
    // not in the tree. Picks come back in tree order: 721.02 was checked first but lists last,
    // after 721.
    EXPECT_TRUE(selection.checkNumber(QStringLiteral("721.02")));
    EXPECT_TRUE(selection.checkNumber(QStringLiteral(" 212 ")));
    EXPECT_TRUE(selection.checkNumber(QStringLiteral("211.02")));
    EXPECT_FALSE(selection.checkNumber(QStringLiteral("999")));
    EXPECT_EQ(picked(),
              (QStringList{"211 Main engine", "211.02 Pistons and RINGS", "212 Turbochargers",
                           "721 Fire main", "721.02 Emergency fire pump"}))
        << "tree order; main names with a capital first letter, sub names as in the file";
}

TEST_F(ClassificationImportTest, InsertsRenamesAndRevives) {
    reg.db->exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet, IsDeleted) VALUES "
                                "(211, 'ME', 0), (721, 'Old fire main', 1)"));
    reg.db->exec(QStringLiteral(
        "INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, ParentNodeNr, IsDeleted) VALUES "
        "(211, '211.01', 'First row', '211', 1), (211, '211.01', 'Latest row', '211.00', 0), "
        "(721, '721.01', 'Pump', '721', 1)"));
    for (const char* n : {"211.01", "211.02", "721.01", "212"})
        ASSERT_TRUE(selection.checkNumber(QLatin1String(n)));
    // Absent numbers are reported as inserted, live rows with another name as renamed, and deleted
    // rows as revived.
    const ClassificationImportResult r = importClassification(*reg.db, selection.picks());
    EXPECT_EQ(r.inserted, (QStringList{"211.02", "212"}));
    EXPECT_EQ(r.renamed, (QStringList{"211", "211.01"}));
    EXPECT_EQ(r.revived, (QStringList{"721", "721.01"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT CompNr || ' ' || Navnet || ' ' || IsDeleted AS x FROM "
                                  "HovedComp ORDER BY CompNr")),
              QStringLiteral("211 Main engine 0|212 Turbochargers 0|721 Fire main 0"));
    // The first 211.01 row stays deleted and untouched. The latest one takes the fixture's name
    // and gets parent 211 in place of 211.00. 721.01 is revived in its own row, and only 211.02 is
    // appended.
    EXPECT_EQ(rows(QStringLiteral("SELECT CompNr || ' ' || UnderKompNr || ' ' || Teksten || ' ' "
                                  "|| ParentNodeNr || ' ' || IsDeleted AS x FROM UnderComp ORDER "
                                  "BY ID")),
              QStringLiteral("211 211.01 First row 211 1|211 211.01 Cylinder covers 211 0|"
                             "721 721.01 Fire pump 721 0|211 211.02 Pistons and RINGS 211 0"))
        << "the latest row of an existing number is updated, not doubled";
}

// The trigger aborts every sub component insert. The import throws, and the empty main table shows
// that no part of it stays, main component 211 included.
TEST_F(ClassificationImportTest, AFailingInsertStoresNothing) {
    reg.db->exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON UnderComp BEGIN SELECT "
                                "RAISE(ABORT, 'disk full'); END"));
    ASSERT_TRUE(selection.checkNumber(QStringLiteral("211.01")));
    EXPECT_THROW(importClassification(*reg.db, selection.picks()), DbError);
    EXPECT_EQ(reg.db->scalar(QStringLiteral("SELECT count(*) FROM HovedComp")).toInt(), 0);
}

} // namespace
