#pragma once

#include "reports/engine/Report.h"

namespace tidewell {

class Database;

/// "Component list": every main component that is not deleted with its sub components, and
/// whether each is critical for safety.
class TfrmComponentListReport {
public:
    enum Format { MainComponent, SubComponent };
    static Report Build(Database& db);
};

} // namespace tidewell
