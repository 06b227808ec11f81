/*
 * Dialog that asks for the vessel name and IMO number. Both values must be filled before OK closes
 * it. The caller may preset the name with setVesselName. When shown, a preset name is locked and
 * focus moves to the IMO field. On acceptance the caller reads both values, trimmed, from
 * vesselName and imoNumber.
 */
#include "TVesselNameWndFrm.h"

#include "core/common/Prompter.h"
#include "ui/common/FormHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tidewell {

const QString TVesselNameWndFrm::kMissingMessage = QStringLiteral(
    "Please enter vessel name and IMO Number, before pressing the OK button. If IMO number is not "
    "applicable enter the - letter or similar.");

TVesselNameWndFrm::TVesselNameWndFrm(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    setObjectName(QStringLiteral("TVesselNameWndFrm"));
    setWindowTitle(QStringLiteral("Vessel info"));

    auto* label1 = new QLabel(QStringLiteral("Please enter vessel name:"), this);
    vesselNameEdit_ = new QLineEdit(this);
    vesselNameEdit_->setObjectName(QStringLiteral("Edit1"));
    label1->setBuddy(vesselNameEdit_);
    auto* label2 =
        new QLabel(QStringLiteral("Vessel IMO Number (or phone no. if not applicable):"), this);
    imoNumberEdit_ = new QLineEdit(this);
    imoNumberEdit_->setObjectName(QStringLiteral("Edit2"));
    // The IMO field takes at most 50 characters. The name field has no limit.
    imoNumberEdit_->setMaxLength(50);
    label2->setBuddy(imoNumberEdit_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button2"));
    // As the default button, OK also answers Enter, so Enter goes through the same emptiness
    // check.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button1"));
    connect(ok, &QPushButton::clicked, this, &TVesselNameWndFrm::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(vesselNameEdit_);
    layout->addWidget(label2);
    layout->addWidget(imoNumberEdit_);
    layout->addSpacing(8);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(380);
}

void TVesselNameWndFrm::setVesselName(const QString& name) {
    vesselNameEdit_->setText(name);
}
// Leading and trailing spaces are removed, matching the check okClick applies.
QString TVesselNameWndFrm::vesselName() const {
    return vesselNameEdit_->text().trimmed();
}
QString TVesselNameWndFrm::imoNumber() const {
    return imoNumberEdit_->text().trimmed();
}

// FormActivate runs after the base showEvent, so the focus change applies to the dialog being
// shown. It runs again on every later show.
void TVesselNameWndFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TVesselNameWndFrm::FormActivate() {
    // A vessel name already on record is kept; only the IMO number is asked for.
    if (!vesselNameEdit_->text().trimmed().isEmpty()) {
        vesselNameEdit_->setEnabled(false);
        imoNumberEdit_->setFocus();
    }
}

void TVesselNameWndFrm::okClick() {
    // A field of spaces only counts as empty. Either empty field keeps the dialog open with the
    // shared message, so Cancel is the only way out without both values.
    if (vesselNameEdit_->text().trimmed().isEmpty() || imoNumberEdit_->text().trimmed().isEmpty()) {
        prompter_.information(kMissingMessage);
        return;
    }
    accept();
}

} // namespace tidewell
