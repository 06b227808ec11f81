#pragma once

#include <QDialog>

namespace tidewell {

class Database;

/// "Component history": one history row of any kind with the details of its job.
class THistorikkFrm : public QDialog {
    Q_OBJECT
public:
    THistorikkFrm(Database& db, qint64 historyId, QWidget* parent = nullptr);
};

} // namespace tidewell
