#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tidewell {

class AppContext;
class Database;
class Prompter;

/// "New spesfication for component": the one specification row of a component.
class TNySpeifikasjonsF : public QDialog {
    Q_OBJECT
public:
    TNySpeifikasjonsF(AppContext& ctx, const QString& componentNumber, QWidget* parent = nullptr);
    /// Whether the component already had a specification.
    bool editMode() const { return editMode_; }

private:
    void okClick();

    Database& db_;
    Prompter& prompter_;
    QString componentNumber_;
    bool editMode_ = false;
    QLineEdit* serialNumberEdit_;
    QLineEdit* makeEdit_;
    QPlainTextEdit* miscInfoMemo_;
    QCheckBox* criticalCheck_;
};

} // namespace tidewell
