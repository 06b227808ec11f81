#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class DialogRunner;
class Prompter;

/// "Add running hour mainlist element": the running hour main list with add, update and delete.
class TGangTHovedListe : public QDialog {
    Q_OBJECT
public:
    explicit TGangTHovedListe(AppContext& ctx, QWidget* parent = nullptr);
    /// The right to change the list (right 12, asked silently by the opener) and the user's name.
    void setUser(bool mayChange, const QString& realName);
    /// Whether an entry was added, updated or deleted.
    bool changed() const { return changed_; }

    static const QString kDuplicateMessage;

private:
    void fillChoice();
    void fillList();
    void selectNumber(const QString& number);
    bool checkRight();
    void addClick();
    void updateClick();
    void deleteClick();

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    const Clock& clock_;
    bool mayChange_ = false;
    bool changed_ = false;
    QString realName_;
    QComboBox* componentCombo_;
    QRadioButton* mainComponentsRadio_;
    QRadioButton* subComponentsRadio_;
    QLineEdit* hoursEdit_;
    QTreeWidget* RHListView_;
};

} // namespace tidewell
