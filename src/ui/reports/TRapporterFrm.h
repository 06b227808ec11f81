#pragma once

#include <QDialog>

class QListWidget;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class DialogRunner;
class Prompter;

/// "Show reports": the catalogue of the eight reports. "Show.." puts the catalogue away while
/// the chosen report runs (filter dialog, preview) and brings it back afterwards.
class TRapporterFrm : public QDialog {
    Q_OBJECT
public:
    TRapporterFrm(AppContext& ctx, QString vesselAndVersion, QWidget* owner);
    /// Shows the catalogue until "Close window".
    void Run();
    const QString& vesselAndVersion() const { return vesselAndVersion_; }

private:
    AppContext& ctx_;
    QString vesselAndVersion_;
    QWidget* owner_;
    QListWidget* reportList_;
    bool showPressed_ = false;
};

} // namespace tidewell
