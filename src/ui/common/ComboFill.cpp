#include "ComboFill.h"

#include <QComboBox>

namespace tidewell {

namespace {
constexpr int kIdRole = Qt::UserRole;
constexpr int kDescriptionRole = Qt::UserRole + 1;
} // namespace

void FillCombo(QComboBox* combo, const std::vector<ComboEntry>& rows, bool withEmptyEntry,
               qint64 selectedId) {
    combo->clear();
    if (rows.empty())
        return;
    if (withEmptyEntry)
        combo->addItem(QString(), QVariant::fromValue<qint64>(-1));
    int chosen = -1;
    for (const ComboEntry& row : rows) {
        combo->addItem(row.display, QVariant::fromValue<qint64>(row.id));
        combo->setItemData(combo->count() - 1, row.description, kDescriptionRole);
        if (row.id == selectedId)
            chosen = combo->count() - 1;
    }
    combo->setCurrentIndex(chosen);
}

QString GetComboId(const QComboBox* combo) {
    const int index = combo->currentIndex();
    if (index <= 0)
        return {};
    return QString::number(combo->itemData(index, kIdRole).toLongLong());
}

} // namespace tidewell
