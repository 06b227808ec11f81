/*
 * Builds choice lists whose entries carry a 64-bit id under Qt::UserRole and a description under
 * the next role. FillCodeCombo and FillSupplierCombo read their rows from a store and pass them to
 * FillCombo with an empty first entry; GetComboId reads the id of the chosen entry back as text.
 */
#include "ComboFill.h"

#include "core/spares/SupplierStore.h"

#include <QComboBox>

namespace tidewell {

namespace {
// addItem's user data lands in Qt::UserRole, so this role reads back the id FillCombo stored.
constexpr int kIdRole = Qt::UserRole;
constexpr int kDescriptionRole = Qt::UserRole + 1;
} // namespace

void FillCombo(QComboBox* combo, const std::vector<ComboEntry>& rows, EmptyEntry empty,
               qint64 selectedId) {
    combo->clear();
    if (rows.empty())
        return;
    // The empty entry is never matched against selectedId; only the rows are.
    if (empty == EmptyEntry::First)
        combo->addItem(QString(), QVariant::fromValue<qint64>(-1));
    int chosen = -1;
    for (const ComboEntry& row : rows) {
        combo->addItem(row.display, QVariant::fromValue<qint64>(row.id));
        combo->setItemData(combo->count() - 1, row.description, kDescriptionRole);
        if (row.id == selectedId)
            chosen = combo->count() - 1;
    }
    // With no match, chosen stays -1 and the list shows no current entry.
    combo->setCurrentIndex(chosen);
}

void FillCodeCombo(QComboBox* combo, Database& db, CodeList list, qint64 selectedId) {
    // Cleared before the store is read, so a read that throws leaves the list empty rather than
    // stale.
    combo->clear();
    std::vector<ComboEntry> rows;
    for (const CodeEntry& e : CodeListStore(db, list).list())
        rows.push_back({e.id, e.name, e.description});
    FillCombo(combo, rows, EmptyEntry::First, selectedId);
}

void FillSupplierCombo(QComboBox* combo, Database& db, qint64 selectedId) {
    combo->clear();
    std::vector<ComboEntry> rows;
    for (const Supplier& s : SupplierStore(db).list())
        rows.push_back({s.id, s.name, {}});
    FillCombo(combo, rows, EmptyEntry::First, selectedId);
}

QString GetComboId(const QComboBox* combo) {
    const int index = combo->currentIndex();
    if (index <= 0)
        return {};
    return QString::number(combo->itemData(index, kIdRole).toLongLong());
}

} // namespace tidewell
