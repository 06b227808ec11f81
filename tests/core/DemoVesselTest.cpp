// The demonstration vessel is what the manual's pictures show and a new crew trains on: its
// data must hold together as a real register's would.
#include "core/demo/DemoVessel.h"
#include "TempDir.h"
#include "core/model/Scheduling.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>

using namespace tidewell;

namespace {

// Fixed date the demo is filled for, so the data and every check below stay the same from run to
// run; no sign-out may lie after it.
const QDate kToday(2026, 12, 13);

// Each test gets its own temporary register; reg is constructed before SetUp runs, so SetUp can
// fill its database with the demo data before any test body queries it.
class DemoVesselTest : public ::testing::Test {
protected:
    void SetUp() override { DemoVessel::fill(*reg.db, kToday); }
    test::TempRegister reg;
};

TEST_F(DemoVesselTest, RunningHourSignOutsFollowTheirCounter) {
    // Per counter, the sign-outs by date: the hours never go down, and none is above the
    // counter's reading today.
    QSqlQuery q = reg.db->query(QStringLiteral(
        "SELECT j.HListGTID, h.DatoUFRT, h.GTUtfoert, g.Idag FROM Historikk h JOIN Jobber j ON "
        "j.ID = h.JobbID JOIN Gangtimer g ON g.CompNr = j.HListGTID WHERE j.IsDateJob = 0 "
        "ORDER BY j.HListGTID, h.DatoUFRT, h.GTUtfoert"));
    // Highest hours seen so far per counter. operator[] starts an unseen counter at 0, and the
    // query orders rows by counter, date and hours, so any drop between two dated sign-outs of one
    // counter fails the GE check.
    std::map<QString, qint64> last;
    int signOuts = 0;
    while (q.next()) {
        const QString counter = q.value(0).toString();
        const qint64 hours = q.value(2).toLongLong();
        EXPECT_LE(hours, q.value(3).toLongLong()) << counter.toStdString();
        EXPECT_GE(hours, last[counter])
            << counter.toStdString() << " on " << q.value(1).toString().toStdString();
        last[counter] = hours;
        ++signOuts;
    }
    // More than ten rows are required so that an empty join, which would let every check above
    // pass unseen, still fails the test.
    EXPECT_GT(signOuts, 10);
}

TEST_F(DemoVesselTest, EachJobIsDueOneIntervalAfterItsLastSignOut) {
    QSqlQuery q = reg.db->query(QStringLiteral(
        "SELECT j.ID, j.IsDateJob, j.ForfDato, j.AarMnd, j.IntrvDato, j.GangTForfall, "
        "j.IntrvGangTimer, h.DatoUFRT, h.GTUtfoert, h.ForvDtoUtf, h.ForvGtUtf FROM Jobber j JOIN "
        "Historikk h ON h.JobbID = j.ID ORDER BY j.ID, h.DatoUFRT, h.ID"));
    // Date and hours of the latest sign-out already read for a job; the job's next sign-out is
    // checked against it.
    struct Last {
        QDate done;
        qint64 hours = 0;
    };
    std::map<qint64, Last> previous;
    // ForfDato and GangTForfall per job. They come from Jobber, so every row of a job carries the
    // same pair, and the last write stands.
    std::map<qint64, std::pair<QDate, qint64>> due;
    int checked = 0;
    while (q.next()) {
        const qint64 job = q.value(0).toLongLong();
        // Only IsDateJob equal to 1 takes the date check; any other value is checked by hours.
        const bool dateJob = q.value(1).toInt() == 1;
        const QString unit = q.value(3).toString();
        const QDate done = q.value(7).toDate();
        EXPECT_LE(done, kToday) << job;
        // The due date or hours a sign-out met: one interval after the sign-out before it.
        if (previous.count(job)) {
            // Date jobs must record as ForvDtoUtf the previous sign-out date advanced by IntrvDato
            // units of AarMnd. Hour jobs must record as ForvGtUtf the previous hours plus
            // IntrvGangTimer: a sign-out at 12000 hours with interval 8000 expects 20000.
            if (dateJob)
                EXPECT_EQ(q.value(9).toDate(),
                          AdvanceDueDate(previous[job].done, unit, q.value(4).toInt()))
                    << job;
            else
                EXPECT_EQ(q.value(10).toLongLong(), previous[job].hours + q.value(6).toLongLong())
                    << job;
        }
        // Stored only after the check, so each row is compared with its predecessor, and a job's
        // first sign-out, having none, is checked only for its date.
        previous[job] = {done, q.value(8).toLongLong()};
        due[job] = {q.value(2).toDate(), q.value(5).toLongLong()};
        // Counts date-job sign-outs, not jobs, and includes each job's first row.
        if (dateJob)
            ++checked;
    }
    // The due point now: one interval after the last sign-out.
    for (const auto& [job, last] : previous) {
        // The interval settings are read again per job because the loop kept only dates and hours.
        const QString unit =
            reg.db->scalar(QStringLiteral("SELECT AarMnd FROM Jobber WHERE ID = ?"), {job})
                .toString();
        const int dateInterval =
            reg.db->scalar(QStringLiteral("SELECT IntrvDato FROM Jobber WHERE ID = ?"), {job})
                .toInt();
        const qint64 hourInterval =
            reg.db->scalar(QStringLiteral("SELECT IntrvGangTimer FROM Jobber WHERE ID = ?"), {job})
                .toLongLong();
        // The branch follows whether ForfDato holds a valid date, not IsDateJob. A job with a due
        // date is checked by date; any other job compares GangTForfall with its last hours plus
        // its interval.
        if (due[job].first.isValid())
            EXPECT_EQ(due[job].first, AdvanceDueDate(last.done, unit, dateInterval)) << job;
        else
            EXPECT_EQ(due[job].second, last.hours + hourInterval) << job;
    }
    // At least 51 date-job sign-outs are required, so the demo must carry a real history and not
    // just a few rows.
    EXPECT_GT(checked, 50);
}

TEST_F(DemoVesselTest, SparePartsAreKeptAndConsumedOnTheEquipmentThatUsesThem) {
    // Every part a job consumes is kept on the job's own component.
    EXPECT_GT(reg.db->scalar(QStringLiteral("SELECT count(*) FROM JobSpareConsume")).toInt(), 0);
    // Counts consumptions whose spare sits on a different component from the consuming job; any
    // such row fails.
    EXPECT_EQ(reg.db
                  ->scalar(QStringLiteral(
                      "SELECT count(*) FROM JobSpareConsume c JOIN Jobber j ON j.ID = "
                      "c.JobId JOIN ResDeler r ON r.ID = c.SpareId WHERE "
                      "r.UnderCompN <> j.UNDERCOMPN"))
                  .toInt(),
              0);
    // Named parts, each checked against the UnderComp text of the component it sits on.
    struct Case {
        const char* part;
        const char* component; ///< the equipment's name, where the part must be
    };
    for (const Case& c :
         {Case{"Main bearing shell", "Crankcase and bearings"},
          Case{"Bowl gasket", "Bowl assembly"}, Case{"Exhaust valve spindle", "Exhaust valve"}}) {
        // The LEFT JOIN keeps parts whose UnderCompN matches no UnderComp row. Their NULL text
        // counts as a wrong place, just as any text other than the expected one does.
        EXPECT_EQ(
            reg.db
                ->scalar(QStringLiteral("SELECT count(*) FROM ResDeler r LEFT JOIN UnderComp u ON "
                                        "u.UnderKompNr = r.UnderCompN WHERE r.Navn = ? AND "
                                        "(u.Teksten IS NULL OR u.Teksten <> ?)"),
                         {QLatin1String(c.part), QLatin1String(c.component)})
                .toInt(),
            0)
            << c.part;
    }
}

TEST_F(DemoVesselTest, CertificatesHaveTheirRealIntervals) {
    // Expected interval in years for each named certificate job.
    struct Case {
        const char* name;
        int years;
    };
    for (const Case& c :
         {Case{"Liferaft service certificate", 1}, Case{"Fire extinguishers annual service", 1},
          Case{"Class certificate (hull and machinery)", 5},
          Case{"Safety Equipment Certificate", 5}}) {
        // Each job is looked up on component '112' by its Jobbordre text.
        QSqlQuery q = reg.db->query(
            QStringLiteral("SELECT IntrvDato, AarMnd, SUtstDato, ForfDato FROM Jobber WHERE "
                           "UNDERCOMPN = '112' AND Jobbordre = ?"),
            {QLatin1String(c.name)});
        // ASSERT ends the test if the job is missing, since the value reads below need a current
        // row.
        ASSERT_TRUE(q.next()) << c.name;
        EXPECT_EQ(q.value(0).toInt(), c.years) << c.name;
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Years")) << c.name;
        // Issued one interval before it falls due.
        EXPECT_EQ(AdvanceDueDate(q.value(2).toDate(), QStringLiteral("Years"), c.years),
                  q.value(3).toDate())
            << c.name;
    }
}

} // namespace
