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
    Edit1_ = new QLineEdit(this);
    Edit1_->setObjectName(QStringLiteral("Edit1"));
    label1->setBuddy(Edit1_);
    auto* label2 =
        new QLabel(QStringLiteral("Vessel IMO Number (or phone no. if not applicable):"), this);
    Edit2_ = new QLineEdit(this);
    Edit2_->setObjectName(QStringLiteral("Edit2"));
    Edit2_->setMaxLength(50);
    label2->setBuddy(Edit2_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button1"));
    connect(ok, &QPushButton::clicked, this, &TVesselNameWndFrm::Button2Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(Edit1_);
    layout->addWidget(label2);
    layout->addWidget(Edit2_);
    layout->addSpacing(8);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(380);
}

void TVesselNameWndFrm::setVesselName(const QString& name) {
    Edit1_->setText(name);
}
QString TVesselNameWndFrm::vesselName() const {
    return Edit1_->text().trimmed();
}
QString TVesselNameWndFrm::imoNumber() const {
    return Edit2_->text().trimmed();
}

void TVesselNameWndFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TVesselNameWndFrm::FormActivate() {
    // A vessel name already on record is kept; only the IMO number is asked for.
    if (!Edit1_->text().trimmed().isEmpty()) {
        Edit1_->setEnabled(false);
        Edit2_->setFocus();
    }
}

void TVesselNameWndFrm::Button2Click() {
    if (Edit1_->text().trimmed().isEmpty() || Edit2_->text().trimmed().isEmpty()) {
        prompter_.information(kMissingMessage);
        return;
    }
    accept();
}

} // namespace tidewell
