#pragma once

#include <QString>
#include <vector>

class QComboBox;

namespace tidewell {

/// One code-list entry for a choice list: its id, the text shown, and a description.
struct ComboEntry {
    qint64 id = 0;
    QString display;
    QString description;
};

/// Fills a choice list from code-list rows. The optional empty first entry carries id -1; the
/// entry whose id equals selectedId is chosen, else none. No rows leave the list empty.
void FillCombo(QComboBox* combo, const std::vector<ComboEntry>& rows, bool withEmptyEntry,
               qint64 selectedId);
/// The id of the chosen entry as text; empty when the chosen index is 0 or none.
QString GetComboId(const QComboBox* combo);

} // namespace tidewell
