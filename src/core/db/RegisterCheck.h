#pragma once

#include <QStringList>

namespace tidewell {

class Database;

/// What the engine's integrity check and the schema comparison find in a register.
struct RegisterCheckReport {
    QStringList integrity;         ///< "ok", or the engine's findings
    QStringList schemaDifferences; ///< empty when the schema is as declared
    bool intact() const { return integrity == QStringList{QStringLiteral("ok")}; }
    bool ok() const { return intact() && schemaDifferences.isEmpty(); }
};

/// The check of `tidewell-cli check` and of every start. Reads only.
class RegisterCheck {
public:
    /// Full: every page and index, and every difference from the declared schema. Quick: the
    /// engine's quick form (no index contents) and only the parts the register lacks.
    enum class Depth { Quick, Full };
    static RegisterCheckReport run(Database& db, Depth depth);
    /// The integrity part alone.
    static QStringList integrity(Database& db, Depth depth);
};

} // namespace tidewell
