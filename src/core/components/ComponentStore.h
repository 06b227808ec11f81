#pragma once

#include <QString>
#include <QStringList>

namespace tidewell {

class Database;

/// Deletion of components with everything that hangs on them, each in one transaction.
class ComponentStore {
public:
    explicit ComponentStore(Database& db) : db_(db) {}

    enum class State { Absent = 0, Present = 1, Deleted = 2 };
    /// The state of a main number: its first row decides.
    State GetMainComponentState(qint64 mainNumber);
    /// The state of a sub number: its latest row (highest id) decides.
    State GetSubComponentState(const QString& number);

    /// How a number typed for a new component stands: new, to be revived (it was deleted),
    /// already there, or (a sub number) not one level below its parent.
    enum class AddCheck { New, Revive, Present, WrongDepth };
    AddCheck checkNewMain(qint64 mainNumber);
    /// A sub number is one level below its parent when it has one point more.
    AddCheck checkNewSub(const QString& parentNumber, const QString& number);

    /// Adds a main component, or revives it when it was deleted, checking and writing in one
    /// transaction; Present writes nothing.
    AddCheck addMain(qint64 mainNumber, const QString& name);
    /// The same for a sub component one level below its parent; Present and WrongDepth write
    /// nothing.
    AddCheck addSub(qint64 mainNumber, const QString& parentNumber, const QString& number,
                    const QString& name);

    void insertMain(qint64 mainNumber, const QString& name);
    /// Revives a deleted main component under a (new) name.
    void reviveMain(qint64 mainNumber, const QString& name);
    void insertSub(qint64 mainNumber, const QString& number, const QString& name,
                   const QString& parentNumber);
    /// Revives the latest row of a sub number: not deleted, new name and parent.
    void reviveSub(const QString& number, const QString& name, const QString& parentNumber);
    /// Renames a component; its number never changes.
    void renameMain(qint64 mainNumber, const QString& name);
    void renameSub(const QString& number, const QString& name);
    enum class Level { Main, Sub };
    /// "number name" of every main (or sub) component that is not deleted, sorted as text.
    QStringList componentCaptions(Level level);

    /// Spare parts, specifications and counters of the main component and every number below
    /// it are removed; the component rows, jobs and history are kept as deleted rows.
    void deleteMainComponent(const QString& mainNumber);
    /// The same for a sub component and its descendants: the rows whose number is n or starts
    /// with n followed by a point (101.1 never touches 101.10).
    void deleteSubComponent(const QString& number);

private:
    Database& db_;
};

} // namespace tidewell
