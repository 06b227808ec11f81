#pragma once

#include "Classification.h"

#include <QString>
#include <QStringList>
#include <compare>
#include <set>
#include <vector>

namespace tidewell {

class Database;

/// A node of the picking tree that can be checked: a main component (sub -1) or one of its sub
/// components, by its position in the file.
struct ClassificationKey {
    int category = 0;
    int group = 0;
    int main = 0;
    int sub = -1;
    bool isSub() const { return sub >= 0; }
    ClassificationKey mainKey() const { return {category, group, main, -1}; }
    auto operator<=>(const ClassificationKey&) const = default;
};

/// A component picked for import: its number and the name it is stored under.
struct ClassificationPick {
    QString number;
    QString name;
};

/// Which components of the file are checked, with the rules of checking: a sub component
/// brings its main component, and a main component stays checked while a sub component of it
/// is.
class ClassificationSelection {
public:
    explicit ClassificationSelection(std::vector<ClassificationCategory> categories)
        : categories_(std::move(categories)) {}

    const std::vector<ClassificationCategory>& categories() const { return categories_; }
    bool isChecked(const ClassificationKey& key) const { return checked_.count(key) > 0; }
    /// Checks a component, and the main component above a sub component.
    void check(const ClassificationKey& key);
    enum class Uncheck { Done, SubsChecked };
    /// Unchecks a component, unless a sub component below it is checked.
    Uncheck uncheck(const ClassificationKey& key);
    /// Checks the first component of the file with this number, as a click on it would;
    /// false when the file has none.
    bool checkNumber(const QString& number);
    /// The checked components in tree order: main components under their name with a capital
    /// first letter, sub components under their name as the file writes it.
    std::vector<ClassificationPick> picks() const;

private:
    std::vector<ClassificationCategory> categories_;
    std::set<ClassificationKey> checked_;
};

struct ClassificationImportResult {
    QStringList inserted;
    QStringList renamed; ///< components that were there and took the file's name
    QStringList revived; ///< deleted components brought back under the file's name
};

/// Stores the picked components in one transaction: a new number is inserted; an existing or
/// deleted main component, or the latest row of a sub component, takes the file's name and is
/// not deleted. Sub components go directly below their main component. Throws DbError, and
/// then nothing is stored.
ClassificationImportResult importClassification(Database& db,
                                                const std::vector<ClassificationPick>& picks);

} // namespace tidewell
