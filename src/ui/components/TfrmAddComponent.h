#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tidewell {

class Prompter;

/// "Add component": number and name of a new main or sub component, or the new name of one.
/// The mode is the caption: "Add main component", "Add sub component" or "Edit component".
class TfrmAddComponent : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddComponent(Prompter& prompter, QWidget* parent = nullptr);

    void SetEditMode();
    void setNumber(const QString& number);
    void setName(const QString& name);
    QString number() const;
    QString name() const;

    static const QString kBlankMessage;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnAddClick();
    void refuse(const QString& message);

    Prompter& prompter_;
    QLineEdit* edtCompNr_;
    QLineEdit* edtCompName_;
    QPushButton* btnAdd_;
    QString initialNumber_;
};

} // namespace tidewell
