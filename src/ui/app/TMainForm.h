#pragma once

#include <QMainWindow>

class QLabel;

namespace tidewell {

class Prompter;
class TMSysUserSettings;

/// The one main window: caption, vessel identity and the commands of the register.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(Prompter& prompter, QWidget* parent = nullptr);

    static const QString kCaption;

    /// Shows the vessel name and IMO number in the vessel box.
    void ShowVesselIdentity(const QString& name, const QString& imoNumber);
    /// Keeps the current user's settings (owned by the caller for the whole run).
    void SetUserSettings(TMSysUserSettings* settings);
    const QString& vesselName() const { return vesselName_; }

    /// What happens each time the window becomes active: the caption names a user who is not
    /// "admin", once.
    void FormActivate();
    /// "Exit": asks, and closes the window on Yes.
    void ExitBtnClick();

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildBottomPanel();

    Prompter& prompter_;
    TMSysUserSettings* settings_ = nullptr;
    QString vesselName_;
    QString imoNumber_;
    QLabel* VslNameShape_ = nullptr;
    QLabel* ImoNoLbl_ = nullptr;
};

} // namespace tidewell
