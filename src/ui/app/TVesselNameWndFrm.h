#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tidewell {

class Prompter;

/// "Vessel info": asks for the vessel name and IMO number when either is missing at start.
class TVesselNameWndFrm : public QDialog {
    Q_OBJECT
public:
    TVesselNameWndFrm(Prompter& prompter, QWidget* parent = nullptr);

    void setVesselName(const QString& name);
    QString vesselName() const;
    QString imoNumber() const;

    static const QString kMissingMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void okClick();

    Prompter& prompter_;
    QLineEdit* vesselNameEdit_;
    QLineEdit* imoNumberEdit_;
};

} // namespace tidewell
