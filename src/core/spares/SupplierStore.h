#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tidewell {

class Database;

struct Supplier {
    qint64 id = 0;
    QString name;
    QString address;
    QString telephone;
    QString fax;
    QString email;
    QString otherInfo;
};

/// The supplier address book `Leverandoer`.
class SupplierStore {
public:
    explicit SupplierStore(Database& db) : db_(db) {}
    /// All suppliers by name.
    std::vector<Supplier> list();
    std::optional<Supplier> load(qint64 id);
    qint64 insert(const Supplier& s);
    void update(const Supplier& s);
    /// Deletes the supplier; spare parts keep their reference and show it as blank.
    void remove(qint64 id);

private:
    Database& db_;
};

} // namespace tidewell
