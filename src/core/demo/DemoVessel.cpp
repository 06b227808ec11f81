/*
 * Writes a complete, randomly varied demonstration register into an open database inside one
 * transaction. Constant tables describe the machinery tree, job templates, certificates, counters
 * and spare parts, and Generator turns them into rows. Every varying value comes from one random
 * engine seeded with a constant, so the rows depend only on the given day and the order of draws.
 * run() fills the tables in a fixed order: the component list that tree() collects drives jobs(),
 * and consumption() matches the job and spare rows that jobs() and spares() record. Sign-out
 * history is built backwards from each job's due point, so it agrees with the intervals stored on
 * the job.
 */
#include "DemoVessel.h"

#include "core/db/Database.h"
#include "core/db/SqlValues.h"
#include "core/model/Scheduling.h"
#include "core/runninghours/TRunningHourFinder.h"
#include "core/signout/HistoryJobIds.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <random>
#include <vector>

namespace tidewell {

namespace {

// A top-level component with its number and the names of its sub components, which tree() numbers
// in list order.
struct Main {
    int number;
    const char* name;
    std::vector<const char*> subs; // each gets the next two-digit number
};

// Main components of a medium-size motor ship; 112 holds the certificates.
const std::vector<Main> kMains = {
    {101,
     "Main engine",
     {"Cylinder units", "Turbocharger", "Fuel injection system", "Governor",
      "Crankcase and bearings", "Starting air system"}},
    {102,
     "Auxiliary engine no. 1",
     {"Cylinder heads", "Fuel pumps", "Alternator", "Cooling water pump"}},
    {103,
     "Auxiliary engine no. 2",
     {"Cylinder heads", "Fuel pumps", "Alternator", "Cooling water pump"}},
    {104, "Emergency generator", {"Diesel engine", "Alternator", "Batteries"}},
    {105,
     "Shafting and propeller",
     {"Intermediate shaft bearing", "Stern tube seal", "Controllable pitch propeller"}},
    {106, "Reduction gear", {"Gear wheels", "Lube oil pump"}},
    {107, "Auxiliary boiler", {"Burner", "Feed water pumps", "Safety valves"}},
    {108, "Exhaust gas boiler", {"Soot blowers", "Circulation pump"}},
    {109, "Fuel oil purifier", {"Bowl assembly", "Feed pump"}},
    {110, "Lube oil purifier", {"Bowl assembly", "Heater"}},
    {111, "Main air compressors", {"Compressor no. 1", "Compressor no. 2"}},
    {112, "Certificates", {}},
    {113,
     "Sea water cooling system",
     {"Sea water pump no. 1", "Sea water pump no. 2", "Sea chest strainers"}},
    {114, "Fresh water cooling system", {"Central cooler", "Jacket water pump", "Expansion tank"}},
    {115, "Fuel oil transfer system", {"Transfer pump", "Settling tank valves"}},
    {116, "Lube oil system", {"Main lube oil pump", "Lube oil cooler", "Automatic filter"}},
    {117, "Bilge and ballast system", {"Bilge pump", "Ballast pump", "Oily water separator"}},
    {118,
     "Fire fighting system",
     {"Fire pump", "Emergency fire pump", "CO2 system", "Fire detection"}},
    {119, "Fresh water generator", {"Ejector pump", "Condenser"}},
    {120, "Sewage treatment plant", {"Aeration blower", "Discharge pump"}},
    {121, "Steering gear", {"Hydraulic pump no. 1", "Hydraulic pump no. 2", "Rudder carrier"}},
    {122, "Windlass", {"Hydraulic motor", "Chain stopper"}},
    {123, "Mooring winches", {"Forward winch", "Aft winch"}},
    {124, "Deck cranes", {"Crane no. 1", "Crane no. 2"}},
    {125, "Hatch covers", {"Hydraulic cylinders", "Rubber packings"}},
    {126, "Lifeboat and davit", {"Lifeboat engine", "Davit winch", "Release gear"}},
    {127, "Rescue boat", {"Outboard engine", "Davit"}},
    {128, "Life rafts", {"Hydrostatic release units"}},
    {129, "Main switchboard", {"Air circuit breakers", "Synchronising panel"}},
    {130, "Emergency switchboard", {"Transfer switch"}},
    {131, "Navigation equipment", {"Radar", "Gyro compass", "ECDIS", "Echo sounder"}},
    {132, "Radio equipment (GMDSS)", {"VHF radios", "EPIRB", "SART"}},
    {133, "Air conditioning plant", {"Refrigeration compressor", "Air handling unit"}},
    {134, "Provision refrigeration", {"Compressor", "Cold room evaporators"}},
    {135, "Incinerator", {"Burner", "Sludge pump"}},
    {136, "Workshop machinery", {"Lathe", "Welding equipment"}},
    {137, "Steam and heating system", {"Condensate pump", "Observation tank"}},
    {138, "Anchors and chains", {"Port anchor", "Starboard anchor"}},
    {139, "Accommodation", {"Galley equipment", "Laundry"}},
    {140, "Pollution prevention", {"Ballast water treatment", "Oil discharge monitor"}},
};

// Deeper levels under a few sub components show the tree to depth 3.
struct Deep {
    const char* parent;
    std::vector<const char*> children;
};
const std::vector<Deep> kDeep = {
    {"101.01",
     {"Cylinder unit no. 1", "Cylinder unit no. 2", "Cylinder unit no. 3", "Cylinder unit no. 4",
      "Cylinder unit no. 5", "Cylinder unit no. 6"}},
    {"101.01.01", {"Exhaust valve", "Fuel valves", "Piston and rings"}},
    {"101.01.02", {"Exhaust valve", "Fuel valves"}},
    {"101.02", {"Air filter", "Rotor assembly"}},
    {"101.03", {"High pressure pumps"}},
    {"102.01", {"Inlet and exhaust valves"}},
    {"102.01.01", {"Valve rotators"}},
    {"107.01", {"Burner nozzle", "Ignition electrodes"}},
};

// interval counts units of unit for date jobs, and counter hours for running-hour jobs.
struct JobTemplate {
    const char* name;
    const char* unit; // empty: running-hour job
    int interval;
};

// Date-job templates. Each unit string is passed to AdvanceDueDate and RetractDueDate and stored
// with the job.
const std::vector<JobTemplate> kDateJobs = {
    {"General inspection", "Mnds", 3},
    {"Visual inspection and cleaning", "Mnds", 1},
    {"Function test", "Mnds", 1},
    {"Overhaul", "Years", 2},
    {"Check and lubricate", "Days", 14},
    {"Insulation resistance test", "Mnds", 6},
    {"Annual survey preparation", "Years", 1},
    {"Greasing", "Days", 7},
};

// Running-hour templates in counter hours. For example, a 500-hour job on a counter running 16
// hours a day comes due about every 31 days.
const std::vector<JobTemplate> kHourJobs = {
    {"Change lube oil filter", "", 500},   {"Inspect and adjust valves", "", 1000},
    {"Overhaul fuel injectors", "", 2000}, {"Major overhaul", "", 8000},
    {"Take lube oil sample", "", 250},
};

/// A certificate, the interval it is renewed at and who issues it.
struct Certificate {
    const char* name;
    int years;
    const char* authority;
};
// Each certificate becomes one date job on component 112, with "Years" as its unit.
const std::vector<Certificate> kCertificates = {
    {"Class certificate (hull and machinery)", 5, "DNV"},
    {"Safety Construction Certificate", 5, "DNV"},
    {"Safety Equipment Certificate", 5, "DNV"},
    {"Safety Radio Certificate", 5, "DNV"},
    {"International Load Line Certificate", 5, "DNV"},
    {"IOPP Certificate", 5, "DNV"},
    {"ISM Safety Management Certificate", 5, "DNV"},
    {"ISPS Ship Security Certificate", 5, "Norwegian Maritime Authority"},
    {"Liferaft service certificate", 1, "Approved service station"},
    {"Fire extinguishers annual service", 1, "Approved service station"},
};

/// A running-hour counter: its reading today and the hours it runs a day on average, so that
/// every reading of the past follows from them.
struct Counter {
    const char* component;
    int hours;
    double perDay;
};
// These are the only sources counter() can resolve; any other source number falls back to the
// first entry.
const std::vector<Counter> kCounters = {
    {"101", 48250, 16.0}, {"102", 31120, 10.0},  {"103", 29875, 10.0},
    {"104", 612, 0.25},   {"106", 48100, 16.0},  {"109", 22410, 18.0},
    {"110", 21980, 18.0}, {"111.01", 9420, 3.0}, {"111.02", 8815, 3.0}};

/// A spare part kind and the components that use it.
struct Part {
    const char* name;
    int category; ///< SparesCategory, in the order they are made below
    double price;
    std::vector<const char*> usedOn;
};
// Each usedOn entry becomes its own spare row, fifty rows in all, so a part used on five
// components is stocked five times.
const std::vector<Part> kParts = {
    {"Lube oil filter element", 1, 42.50, {"101", "102", "103", "104.01", "116.03"}},
    {"Fuel filter cartridge", 1, 38.00, {"101.03", "102.02", "103.02", "104.01"}},
    {"Cylinder head gasket", 2, 155.00, {"102.01", "103.01", "104.01"}},
    {"O-ring kit", 4, 24.90, {"101.03.01", "109.02", "113.01", "116.01"}},
    {"Main bearing shell", 3, 1240.00, {"101.05"}},
    {"Piston ring set", 4, 890.00, {"101.01.01.03", "102.01", "103.01"}},
    {"Exhaust valve spindle", 7, 2350.00, {"101.01.01.01", "101.01.02.01"}},
    {"Fuel injector nozzle", 7, 310.00, {"101.01.01.02", "101.01.02.02", "102.02", "103.02"}},
    {"V-belt", 6, 18.75, {"111.01", "111.02", "104.01"}},
    {"Mechanical seal", 4, 265.00, {"113.01", "113.02", "114.02", "117.01", "117.02", "118.01"}},
    {"Impeller", 7, 480.00, {"113.01", "113.02", "114.02", "117.01", "118.01"}},
    {"Contactor 3-pole", 5, 96.40, {"129.01", "130.01", "121.01"}},
    {"Fuse 10 A", 5, 2.10, {"129", "130"}},
    {"Bowl gasket", 2, 58.00, {"109.01", "110.01"}},
    {"Air filter element", 1, 74.00, {"101.02.01", "111.01", "111.02"}},
};

// Drawn at random as the person who signed out each scheduled history row.
const QStringList kPeople = {"JH", "OK", "AB", "PS", "ML"};

// run() appends to components_, jobs_ and spares_ without clearing them, so each instance fills
// the register once.
class Generator {
public:
    // Jobs count as entered three years before today. The random engine starts from a constant
    // seed, so the same today gives the same sequence of draws.
    Generator(Database& db, const QDate& today)
        : db_(db), today_(today), created_(today.addYears(-3)), rng_(20261213) {}

    // The order matters beyond the random sequence. jobs() walks the components that tree()
    // collected, and consumption() pairs the rows recorded by jobs() and spares(), so it must come
    // after both.
    void run() {
        vessel();
        suppliersAndCategories();
        tree();
        counters();
        spares();
        jobs();
        consumption();
        unscheduledEvents();
    }

private:
    // Inclusive at both ends: uniform(1, 3) gives 1, 2 or 3.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // The container must not be empty, because size 0 would ask uniform for a range from 0 to -1.
    template <typename C> const auto& pick(const C& c) {
        return c[static_cast<size_t>(uniform(0, static_cast<int>(c.size()) - 1))];
    }

    // With no WHERE clause, the name and IMO number go onto every Meta row.
    void vessel() {
        db_.exec(QStringLiteral("UPDATE Meta SET Name = ?, IMONo = ?"),
                 {QStringLiteral("MV Demo"), QStringLiteral("9387421")});
    }

    // Six suppliers and seven categories. The category rows are made in the order that
    // Part.category numbers assume.
    void suppliersAndCategories() {
        const QString sql = QStringLiteral("INSERT INTO Leverandoer (Navn, ADRESSE, TELEFON, FAX, "
                                           "E_POST, OTHERINF) VALUES (?, ?, ?, ?, ?, ?)");
        db_.exec(sql, {"Nordic Marine Spares AS", "Strandkaien 12, 5013 Bergen, Norway",
                       "+47 55 30 20 10", "+47 55 30 20 11", "orders@nordicmarine.example",
                       "Main engine and purifier parts"});
        db_.exec(sql, {"Hamburg Ship Supply GmbH", "Am Sandtorkai 40, 20457 Hamburg, Germany",
                       "+49 40 36 15 20", "", "sales@hhshipsupply.example",
                       "Delivery within 48 hours to Hamburg and Bremerhaven"});
        db_.exec(sql, {"Rotterdam Pump Service B.V.", "Waalhaven Z.z. 19, 3089 JH Rotterdam",
                       "+31 10 429 55 00", "", "service@rtmpumps.example", ""});
        db_.exec(sql, {"O'Brien Electrical Ltd", "Dock Road 4, Cork, Ireland", "+353 21 455 1200",
                       "", "info@obrien-electrical.example", "Switchboard and alternator parts"});
        db_.exec(sql, {"Singapore Marine Safety Pte", "30 Tuas Ave 8, Singapore 639248",
                       "+65 6861 2200", "+65 6861 2201", "safety@sgmarinesafety.example",
                       "Life saving appliances, annual services"});
        db_.exec(sql, {"Gulf Filters & Seals", "Jebel Ali Free Zone, Dubai", "+971 4 881 7000", "",
                       "filters@gulfseals.example", ""});
        for (const char* c :
             {"Filters", "Gaskets", "Bearings", "Seals", "Electrical", "Consumables", "Valves"})
            db_.exec(QStringLiteral("INSERT INTO SparesCategory (Name) VALUES (?)"),
                     {QString::fromLatin1(c)});
    }

    // Also records the number in components_, so jobs() visits sub components in the order they
    // were created.
    void addSub(int main, const QString& number, const QString& parent, const QString& name) {
        db_.exec(QStringLiteral("INSERT INTO UnderComp (CompNr, UnderKompNr, Teksten, "
                                "ParentNodeNr) VALUES (?, ?, ?, ?)"),
                 {main, number, name, parent});
        components_ << number;
    }

    // Mains and their direct subs come first, then the deeper levels from kDeep, so every parent
    // is listed in components_ before its children. Only mains get a specification row.
    void tree() {
        for (const Main& m : kMains) {
            const QString main = QString::number(m.number);
            db_.exec(QStringLiteral("INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)"),
                     {m.number, QString::fromLatin1(m.name)});
            components_ << main;
            spec(main, m.number);
            int n = 1;
            // Numbers are two digits and zero-padded: the fourth sub of 101 becomes "101.04".
            for (const char* s : m.subs)
                addSub(m.number,
                       QStringLiteral("%1.%2").arg(main).arg(n++, 2, 10, QLatin1Char('0')), main,
                       QString::fromLatin1(s));
        }
        for (const Deep& d : kDeep) {
            const QString parent = QString::fromLatin1(d.parent);
            int n = 1;
            for (const char* c : d.children)
                addSub(parent.section(QLatin1Char('.'), 0, 0).toInt(),
                       QStringLiteral("%1.%2").arg(parent).arg(n++, 2, 10, QLatin1Char('0')),
                       parent, QString::fromLatin1(c));
        }
    }

    // The serial number carries the main number and a random four-digit tail. Mains 101, 118, 121
    // and 126 are marked critical for safety.
    void spec(const QString& number, int main) {
        static const QStringList makes = {"MAN Energy Solutions",
                                          "Wärtsilä",
                                          "Alfa Laval",
                                          "Aalborg",
                                          "Kongsberg",
                                          "Hatlapa",
                                          "Sperre",
                                          "ABB"};
        db_.exec(QStringLiteral("INSERT INTO Spesifikasjoner (UnderKompNr, SerieNr, Fabrikat, "
                                "DivInfo, KriftiskFSikkerhet) VALUES (?, ?, ?, ?, ?)"),
                 {number, QStringLiteral("SN-%1-%2").arg(main).arg(uniform(1000, 9999)),
                  pick(makes),
                  QStringLiteral("Installed at newbuilding.\nSee maker's manual for details."),
                  (main == 101 || main == 118 || main == 121 || main == 126) ? 1 : 0});
    }

    // Each counter stores its reading as of today, last changed today; dayOfReading derives every
    // earlier reading from it.
    void counters() {
        const QString sql =
            QStringLiteral("INSERT INTO Gangtimer (CompNr, Idag, SistEndret) VALUES (?, ?, ?)");
        for (const Counter& c : kCounters)
            db_.exec(sql, {QString::fromLatin1(c.component), c.hours, dateValue(today_)});
    }

    /// The counter's reading on a day of the past: it ran its hours a day up to today.
    static const Counter& counter(const QString& number) {
        for (const Counter& c : kCounters) {
            if (number == QLatin1String(c.component))
                return c;
        }
        // An unknown number falls back to the first counter, so every source still yields a
        // reading.
        return kCounters.front();
    }
    /// The day a counter read the given hours (or a little more): the readings only grow.
    QDate dayOfReading(const Counter& c, qint64 hours) const {
        // Truncates toward zero. Counter 101 at 48250 hours, running 16 a day, read 47250 hours
        // 1000 / 16 = 62.5 days ago, so the result is 62 days before today.
        const qint64 days = static_cast<qint64>((c.hours - hours) / c.perDay);
        return today_.addDays(-days);
    }

    // Jobs are drawn per component; the certificates are added afterwards as fixed date jobs.
    void jobs() {
        TRunningHourFinder finder(db_);
        for (const QString& c : components_) {
            const int main = c.section(QLatin1Char('.'), 0, 0).toInt();
            // Components under 112 get no maintenance jobs, only the certificates below.
            if (main == 112)
                continue;
            // A source of "0" means no counter drives the component, so only date jobs are made
            // for it.
            const QString source = finder.FindSourceNumber(c);
            const int depth = c.count(QLatin1Char('.'));
            // Components two dots deep, such as "101.01.01", get zero or one job; mains and their
            // direct subs get one or two.
            const int count = depth >= 2 ? uniform(0, 1) : uniform(1, 2);
            for (int i = 0; i < count; ++i) {
                // When a counter exists, two draws out of three give an hour job and one gives a
                // date job.
                if (source != QLatin1String("0") && uniform(0, 2) > 0)
                    hourJob(c, main, source);
                else
                    dateJob(c, main, pick(kDateJobs));
            }
        }
        for (const Certificate& cert : kCertificates)
            certificate(cert);
    }

    enum class Due { ByDate, ByHours };

    // Fills the date columns or the hour columns according to dueBy, records the job for
    // consumption(), and returns its row id.
    qint64 insertJob(const QString& comp, int main, const QString& name, Due dueBy,
                     const QDate& due, int dateInterval, const QString& unit, int hourInterval,
                     qint64 dueHours, const QString& counter, const QDate& issued = {},
                     const QString& authority = {}) {
        const bool dateJob = dueBy == Due::ByDate;
        // The department follows the main number: 121 to 128 give 1, 129 to 132 give 3, and all
        // others 2. An empty unit, which hour jobs pass, is stored as "Mnds".
        db_.exec(QStringLiteral("INSERT INTO Jobber (CompNr, UNDERCOMPN, Jobbordre, Jobbdescr, "
                                "JobTypeId, DepartmentId, IsDateJob, ForfDato, "
                                "IntrvDato, AarMnd, IntrvGangTimer, GangTForfall, HListGTID, "
                                "SUtstDato, Myndighet, JobCreatedDate) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {main, comp, name,
                  QStringLiteral("%1 according to the maker's instructions.").arg(name),
                  uniform(1, 4),
                  main >= 121 && main <= 128
                      ? 1
                      : (main == 129 || main == 130 || main == 131 || main == 132 ? 3 : 2),
                  dateJob ? 1 : 0, dateJob ? dateValue(due) : dateValue({}),
                  dateJob ? QVariant(dateInterval) : nullInt(),
                  unit.isEmpty() ? QStringLiteral("Mnds") : unit, hourInterval, dueHours, counter,
                  dateValue(issued), textOrNull(authority), dateValue(created_)});
        const qint64 id = db_.lastInsertId();
        // jobs_ keeps the id, component and name, so consumption() can match spares without
        // reading the table back.
        jobs_.push_back({id, comp, name});
        return id;
    }

    // A date job with the sign-outs that brought it to its due date: each moved the due date on
    // by one interval from the day it was done, and was done a few days before or after the
    // due date it had then.
    void dateJob(const QString& comp, int main, const JobTemplate& t) {
        const QString unit = QString::fromLatin1(t.unit);
        const int intervalDays =
            today_.daysTo(AdvanceDueDate(today_, unit, t.interval)); // at least 7
        // Due dates spread from six weeks overdue to well beyond the task list's 60 days, but
        // never further ahead than one interval from a sign-out before today.
        const QDate wanted = today_.addDays(uniform(-45, std::min(150, intervalDays - 1)));
        std::vector<std::pair<QDate, QDate>> signOuts; // done, and the due date it had then
        // Walks backwards from the wanted due date: the latest sign-out lies one interval before
        // it, as RetractDueDate computes.
        QDate done = RetractDueDate(wanted, unit, t.interval);
        // Makes one to three sign-outs. It stops early once a date reaches today or falls before
        // created_, so no sign-out lies in the future or predates the job.
        for (int k = uniform(1, 3); k > 0 && done < today_ && done >= created_; --k) {
            // A draw of -5 puts dueThen five days after done, and a draw of 3 puts it three days
            // before. So each sign-out was done from five days early to three days late.
            const QDate dueThen = done.addDays(-uniform(-5, 3));
            signOuts.push_back({done, dueThen});
            done = RetractDueDate(dueThen, unit, t.interval);
        }
        // Oldest first, each due date exactly one interval after the sign-out before it.
        std::reverse(signOuts.begin(), signOuts.end());
        // Replaces each drawn due date after the oldest with one interval after the previous
        // sign-out, so the stored chain follows the interval exactly. The oldest keeps its drawn
        // value.
        for (size_t k = 1; k < signOuts.size(); ++k)
            signOuts[k].second = AdvanceDueDate(signOuts[k - 1].first, unit, t.interval);
        // With sign-outs, the job's due date is recomputed from the last one and may differ a
        // little from wanted; without any, it is wanted itself.
        const QDate due =
            signOuts.empty() ? wanted : AdvanceDueDate(signOuts.back().first, unit, t.interval);
        // Date jobs carry no hour interval and use the source "0".
        const qint64 id = insertJob(comp, main, QString::fromLatin1(t.name), Due::ByDate, due,
                                    t.interval, unit, 0, 0, QStringLiteral("0"));
        // Each history row stores the due date the job had then as its expected date, and no
        // hours.
        for (const auto& [when, dueThen] : signOuts)
            history(comp, main, id, when,
                    QString::fromLatin1(t.name) + QStringLiteral(" carried out, no remarks."), {},
                    dateValue(dueThen), nullInt());
    }

    // A running-hour job with its sign-outs: each at the counter's reading of its day, each
    // moving the due hours on by one interval from the hours it was done at.
    void hourJob(const QString& comp, int main, const QString& source) {
        const JobTemplate& t = pick(kHourJobs);
        const Counter& c = counter(source);
        // Wanted due hours range from 300 below the counter's reading to one less than an interval
        // above it, but never below one interval. For counter 104 at 612 hours and an 8000-hour
        // job, the draw gives 312 to 8611, which is raised to at least 8000.
        const qint64 wanted = std::max<qint64>(t.interval, c.hours + uniform(-300, t.interval - 1));
        std::vector<std::pair<qint64, qint64>> signOuts; // hours done, and the due hours then
        // The last sign-out lies one interval before the wanted due hours. For counter 104 above,
        // this is 0 to 611, and 0 leaves the job without history.
        qint64 done = wanted - t.interval;
        // Makes one or two sign-outs, stopping at hours of zero or below, or at a reading dated
        // before created_.
        for (int k = uniform(1, 2); k > 0 && done > 0 && dayOfReading(c, done) >= created_; --k) {
            // dueThen ranges from 30 hours below done to 40 hours above it, so each sign-out was
            // done from 40 hours early to 30 hours late.
            const qint64 dueThen = done - uniform(-40, 30);
            signOuts.push_back({done, dueThen});
            done = dueThen - t.interval;
        }
        std::reverse(signOuts.begin(), signOuts.end());
        // As with date jobs, each due value after the oldest is reset to one interval past the
        // previous sign-out's hours.
        for (size_t k = 1; k < signOuts.size(); ++k)
            signOuts[k].second = AdvanceDueHours(signOuts[k - 1].first, t.interval);
        const qint64 due =
            signOuts.empty() ? wanted : AdvanceDueHours(signOuts.back().first, t.interval);
        // Hour jobs store no due date and no date interval; their counter source is stored with
        // the job.
        const qint64 id = insertJob(comp, main, QString::fromLatin1(t.name), Due::ByHours, {}, 0,
                                    {}, t.interval, due, source);
        // Each history row is dated by the day the counter read the hours done. It records those
        // hours and the due hours the job had then.
        for (const auto& [hours, dueThen] : signOuts)
            history(comp, main, id, dayOfReading(c, hours),
                    QString::fromLatin1(t.name) + QStringLiteral(" done."), hours, nullInt(),
                    dueThen);
    }

    // The issue date is the due date moved back by the certificate's years. A five-year
    // certificate comes due anywhere from 14 days ago to 1824 days ahead.
    void certificate(const Certificate& cert) {
        // Renewed within its interval; the next renewal from two weeks overdue to a full
        // interval ahead.
        const QDate due = today_.addDays(uniform(-14, 365 * cert.years - 1));
        insertJob(QStringLiteral("112"), 112, QString::fromLatin1(cert.name), Due::ByDate, due,
                  cert.years, QStringLiteral("Years"), 0, 0, QStringLiteral("0"),
                  RetractDueDate(due, QStringLiteral("Years"), cert.years),
                  QString::fromLatin1(cert.authority));
    }

    // Invalid hours or expected hours are written as null integers. expectedDate goes in as given,
    // so callers pass dateValue or nullInt.
    void history(const QString& comp, int main, qint64 job, const QDate& done, const QString& text,
                 const QVariant& hours, const QVariant& expectedDate,
                 const QVariant& expectedHours) {
        db_.exec(
            QStringLiteral(
                "INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, HvemGJ, InfoHBleG, "
                "GTUtfoert, ForvDtoUtf, ForvGtUtf) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {main, comp, job, dateValue(done), pick(kPeople), text,
             hours.isValid() ? hours : nullInt(), expectedDate,
             expectedHours.isValid() ? expectedHours : nullInt()});
    }

    // Each part is kept on the equipment that uses it.
    void spares() {
        // Every row gets a random part number, a minimum stock of 0 to 4, a current stock of 0 to
        // 12 and a supplier id of 1 to 6. The department is 3 for mains 129 and 130, and 2
        // otherwise.
        const QString sql = QStringLiteral(
            "INSERT INTO ResDeler (UnderCompN, Navn, SerieNr, Fabrikat, DivInfo, KFSikkerhet, "
            "UnitPrice, MinStock, CurrentStock, SupplierId, DepartmentId, SparesCategoryId) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        int i = 0;
        for (const Part& part : kParts) {
            for (const char* comp : part.usedOn) {
                const int main = QString::fromLatin1(comp).section(QLatin1Char('.'), 0, 0).toInt();
                // About one row in six is marked critical. Because i counts rows across all parts,
                // rows 5, 16, 27, 38 and 49 of the fifty get a null price instead of the part's
                // price.
                db_.exec(
                    sql,
                    {QString::fromLatin1(comp), QString::fromLatin1(part.name),
                     QStringLiteral("P/N %1-%2").arg(uniform(100, 999)).arg(uniform(1000, 9999)),
                     QStringLiteral("OEM"), QString(), uniform(0, 5) == 0 ? 1 : 0,
                     ++i % 11 == 5 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(part.price),
                     uniform(0, 4), uniform(0, 12), uniform(1, 6),
                     main == 129 || main == 130 ? 3 : 2, part.category});
                // spares_ keeps the row id, component and name for consumption().
                spares_.push_back({db_.lastInsertId(), QString::fromLatin1(comp),
                                   QString::fromLatin1(part.name)});
            }
        }
    }

    // A job consumes the parts its work renews, kept on its own component.
    void consumption() {
        for (const JobRow& job : jobs_) {
            // Only jobs whose names contain "overhaul" or "filter", in any case, consume parts.
            const bool renews = job.name.contains(QLatin1String("Overhaul"), Qt::CaseInsensitive) ||
                                job.name.contains(QLatin1String("filter"), Qt::CaseInsensitive);
            if (!renews)
                continue;
            for (const SpareRow& spare : spares_) {
                // This test is case-sensitive. A filter job takes only parts on its own component
                // whose names contain "filter"; any other renewing job takes the remaining parts
                // there. For example, a Major overhaul on 102.01 would take the Cylinder head
                // gasket and the Piston ring set kept there.
                const bool filterJob = job.name.contains(QLatin1String("filter"));
                if (spare.component != job.component ||
                    filterJob != spare.name.contains(QLatin1String("filter")))
                    continue;
                // Each match becomes its own row, with an amount of 1 to 3.
                db_.exec(QStringLiteral("INSERT INTO JobSpareConsume (JobId, SpareId, Amount) "
                                        "VALUES (?, ?, ?)"),
                         {job.id, spare.id, uniform(1, 3)});
            }
        }
    }

    // Three history rows tied to no job. They are marked by the unscheduled-event job id, dated a
    // fixed number of days before today, and have no hours or expected values.
    void unscheduledEvents() {
        const QString sql =
            QStringLiteral("INSERT INTO Historikk (CompNr, UNDERCOMPN, JobbID, DatoUFRT, HvemGJ, "
                           "InfoHBleG) VALUES (?, ?, ?, ?, ?, ?)");
        const auto event = [&](int main, const char* component, int daysAgo, const char* who,
                               const char* text) {
            db_.exec(sql, {main, QString::fromLatin1(component), HistoryJobId::kUnscheduledEvent,
                           dateValue(today_.addDays(-daysAgo)), QString::fromLatin1(who),
                           QString::fromLatin1(text)});
        };
        event(109, "109.01", 33, "OK",
              "Purifier stopped on high vibration. Bowl cleaned, vibration normal after restart.");
        event(113, "113.02", 12, "JH",
              "Sea water pump no. 2 leaking at mechanical seal. Seal renewed.");
        event(121, "121", 70, "AB", "Steering gear alarm test failed on pump 2; relay renewed.");
    }

    // Row ids come from lastInsertId right after each insert.
    struct JobRow {
        qint64 id;
        QString component;
        QString name;
    };
    struct SpareRow {
        qint64 id;
        QString component;
        QString name;
    };

    Database& db_;
    QDate today_;
    QDate created_; ///< when the jobs were entered: no sign-out is older
    // Seeded in the constructor; every draw comes from it, in the order run() makes them.
    std::mt19937 rng_;
    // Every component number in creation order; jobs() iterates it.
    QStringList components_;
    // Filled by insertJob and read by consumption().
    std::vector<JobRow> jobs_;
    // Filled by spares() and read by consumption().
    std::vector<SpareRow> spares_;
};

} // namespace

// All inserts share one transaction, which is committed only after run() returns.
void DemoVessel::fill(Database& db, const QDate& today) {
    Transaction t(db);
    Generator(db, today).run();
    t.commit();
}

} // namespace tidewell
