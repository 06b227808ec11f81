/*
 * A group box with the fields of one history entry: performer, description, date performed with a
 * picker, and running hours performed. The owning dialog reads and validates these public edits
 * directly. The date picker opens from the button or by double-clicking the date, starting from
 * the clock's today.
 */
#include "HistoryItemGroup.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TDatoForm1.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace tidewell {

HistoryItemGroup::HistoryItemGroup(const QString& title, const Names& names, DialogRunner& dialogs,
                                   const Clock& clock, QWidget* parent)
    : QGroupBox(title, parent) {
    performedBy = namedEdit(this, "Edit1");
    description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("Memo1"));
    date = namedEdit(this, names.date);
    QPushButton* pick = namedButton(this, "Button3", QStringLiteral(".."));
    pick->setMaximumWidth(32);
    hoursLabel = new QLabel(QStringLiteral("R. H performed:"), this);
    hoursLabel->setObjectName(QLatin1String(names.hoursLabel));
    hours = namedEdit(this, names.hours);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(date);
    dateRow->addWidget(pick);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Performed by:"), performedBy);
    form->addRow(QStringLiteral("Description:"), description);
    form->addRow(QStringLiteral("Date performed:"), dateRow);
    form->addRow(hoursLabel, hours);
    // dialogs and clock are captured by reference, so they must outlive the group. The picker
    // dialog is parented to the enclosing window.
    const auto pickDate = [this, &dialogs, &clock] {
        TDatoForm1::pickInto(date, clock.today(), dialogs, window());
    };
    connect(pick, &QPushButton::clicked, this, pickDate);
    TDatoForm1::pickOnDoubleClick(date, pickDate);
}

void HistoryItemGroup::setPerformedBy(const QString& initials) {
    // "admin" is matched in any case, so "ADMIN" is skipped too. A skipped or blank value leaves
    // the field's current text alone.
    if (initials.toLower() != QLatin1String("admin") && !initials.trimmed().isEmpty())
        performedBy->setText(initials);
}

void HistoryItemGroup::setHoursEnabled(bool enabled) {
    hoursLabel->setEnabled(enabled);
    hours->setEnabled(enabled);
}

void HistoryItemGroup::focusFirstField() {
    performedBy->setFocus();
    // The focus moves to the description only when the performer is filled, running hours are
    // disabled and the hours field is blank.
    if (!performedBy->text().trimmed().isEmpty() && !hours->isEnabled() &&
        hours->text().trimmed().isEmpty())
        description->setFocus();
}

bool HistoryItemGroup::checkRequired(Prompter& prompter) {
    const bool noPerformer = performedBy->text().trimmed().isEmpty();
    if (!noPerformer && !description->toPlainText().trimmed().isEmpty())
        return true;
    // The performer is checked first, so when both are blank the focus goes to "Performed by".
    tellRequired(prompter, noPerformer ? static_cast<QWidget*>(performedBy) : description);
    return false;
}

void HistoryItemGroup::tellRequired(Prompter& prompter, QWidget* field) {
    prompter.information(
        QStringLiteral("The performed by and description fields are required fields!"));
    field->setFocus();
}

} // namespace tidewell
