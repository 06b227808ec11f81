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
    void Button1Click();

    Database& db_;
    Prompter& prompter_;
    QString componentNumber_;
    bool editMode_ = false;
    QLineEdit* Edit1_;
    QLineEdit* Edit2_;
    QPlainTextEdit* Memo1_;
    QCheckBox* CheckBox1_;
};

} // namespace tidewell
