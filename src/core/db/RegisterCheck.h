#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tidewell {

class Database;

/// What the engine's integrity check and the schema comparison find in a register.
struct RegisterCheckReport {
    QStringList integrity;         ///< "ok", or the engine's findings
    QStringList schemaDifferences; ///< empty when the schema is as declared
    bool intact() const { return integrity == QStringList{QStringLiteral("ok")}; }
    bool ok() const { return intact() && schemaDifferences.isEmpty(); }
};

/// The check of `tidewell-cli check`, and its quick form that every start runs. Reads only.
class RegisterCheck {
public:
    /// Full: every page and index. Quick: the engine's quick form, without index contents.
    enum class Depth { Quick, Full };
    /// The full integrity check and every difference from the declared schema.
    static RegisterCheckReport run(Database& db);
    /// The integrity part alone.
    static QStringList integrity(Database& db, Depth depth);
    /// The number of rows of every table the file holds, by table name in name order; the
    /// search index kept beside the register is left out.
    static std::vector<std::pair<QString, qint64>> rowCounts(Database& db);
};

} // namespace tidewell
