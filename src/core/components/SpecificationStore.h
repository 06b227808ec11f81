#pragma once

#include <QString>
#include <optional>

namespace tidewell {

class Database;

struct Specification {
    QString serialNumber;
    QString make;
    QString miscInfo;
    bool critical = false;
};

/// The one specification row of a component in `Spesifikasjoner`.
class SpecificationStore {
public:
    explicit SpecificationStore(Database& db) : db_(db) {}
    std::optional<Specification> load(const QString& number);
    /// Updates the component's row, or adds it when it has none: one row per component.
    void save(const QString& number, const Specification& spec);

private:
    Database& db_;
};

} // namespace tidewell
