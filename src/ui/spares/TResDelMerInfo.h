#pragma once

#include <QDialog>

namespace tidewell {

class Database;
class DialogRunner;

/// "Spare part more information": the part's general data and its consumption log.
class TResDelMerInfo : public QDialog {
    Q_OBJECT
public:
    TResDelMerInfo(Database& db, DialogRunner& dialogs, qint64 spareId, QWidget* parent = nullptr);
};

} // namespace tidewell
