#pragma once

#include "core/spares/CodeListStore.h"

#include <QString>
#include <vector>

class QComboBox;

namespace tidewell {

class Database;

/// One code-list entry for a choice list: its id, the text shown, and a description.
struct ComboEntry {
    qint64 id = 0;
    QString display;
    QString description;
};

/// Whether a choice list starts with an empty entry that stands for "none".
enum class EmptyEntry { First, None };

/// Fills a choice list from code-list rows. The empty first entry carries id -1; the entry whose
/// id equals selectedId is chosen, else none. No rows leave the list empty.
void FillCombo(QComboBox* combo, const std::vector<ComboEntry>& rows, EmptyEntry empty,
               qint64 selectedId);
/// Fills a choice list with the entries of a code list after an empty first entry, choosing
/// selectedId. Throws DbError when the list cannot be read; the choice list is then empty.
void FillCodeCombo(QComboBox* combo, Database& db, CodeList list, qint64 selectedId = -1);
/// The same with the suppliers' names.
void FillSupplierCombo(QComboBox* combo, Database& db, qint64 selectedId = -1);
/// The id of the chosen entry as text; empty when the chosen index is 0 or none.
QString GetComboId(const QComboBox* combo);

} // namespace tidewell
