#pragma once

#include "definitions/TfrmCompletedJobsReport.h"
#include "definitions/TfrmJoborderReportUnit.h"
#include "definitions/TfrmSparePartsCostReport.h"
#include "definitions/TfrmSparePartsReport.h"
#include "engine/Report.h"

#include <QString>
#include <variant>
#include <vector>

namespace tidewell {

class Database;

/// The choices a report's filter dialog hands over; none for a report without one.
using ReportCriteria = std::variant<std::monostate, JobOrderCriteria, SparesCriteria,
                                    SparesCostCriteria, CompletedJobsCriteria>;

/// The eight reports of the program.
enum class ReportKind {
    JobOrders,
    ComponentList,
    SpareParts,
    SparePartsCost,
    CertificateList,
    RunningHourMainList,
    SupplierList,
    CompletedJobs
};

/// An entry of the report catalogue: its caption in the list, the report form and template
/// that make it, its name on the command line, and what it says when it finds nothing.
struct CatalogueEntry {
    ReportKind kind;
    QString caption;
    QString formName;
    QString templateName;
    QString cliName;
    bool hasFilterDialog = false;
    QString emptyMessage;
};

/// The report catalogue: the entries sorted by caption, and the values handed to every report.
class ReportCatalogue {
public:
    static const std::vector<CatalogueEntry>& entries();
    static const CatalogueEntry& entry(ReportKind kind);
    /// The entry with this command-line name; null when there is none.
    static const CatalogueEntry* byCliName(const QString& name);

    /// The report of an entry with the choices of its filter dialog (criteria of another
    /// report are not accepted).
    static Report build(Database& db, ReportKind kind, const ReportCriteria& criteria);

    /// "VesselAndVersion": the main window's caption, then the vessel name in parentheses.
    static QString vesselAndVersion(const QString& caption, const QString& vesselName);
    /// The caption of a program that has no main window (the command line).
    static QString programCaption();

    /// What a filter dialog says when its query finds no rows.
    static const QString kNoRecordsMessage;
};

} // namespace tidewell
