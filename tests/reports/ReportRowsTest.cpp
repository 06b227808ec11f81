// What each report selects and prints, read as bands (no painting): selection, order, groups,
// names and the texts the reports decide.
#include "ReportRegister.h"
#include "TempDir.h"
#include "core/common/TMiscUtils.h"
#include "reports/ReportCatalogue.h"
#include "reports/definitions/TfrmCertificateListReport.h"
#include "reports/definitions/TfrmComponentListReport.h"
#include "reports/definitions/TfrmRunningHourMainListReport.h"
#include "reports/definitions/TfrmSupplierListReport.h"

#include <gtest/gtest.h>

using namespace tidewell;

namespace {

// A fixed day and noon, so selections that depend on dates do not change with the clock.
const QDate kToday(2026, 12, 13);
const QDateTime kNow(kToday, QTime(12, 0));

/// Each band as "format|field|field...", with "!" after the format when it is marked.
QStringList texts(Report report) {
    QStringList out;
    for (const Band& b : allBands(*report.source))
        out << QString::number(b.format) + (b.marked ? QStringLiteral("!") : QString()) +
                   QLatin1Char('|') + b.fields.join(QLatin1Char('|'));
    return out;
}

// Uses the program's own currency formatter, so the expected texts follow the locale's symbol and
// decimals.
QString money(double x) {
    return TMiscUtils::FormatCurrency(x);
}

class ReportRowsTest : public ::testing::Test {
protected:
    void SetUp() override { test::fillReportRegister(*reg.db); }
    Database& db() { return *reg.db; }
    test::TempRegister reg;
};

TEST_F(ReportRowsTest, ComponentListPrintsMainsWithTheirLiveSubComponents) {
    // Format 0 is a main component and format 1 a sub component, with the last field Yes or No;
    // the deleted 101.02 is left out, and 102 still prints with no rows under it.
    EXPECT_EQ(texts(TfrmComponentListReport::Build(db())),
              (QStringList{"0|101|Main engine|Yes", "1|101.01|Turbocharger|No",
                           "1|101.10|Cooler|Yes",       // 101.02 is deleted
                           "0|102|Auxiliary engine|No", // no sub components: header only
                           "0|112|Certificates|No", "1|112.01|Hull|No"}));
}

TEST_F(ReportRowsTest, SparePartsGroupByComponentWithRedStockAndBlanks) {
    // Format 0 is a component and format 1 a part; its last two fields are minimum and stock, both
    // blank when both are zero, and only the part with stock 3 below minimum 5 is marked.
    EXPECT_EQ(texts(TfrmSparePartsReport::Build(db(), {})),
              (QStringList{"0|101|Main engine", "1|P-2|Seals|Piston ring|Wartsila|No|2|4",
                           "0|101.01|Turbocharger",
                           "1|G-7|Seals|Gasket|Wartsila|No||", // minimum 0, stock 0: blanks
                           "1!|F-1|Filters|Oil filter|ABB Turbo|Yes|5|3", // below its minimum
                           "0|102|Auxiliary engine", "1|V-9|Filters|Fuel valve|Wartsila|Yes|1|1"}));

    // Each case gives the part names that a criteria selects, in print order; the third value
    // selects the Yes or No column of the rows above, and the last case selects nothing.
    struct Case {
        SparesCriteria criteria;
        QStringList names;
    } cases[] = {{{std::nullopt, std::nullopt, true}, {"Oil filter", "Fuel valve"}},
                 {{std::nullopt, std::nullopt, false}, {"Piston ring", "Gasket"}},
                 {{3, std::nullopt, std::nullopt}, {"Fuel valve"}},
                 {{std::nullopt, 2, std::nullopt}, {"Piston ring", "Gasket"}},
                 {{2, 1, true}, {"Oil filter"}},
                 {{1, std::nullopt, std::nullopt}, {}}};
    for (const Case& c : cases) {
        QStringList names;
        Report r = TfrmSparePartsReport::Build(db(), c.criteria);
        for (const Band& b : allBands(*r.source)) {
            // Only part bands count, and field 2 is the part name.
            if (b.format == TfrmSparePartsReport::SparePart)
                names << b.fields.value(2);
        }
        EXPECT_EQ(names, c.names) << c.names.join(',').toStdString();
    }
}

TEST_F(ReportRowsTest, SparePartsCostSumsPerMomentUpToMidnightOfTheToDate) {
    // Format 0 is a moment, 1 a use (quantity, unit price, sum), 2 the sum per moment and 3 the
    // grand total: 25 + 12 = 37, and 37 + 100 + 80 = 217; the 13.12.2026 use shows that the to
    // date itself counts.
    EXPECT_EQ(texts(TfrmSparePartsCostReport::Build(db(), SparesCostCriteria::defaults(kToday))),
              (QStringList{
                  "0|01.06.2026",
                  "1|Oil filter|ABB Turbo|Filters|Clean filter|2|" + money(12.5) + "|" + money(25),
                  "1|Gasket|Wartsila|Seals|Clean filter|3|" + money(4) + "|" + money(12),
                  "2|" + money(37), "0|10.09.2026 10:30:00",
                  "1|Piston ring|Wartsila|Seals|Overhaul|1|" + money(100) + "|" + money(100),
                  "2|" + money(100), "0|13.12.2026",
                  "1|Fuel valve|Wartsila|Filters|Inspect|1|" + money(80) + "|" + money(80),
                  "2|" + money(80), "3|" + money(217)}));
    // Money in the locale's currency, two decimals.
    EXPECT_TRUE(money(217).contains(QStringLiteral("217,00")));
    EXPECT_TRUE(money(217).contains(TMiscUtils::GetCurrencySymbol()));

    SparesCostCriteria abb = SparesCostCriteria::defaults(kToday);
    // With supplier 2 only one use is left, so its moment total and the grand total are both 25.
    abb.supplierId = 2;
    EXPECT_EQ(texts(TfrmSparePartsCostReport::Build(db(), abb)),
              (QStringList{"0|01.06.2026",
                           "1|Oil filter|ABB Turbo|Filters|Clean filter|2|" + money(12.5) + "|" +
                               money(25),
                           "2|" + money(25), "3|" + money(25)}));
    SparesCostCriteria none = SparesCostCriteria::defaults(kToday);
    // A category and department with no uses give no bands at all, not even a zero total.
    none.categoryId = 2;
    none.departmentId = 3;
    EXPECT_TRUE(texts(TfrmSparePartsCostReport::Build(db(), none)).isEmpty());
}

TEST_F(ReportRowsTest, CertificatesAreTheJobsOfComponent112) {
    // Only component 112 and its sub component 112.01 appear, each as a header band followed by
    // its job rows.
    EXPECT_EQ(texts(TfrmCertificateListReport::Build(db())),
              (QStringList{
                  "0|112|Certificates",
                  "1|15.01.2027|1 Years|Flag state|15.01.2026|Safety equipment certificate",
                  "0|112.01|Hull", "1|30.06.2027|5 Years|DNV|30.06.2022|Load line certificate"}));
}

TEST_F(ReportRowsTest, RunningHourMainListNamesSubThenMainComponent) {
    // A counter whose number, 999, matches no component still prints, with an empty name.
    EXPECT_EQ(texts(TfrmRunningHourMainListReport::Build(db())),
              (QStringList{"0|101|Main engine|12000", "0|101.01|Turbocharger|500", "0|999||7"}));
}

TEST_F(ReportRowsTest, SupplierListByName) {
    // Sorted by name; a supplier with no second number gets an empty field, so the columns stay in
    // place.
    EXPECT_EQ(texts(TfrmSupplierListReport::Build(db())),
              (QStringList{"0|ABB Turbo|Baden|+41 1||turbo@abb.test",
                           "0|Wartsila|Vaasa|+358 1|+358 2|parts@wartsila.test"}));
}

TEST_F(ReportRowsTest, CompletedJobsGroupByComponentAndJobWithDeletedNames) {
    CompletedJobsCriteria year{QDate(2026, 1, 1), kToday, 0, 0};
    // Three levels: 0 component, 1 job and 2 history row; deleted components and jobs get " (is
    // deleted)" after their names, and 12.09 is listed before 12.06 within a job.
    EXPECT_EQ(texts(TfrmCompletedJobsReport::Build(db(), year)),
              (QStringList{"0|101|Main engine",
                           "1|Change in running hour mainlist",
                           "2|JH|Counter set to 11500|01.08.2026|11500",
                           "1|Overhaul",
                           "2|AB|Overhauled|01.10.2026|11800",
                           "0|101.01|Turbocharger",
                           "1|Unscheduled event",
                           "2|JH|Oil leak found|01.07.2026|",
                           "1|Clean filter",
                           "2|JH|Filter cleaned|12.09.2026|",
                           "2|OK|Filter cleaned, worn|12.06.2026|",
                           "0|101.02|Main engine (is deleted)",
                           "1|Unscheduled event",
                           "2|PS|Governor hunting|05.05.2026|",
                           "0|102|Auxiliary engine",
                           "1|Deleted job (is deleted)",
                           "2|PS|Done before deletion|04.04.2026|",
                           "0|103|Old pump (is deleted)",
                           "1|Unscheduled event",
                           "2|AB|Pump seized|03.03.2026|"}));

    // The component range includes sub components (101 to 101 gives 6 rows), a from of 0 turns the
    // range off (all 8 rows), both dates are inclusive (12.06 and 01.07 both count), and reversed
    // dates give no rows.
    struct Case {
        CompletedJobsCriteria criteria;
        int rows;
    } cases[] = {{{QDate(2026, 1, 1), kToday, 101, 101}, 6},
                 {{QDate(2026, 1, 1), kToday, 102, 103}, 2},
                 {{QDate(2026, 1, 1), kToday, 0, 5}, 8}, // from 0: no component range
                 {{QDate(2026, 6, 12), QDate(2026, 7, 1), 0, 0}, 2},
                 {{QDate(2026, 12, 14), QDate(2026, 12, 1), 0, 0}, 0}};
    for (const Case& c : cases) {
        int rows = 0;
        Report r = TfrmCompletedJobsReport::Build(db(), c.criteria);
        for (const Band& b : allBands(*r.source))
            rows += b.format == TfrmCompletedJobsReport::HistoryRow;
        EXPECT_EQ(rows, c.rows) << c.criteria.mainFrom << "-" << c.criteria.mainTo;
    }
    // The dialog opens on the last 240 days.
    const CompletedJobsInput d = TfrmCompletedJobsReport::defaults(kToday);
    // 240 days before 13.12.2026: 13 days left in April plus the days of May to November and 13 in
    // December make 240, so the dialog opens on 17.04.2026.
    EXPECT_EQ(d.fromDate, QDate(2026, 4, 17));
    EXPECT_EQ(d.toDate, kToday);
}

TEST_F(ReportRowsTest, JobOrdersExpiredNowWithTheirRunningHourAndDateTexts) {
    const JobOrderCriteria now = TfrmJoborderReportUnit::Criteria({}, kNow);
    // The running-hour job shows an empty last field, while the date-based job shows its date and
    // interval text.
    EXPECT_EQ(texts(TfrmJoborderReportUnit::Build(db(), now)),
              (QStringList{"0|101|Main engine|Kon|M|11000|8000|Overhaul|Per maker's "
                           "manual|Running hour based|",
                           "0|101.01|Turbocharger|Kon|M|Does not use running hours||Clean "
                           "filter|Open, clean and close|12.12.2026|3 Mnds"}));
}

TEST_F(ReportRowsTest, JobOrdersSelection) {
    // Field 6 of each band is the job name; the criteria are always built at noon on the fixed
    // day.
    auto names = [this](const JobOrderInput& in) {
        QStringList out;
        Report r = TfrmJoborderReportUnit::Build(db(), TfrmJoborderReportUnit::Criteria(in, kNow));
        for (const Band& b : allBands(*r.source))
            out << b.fields.value(6);
        return out;
    };
    auto specified = [](const char* date, const char* hours) {
        JobOrderInput in;
        in.specified = true;
        in.date = QLatin1String(date);
        in.hours = QLatin1String(hours);
        return in;
    };
    // A date and no running hours: no running-hour job; a due time after midnight is later.
    EXPECT_EQ(names(specified("13.12.2026", "")), QStringList{"Clean filter"});
    // Hours alone select only the running-hour job that is due at 11000.
    EXPECT_EQ(names(specified("", "11000")), QStringList{"Overhaul"});
    // A date and hours together select jobs due by either one.
    EXPECT_EQ(names(specified("14.12.2026", "13000")),
              (QStringList{"Check alarms", "Overhaul", "Replace bearings", "Clean filter"}));
    JobOrderInput range = specified("31.12.2027", "");
    range.mainFrom = QStringLiteral("102");
    // The spaces around " 112 " are accepted; only jobs of components 102 to 112 are listed.
    range.mainTo = QStringLiteral(" 112 ");
    EXPECT_EQ(names(range),
              (QStringList{"Inspect", "Safety equipment certificate", "Load line certificate"}));
    JobOrderInput electric = specified("31.12.2026", "");
    // Department 3 leaves only its job due by the end of the year.
    electric.departmentId = 3;
    EXPECT_EQ(names(electric), QStringList{"Check alarms"});
    JobOrderInput kon;
    // Without a stated limit, job type 4 gives the two jobs that are due now, and type 3 gives
    // none.
    kon.jobTypeId = 4;
    EXPECT_EQ(names(kon), (QStringList{"Overhaul", "Clean filter"}));
    kon.jobTypeId = 3;
    EXPECT_TRUE(names(kon).isEmpty());
}

TEST(ReportChecks, JobOrderDialogChecksInOrder) {
    // The order of the cases shows which check wins when several fail: bad hours beat a bad from,
    // and a to that is not a number beats the one-component check.
    struct Case {
        bool specified;
        const char *date, *hours, *from, *to;
        JobOrderCheck expected;
    } cases[] = {
        {true, "", " ", "", "", JobOrderCheck::NoExpiryLimit},
        {true, "13.12.2026", "12x", "x", "", JobOrderCheck::HoursNotNumber},
        {true, "32.13.2026", "", "", "", JobOrderCheck::DateNotDate},
        {false, "", "", "1o1", "", JobOrderCheck::FromNotNumber},
        {false, "", "", "100", "", JobOrderCheck::OneComponentOnly},
        {false, "", "", "", "abc", JobOrderCheck::ToNotNumber},
        {false, "", "", "100", "abc", JobOrderCheck::ToNotNumber},
        {false, "", "", "", "200", JobOrderCheck::OneComponentOnly},
        {false, "", "", "100", "200", JobOrderCheck::Ok},
        {false, "", "12x", "", "", JobOrderCheck::Ok}, // the hours are not asked for
        {true, "", "500", "", "", JobOrderCheck::Ok},
    };
    for (const Case& c : cases) {
        // The two members after mainTo are left value-initialised.
        JobOrderInput in{c.specified,
                         QLatin1String(c.date),
                         QLatin1String(c.hours),
                         QLatin1String(c.from),
                         QLatin1String(c.to),
                         {},
                         {}};
        EXPECT_EQ(TfrmJoborderReportUnit::Check(in), c.expected)
            << c.date << "/" << c.hours << "/" << c.from << "/" << c.to;
    }
}

TEST(ReportChecks, CompletedJobsDialogChecksInOrder) {
    // Unlike the job order dialog, a range with one end only is reported before any number check,
    // so "" to "x" gives OneComponentOnly.
    struct Case {
        const char *from, *to;
        CompletedJobsCheck expected;
    } cases[] = {{"100", "", CompletedJobsCheck::OneComponentOnly},
                 {"", "x", CompletedJobsCheck::OneComponentOnly},
                 {"abc", "5", CompletedJobsCheck::FromNotNumber},
                 {"5", "x", CompletedJobsCheck::ToNotNumber},
                 {"100", "200", CompletedJobsCheck::Ok},
                 {"", "", CompletedJobsCheck::Ok}};
    for (const Case& c : cases)
        EXPECT_EQ(
            TfrmCompletedJobsReport::Check({QLatin1String(c.from), QLatin1String(c.to), {}, {}}),
            c.expected)
            << c.from << "/" << c.to;
}

TEST(ReportCatalogueTest, EightEntriesSortedWithTheirFormsAndVesselAndVersion) {
    QStringList captions, forms;
    for (const CatalogueEntry& e : ReportCatalogue::entries()) {
        captions << e.caption;
        forms << e.formName;
    }
    // Captions are sorted case by case as shown, and each form name is listed at the same index as
    // its caption.
    EXPECT_EQ(captions, (QStringList{"Certificates", "Completed jobs (history)", "Component List",
                                     "Joborders (expire search)", "Running hour mainlist",
                                     "Spare parts cost", "Spare parts overview", "Supplier list"}));
    EXPECT_EQ(forms, (QStringList{"TfrmCertificateListReport", "TfrmCompletedJobsReport",
                                  "TfrmComponentListReport", "TfrmJoborderReportUnit",
                                  "TfrmRunningHourMainListReport", "TfrmSparePartsCostReport",
                                  "TfrmSparePartsReport", "TfrmSupplierListReport"}));
    // The vessel name is added in brackets after the version text.
    EXPECT_EQ(ReportCatalogue::vesselAndVersion(QStringLiteral("Tidewell - v5.7, User: kari"),
                                                QStringLiteral("MV Test")),
              QStringLiteral("Tidewell - v5.7, User: kari (MV Test)"));
}

} // namespace
