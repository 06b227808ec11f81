/*
 * The shared base of the report filter dialogs: a subclass builds its fields with the combo and
 * date helpers, lays them out and calls addButtons last. On OK, the subclass's check runs first.
 * The report is then built from criteria() and one band is read to see whether anything matches.
 * The dialog is accepted only when a band exists. A database error or an empty result shows a
 * message and leaves the dialog open for new choices.
 */
#include "ReportFilterDialog.h"
#include "ui/common/AppContext.h"

#include "core/common/AppLocale.h"
#include "core/common/Prompter.h"
#include "core/db/DbError.h"
#include "core/spares/SupplierStore.h"
#include "ui/common/ComboFill.h"
#include "ui/common/FormHelpers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>

namespace tidewell {

// Only references are kept from the context, so the context's database, prompter and clock must
// outlive the dialog.
ReportFilterDialog::ReportFilterDialog(ReportKind kind, AppContext& ctx, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter), clock_(ctx.clock), kind_(kind) {}

void ReportFilterDialog::plainMessage(Prompter& prompter, const QString& text) {
    prompter.ask(QStringLiteral("Tidewell"), text, Prompter::Icon::None, Prompter::Buttons::Ok);
}

void ReportFilterDialog::addButtons(QBoxLayout* layout) {
    QPushButton* ok = namedButton(this, "btnOK", QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &ReportFilterDialog::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttonRow({ok, cancel}));
}

QComboBox* ReportFilterDialog::codeCombo(QWidget* parent, const char* name, CodeList list) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // A failed load is reported but not rethrown, so the dialog still opens with the combo in
    // place.
    try {
        FillCodeCombo(combo, db_, list);
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Loading the filter lists"), e.driverText()));
    }
    return combo;
}

QComboBox* ReportFilterDialog::supplierCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    try {
        FillSupplierCombo(combo, db_);
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Loading the filter lists"), e.driverText()));
    }
    return combo;
}

QDateEdit* ReportFilterDialog::dateEdit(QWidget* parent, const char* name, const QDate& date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(AppLocale::shortDateFormat());
    edit->setCalendarPopup(true);
    return edit;
}

// The empty entry is the "no filter" choice. Qt's toLongLong gives 0 for text that is not a
// number.
std::optional<qint64> ReportFilterDialog::chosenId(const QComboBox* combo) {
    const QString id = GetComboId(combo);
    if (id.isEmpty())
        return std::nullopt;
    return id.toLongLong();
}

// A null focus only shows the message.
void ReportFilterDialog::refuse(const QString& text, QWidget* focus) {
    plainMessage(prompter_, text);
    if (focus)
        focus->setFocus();
}

// The report built here serves only to probe for a first band. ReportRunner builds it again from
// the same criteria after the dialog is accepted.
void ReportFilterDialog::btnOKClick() {
    if (!check())
        return;
    bool rows = false;
    try {
        Report report = ReportCatalogue::build(db_, kind_, criteria());
        Band first;
        rows = report.source->next(first);
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Reading the report data"), e.driverText()));
        return;
    }
    // Not accepting keeps the user's choices on screen so they can be widened.
    if (!rows) {
        plainMessage(prompter_, ReportCatalogue::kNoRecordsMessage);
        return;
    }
    accept();
}

} // namespace tidewell
