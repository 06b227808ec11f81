/*
 * Holds the fixed list of the program's reports and turns a report kind and its dialog's criteria
 * into a built Report. The list is built on the first call to entries() and sorted by caption
 * without regard to case. entry() and byCliName() search that same static vector, so the
 * references and pointers they return stay valid for the program's life. build() dispatches on the
 * kind to each report definition's Build, first checking that the criteria variant holds the type
 * that report needs.
 */
#include "ReportCatalogue.h"

#include "core/common/Version.h"
#include "definitions/TfrmCertificateListReport.h"
#include "definitions/TfrmComponentListReport.h"
#include "definitions/TfrmRunningHourMainListReport.h"
#include "definitions/TfrmSupplierListReport.h"

#include <algorithm>
#include <stdexcept>

namespace tidewell {

// Each of the four entries with a filter dialog uses this as its empty message. The four without a
// dialog carry their own text.
const QString ReportCatalogue::kNoRecordsMessage =
    QStringLiteral("There are no records that match your search criteria");

const std::vector<CatalogueEntry>& ReportCatalogue::entries() {
    // The lambda runs on the first call only, and later calls return the same vector.
    static const std::vector<CatalogueEntry> list = [] {
        std::vector<CatalogueEntry> l = {
            {ReportKind::CertificateList, QStringLiteral("Certificates"),
             QStringLiteral("TfrmCertificateListReport"), QStringLiteral("frxCertificateList"),
             QStringLiteral("certificates"), false,
             QStringLiteral("No certificates where found. Certificates are added under the 112 "
                            "component.")},
            {ReportKind::CompletedJobs, QStringLiteral("Completed jobs (history)"),
             QStringLiteral("TfrmCompletedJobsReport"), QStringLiteral("frxCompletedJobs"),
             QStringLiteral("completed-jobs"), true, kNoRecordsMessage},
            {ReportKind::ComponentList, QStringLiteral("Component List"),
             QStringLiteral("TfrmComponentListReport"), QStringLiteral("frxComponentList"),
             QStringLiteral("components"), false,
             QStringLiteral("No main or subcomponents found to create report.")},
            {ReportKind::JobOrders, QStringLiteral("Joborders (expire search)"),
             QStringLiteral("TfrmJoborderReportUnit"), QStringLiteral("frxJobOrders"),
             QStringLiteral("joborders"), true, kNoRecordsMessage},
            {ReportKind::RunningHourMainList, QStringLiteral("Running hour mainlist"),
             QStringLiteral("TfrmRunningHourMainListReport"), QStringLiteral("frxRHMainlist"),
             QStringLiteral("rh-mainlist"), false,
             QStringLiteral("No running hours are set up on the running hours mainlist yet.")},
            {ReportKind::SparePartsCost, QStringLiteral("Spare parts cost"),
             QStringLiteral("TfrmSparePartsCostReport"), QStringLiteral("frxSparePartCost"),
             QStringLiteral("spares-cost"), true, kNoRecordsMessage},
            {ReportKind::SpareParts, QStringLiteral("Spare parts overview"),
             QStringLiteral("TfrmSparePartsReport"), QStringLiteral("frxSpareParts"),
             QStringLiteral("spares"), true, kNoRecordsMessage},
            {ReportKind::SupplierList, QStringLiteral("Supplier list"),
             QStringLiteral("TfrmSupplierListReport"), QStringLiteral("frxSupplierList"),
             QStringLiteral("suppliers"), false, QStringLiteral("No suppliers found.")},
        };
        // Sorting by caption, ignoring case, fixes the list order however the entries are written
        // above.
        std::sort(l.begin(), l.end(), [](const CatalogueEntry& a, const CatalogueEntry& b) {
            return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
        });
        return l;
    }();
    return list;
}

const CatalogueEntry& ReportCatalogue::entry(ReportKind kind) {
    const auto& l = entries();
    // Each of the eight kinds has exactly one entry in the list, so the search finds one for every
    // enumerator.
    return *std::find_if(l.begin(), l.end(),
                         [kind](const CatalogueEntry& e) { return e.kind == kind; });
}

// A linear search by exact, case-sensitive command-line name. The returned pointer points into the
// static list.
const CatalogueEntry* ReportCatalogue::byCliName(const QString& name) {
    for (const CatalogueEntry& e : entries()) {
        if (e.cliName == name)
            return &e;
    }
    return nullptr;
}

Report ReportCatalogue::build(Database& db, ReportKind kind, const ReportCriteria& criteria) {
    // The dialog of each report hands over its own criteria; a missing one is a program fault.
    auto need = [&criteria]<typename T>(const T*) -> const T& {
        const T* c = std::get_if<T>(&criteria);
        if (!c)
            throw std::invalid_argument("report criteria of another report");
        return *c;
    };
    // Every enumerator has a case. Reports with a filter dialog take their criteria, and the
    // others take none.
    switch (kind) {
    case ReportKind::JobOrders:
        return TfrmJoborderReportUnit::Build(db, need(static_cast<JobOrderCriteria*>(nullptr)));
    case ReportKind::ComponentList:
        return TfrmComponentListReport::Build(db);
    case ReportKind::SpareParts:
        return TfrmSparePartsReport::Build(db, need(static_cast<SparesCriteria*>(nullptr)));
    case ReportKind::SparePartsCost:
        return TfrmSparePartsCostReport::Build(db, need(static_cast<SparesCostCriteria*>(nullptr)));
    case ReportKind::CertificateList:
        return TfrmCertificateListReport::Build(db);
    case ReportKind::RunningHourMainList:
        return TfrmRunningHourMainListReport::Build(db);
    case ReportKind::SupplierList:
        return TfrmSupplierListReport::Build(db);
    case ReportKind::CompletedJobs:
        return TfrmCompletedJobsReport::Build(db,
                                              need(static_cast<CompletedJobsCriteria*>(nullptr)));
    }
    // Every case returns, so this is reached only by a value that matches no enumerator, such as
    // one cast from an integer.
    throw std::invalid_argument("unknown report");
}

QString ReportCatalogue::vesselAndVersion(const QString& caption, const QString& vesselName) {
    // Example: caption "Main" and vessel "North" give "Main (North)".
    return caption + QStringLiteral(" (") + vesselName + QLatin1Char(')');
}

QString ReportCatalogue::programCaption() {
    // kProgramVersion is read as Latin-1 and appended after the fixed prefix.
    return QStringLiteral("Tidewell - v") + QLatin1String(kProgramVersion);
}

} // namespace tidewell
