/*
 * A dialog for the number and name of a component. The caller sets the window caption to choose
 * the mode, and btnAddClick chooses its checks by that caption. SetEditMode locks the number field
 * and changes the caption. In that mode, and for any caption other than the two add captions, only
 * the check for empty fields applies. showEvent records the number the caller filled in; for a sub
 * component, that number is the parent part the new number must extend.
 */
#include "TfrmAddComponent.h"

#include "core/common/ComponentNumber.h"
#include "core/common/Prompter.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace tidewell {

// Public, so other code can recognise or reuse this refusal text.
const QString TfrmAddComponent::kBlankMessage =
    QStringLiteral("A component number cannot contain blanks.");

TfrmAddComponent::TfrmAddComponent(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setObjectName(QStringLiteral("TfrmAddComponent"));
    setWindowTitle(QStringLiteral("Add component"));
    edtCompNr_ = namedEdit(this, "edtCompNr");
    edtCompName_ = namedEdit(this, "edtCompName");
    btnAdd_ = namedButton(this, "btnAdd", QStringLiteral("Add component"));
    btnAdd_->setDefault(true);
    QPushButton* cancel = namedButton(this, "Button1", QStringLiteral("Cancel"));
    connect(btnAdd_, &QPushButton::clicked, this, &TfrmAddComponent::btnAddClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Component number:"), edtCompNr_);
    form->addRow(QStringLiteral("Component name:"), edtCompName_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({btnAdd_, cancel}));
    setMinimumWidth(380);
}

// Because the caption becomes "Edit component", btnAddClick runs no number checks in this mode.
void TfrmAddComponent::SetEditMode() {
    edtCompNr_->setEnabled(false);
    setWindowTitle(QStringLiteral("Edit component"));
    btnAdd_->setText(QStringLiteral("Edit component"));
}

void TfrmAddComponent::setNumber(const QString& number) {
    edtCompNr_->setText(number);
}
void TfrmAddComponent::setName(const QString& name) {
    edtCompName_->setText(name);
}
QString TfrmAddComponent::number() const {
    return edtCompNr_->text();
}
QString TfrmAddComponent::name() const {
    return edtCompName_->text();
}

void TfrmAddComponent::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This is taken on every show, before the user types, so it holds the caller's prefilled
    // number.
    initialNumber_ = edtCompNr_->text();
    edtCompNr_->setCursorPosition(static_cast<int>(edtCompNr_->text().size()));
    (edtCompNr_->isEnabled() ? edtCompNr_ : edtCompName_)->setFocus();
}

void TfrmAddComponent::setVisible(bool visible) {
    // The base call comes first, so the deselect below happens after the dialog's own handling of
    // the show.
    QDialog::setVisible(visible);
    // A dialog that comes up selects the whole text of the field with the focus; the parent's
    // number and point are to be typed after, not over.
    if (visible && edtCompNr_->isEnabled()) {
        edtCompNr_->deselect();
        edtCompNr_->setCursorPosition(static_cast<int>(edtCompNr_->text().size()));
    }
}

// All validation refusals go through this method as information messages.
void TfrmAddComponent::refuse(const QString& message) {
    prompter_.information(message);
}

void TfrmAddComponent::btnAddClick() {
    // The checks use the trimmed number, but number() returns the untrimmed field text.
    const QString number = edtCompNr_->text().trimmed();
    if (number.isEmpty() || edtCompName_->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Component number and name must have a value."));
        return;
    }
    // Any caption other than the two add captions, such as the default "Add component" or "Edit
    // component", skips the number checks.
    const QString mode = windowTitle().trimmed();
    if (mode == QLatin1String("Add main component")) {
        // An invalid main number is cleared and the field gets the focus back.
        if (!ComponentNumber::parseMainNumber(number)) {
            refuse(QStringLiteral("Component number is not a valid number."));
            edtCompNr_->clear();
            edtCompNr_->setFocus();
            return;
        }
    } else if (mode == QLatin1String("Add sub component")) {
        // For example, if the dialog was shown with "12", a number with no new part gets the hint
        // "1201".
        const QString parentPart = initialNumber_.trimmed();
        switch (ComponentNumber::checkSubNumber(number, parentPart)) {
        case ComponentNumber::SubCheck::Ok:
            break;
        case ComponentNumber::SubCheck::HasBlank:
            refuse(kBlankMessage);
            edtCompNr_->setFocus();
            return;
        // Here the field keeps its text and the focus is not moved.
        case ComponentNumber::SubCheck::MissingParentPart:
            refuse(QStringLiteral(
                       "The subcomponent must contain the parent component number part: \"") +
                   parentPart + QLatin1Char('"'));
            return;
        case ComponentNumber::SubCheck::NoNewPart:
            refuse(QStringLiteral("The subcomponent must contain a new numer part next to the "
                                  "parent part for example ") +
                   parentPart + QStringLiteral("01"));
            return;
        }
    }
    accept();
}

} // namespace tidewell
