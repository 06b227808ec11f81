/*
 * Collects the issue date and the authority for a certificate job. The caller may preset both with
 * setValues and reads them back through issued() and authority() once the dialog closes with OK.
 * OK closes the dialog only when the issue date parses. The date can be typed, picked with the
 * "..." button, or picked by double-clicking the field; both pickers go through
 * TDatoForm1::pickInto with today's date.
 */
#include "TSertMerInfoFrm.h"
#include "ui/common/AppContext.h"

#include "core/common/AppLocale.h"
#include "core/common/Clock.h"
#include "core/common/DialogRunner.h"
#include "core/common/Prompter.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TDatoForm1.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace tidewell {

TSertMerInfoFrm::TSertMerInfoFrm(AppContext& ctx, QWidget* parent)
    : QDialog(parent), prompter_(ctx.prompter), dialogs_(ctx.dialogs), clock_(ctx.clock) {
    setObjectName(QStringLiteral("TSertMerInfoFrm"));
    setWindowTitle(QStringLiteral("More info for sertificate"));
    issuedEdit_ = namedEdit(this, "Edit1");
    authorityEdit_ = namedEdit(this, "Edit2");
    QPushButton* pick = namedButton(this, "Button1", QStringLiteral("..."));
    pick->setMaximumWidth(32);
    QPushButton* ok = namedButton(this, "Button3", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TSertMerInfoFrm::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // One lambda serves both the button and the double-click, so both paths pick the date the same
    // way.
    const auto pickDate = [this] {
        TDatoForm1::pickInto(issuedEdit_, clock_.today(), dialogs_, this);
    };
    connect(pick, &QPushButton::clicked, this, pickDate);
    TDatoForm1::pickOnDoubleClick(issuedEdit_, pickDate);
    auto* issuedRow = new QHBoxLayout;
    issuedRow->addWidget(issuedEdit_);
    issuedRow->addWidget(pick);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Issued date:"), issuedRow);
    form->addRow(QStringLiteral("Authority:"), authorityEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok, cancel}));
}

void TSertMerInfoFrm::setValues(const QString& issued, const QString& authority) {
    issuedEdit_->setText(issued);
    authorityEdit_->setText(authority);
}

QString TSertMerInfoFrm::issued() const {
    return issuedEdit_->text();
}
QString TSertMerInfoFrm::authority() const {
    return authorityEdit_->text();
}

// On the first showing the issued field is overwritten with today, so an issue date passed to
// setValues before the dialog is shown is replaced. Later showings keep whatever the field holds.
void TSertMerInfoFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_)
        issuedEdit_->setText(
            AppLocale::dateToText(clock_.today())); // as the dialog always has, on first showing
    shown_ = true;
}

// A date that does not parse is cleared and gets the focus back, and the dialog stays open. The
// authority is not checked, so an empty one is accepted.
void TSertMerInfoFrm::okClick() {
    if (!AppLocale::textToDate(issuedEdit_->text()).isValid()) {
        prompter_.information(QStringLiteral(
            "The issued date that you have entered is reported to be the wrong format! "
            "Please type a valid date (e.g dd.mm.yyyy) in this field!"));
        issuedEdit_->clear();
        issuedEdit_->setFocus();
        return;
    }
    accept();
}

} // namespace tidewell
