#pragma once

#include "reports/engine/Report.h"

namespace tidewell {

class Database;

/// "Certificate list": the certificates, which are the jobs of main component 112, grouped by
/// component.
class TfrmCertificateListReport {
public:
    enum Format { Component, Certificate };
    static Report Build(Database& db);
};

} // namespace tidewell
