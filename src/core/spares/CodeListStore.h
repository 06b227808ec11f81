#pragma once

#include <QString>
#include <vector>

namespace tidewell {

class Database;

/// The three code lists jobs and spare parts refer to by id.
enum class CodeList { JobTypes, Departments, SparesCategory };

struct CodeEntry {
    qint64 id = 0;
    QString name;
    QString description; ///< empty for spare categories, which have none
};

/// Reads and edits a code list. Entries in use may be deleted: their users show them blank.
class CodeListStore {
public:
    CodeListStore(Database& db, CodeList list) : db_(db), list_(list) {}
    /// The entries ordered by name.
    std::vector<CodeEntry> list();
    qint64 insert(const QString& name, const QString& description = {});
    void update(qint64 id, const QString& name, const QString& description = {});
    void remove(qint64 id);
    /// The id of the entry with this name (compared without regard to case); 0 when none.
    qint64 idOf(const QString& name);
    bool hasDescription() const { return list_ != CodeList::SparesCategory; }

private:
    QString table() const;
    Database& db_;
    CodeList list_;
};

} // namespace tidewell
