#pragma once

#include "core/spares/CodeListStore.h"
#include "reports/ReportCatalogue.h"

#include <QDialog>

class QBoxLayout;
class QComboBox;
class QDateEdit;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class Prompter;

/// What every report filter dialog shares: its choice lists filled from the register with an
/// empty first entry (no filter), and an "OK" that closes the dialog only when the report finds
/// rows ("There are no records that match your search criteria" keeps it open).
class ReportFilterDialog : public QDialog {
    Q_OBJECT
public:
    ReportFilterDialog(ReportKind kind, AppContext& ctx, QWidget* parent);
    /// The choices, once the dialog was closed with "OK".
    virtual ReportCriteria criteria() const = 0;

    /// The message boxes of the reports: plain, with the program's name as caption.
    static void plainMessage(Prompter& prompter, const QString& text);

protected:
    /// The dialog's own checks of its fields; false after telling the user.
    virtual bool check() { return true; }
    /// The OK and Cancel buttons at the foot of the dialog.
    void addButtons(QBoxLayout* layout);
    /// A choice list of a code list, by name, with the empty first entry.
    QComboBox* codeCombo(QWidget* parent, const char* name, CodeList list);
    /// The suppliers by name, with the empty first entry.
    QComboBox* supplierCombo(QWidget* parent, const char* name);
    QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date);
    /// The database id of the chosen entry; none for the empty entry.
    static std::optional<qint64> chosenId(const QComboBox* combo);
    void refuse(const QString& text, QWidget* focus);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;

private:
    void btnOKClick();
    ReportKind kind_;
};

} // namespace tidewell
