/*
 * Dialog that picks one spare part of a component, with a unit count and, optionally, an
 * overriding unit price. InitSpareConsumption must be called after construction and before the
 * dialog runs. It sets the mode flags from SpareEntryOptions and fills the combo from SpareStore,
 * storing each part's id at Qt::UserRole and its unit price at kPriceRole. Choosing another part
 * copies that part's stored price into the price edit. On OK, btnOKClick validates the input, asks
 * the caller's duplicateTest, and writes through TDbUpdateHelper only for Result::Written.
 * Afterwards the caller reads the result through the getters.
 */
#include "TFrmEditSpareConsumption.h"
#include "ui/common/AppContext.h"

#include "core/common/AppLocale.h"
#include "core/common/Prompter.h"
#include "core/common/TMiscUtils.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/signout/TDbUpdateHelper.h"
#include "core/spares/SpareStore.h"
#include "ui/common/FormHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tidewell {

const QString TFrmEditSpareConsumption::kDuplicateMessage =
    QStringLiteral("The spare part allready exist. Please edit to update the existing entry.");

namespace {
// One role above Qt::UserRole, because addItem(name, id) already stores the part id at
// Qt::UserRole.
constexpr int kPriceRole = Qt::UserRole + 1;
}

TFrmEditSpareConsumption::TFrmEditSpareConsumption(AppContext& ctx, QWidget* parent)
    : QDialog(parent), db_(ctx.db), prompter_(ctx.prompter) {
    setObjectName(QStringLiteral("TFrmEditSpareConsumption"));
    setWindowTitle(QStringLiteral("Edit spare consumption"));
    cbxSpareParts_ = new QComboBox(this);
    cbxSpareParts_->setObjectName(QStringLiteral("cbxSpareParts"));
    edtUnitsToConsume_ = namedEdit(this, "edtUnitsToConsume");
    edtUnitsToConsume_->setText(QStringLiteral("1"));
    unitsSpin_ = new QSpinBox(this);
    unitsSpin_->setObjectName(QStringLiteral("UpDown1"));
    // The spin box cannot go below 1 with its arrows. The edit beside it can still be typed
    // freely, so btnOKClick checks the typed text itself.
    unitsSpin_->setRange(1, 32222);
    unitsSpin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    unitsSpin_->setMaximumWidth(20);
    // The link runs one way only: the arrows rewrite the edit, but typing in the edit does not
    // move the spin box.
    connect(unitsSpin_, &QSpinBox::valueChanged, this,
            [this](int v) { edtUnitsToConsume_->setText(QString::number(v)); });
    lblPrice_ = new QLabel(QStringLiteral("Unit price:"), this);
    edtPrice_ = namedEdit(this, "edtPrice");
    lblCurrency_ = new QLabel(TMiscUtils::GetCurrencySymbol(), this);
    lblCurrency_->setObjectName(QStringLiteral("lblCurrency"));
    btnOK_ = namedButton(this, "btnOK", QStringLiteral("Edit"));
    btnOK_->setDefault(true);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(btnOK_, &QPushButton::clicked, this, &TFrmEditSpareConsumption::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // i is -1 when the combo has no current item. In that case the price edit keeps its text
    // instead of being cleared.
    connect(cbxSpareParts_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            edtPrice_->setText(
                TMiscUtils::FormatMoney(cbxSpareParts_->itemData(i, kPriceRole).toDouble()));
    });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Spare part:"), this), 0, 0);
    grid->addWidget(cbxSpareParts_, 0, 1, 1, 2);
    grid->addWidget(lblPrice_, 1, 0);
    grid->addWidget(edtPrice_, 1, 1);
    grid->addWidget(lblCurrency_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Units to consume:"), this), 2, 0);
    grid->addWidget(edtUnitsToConsume_, 2, 1);
    grid->addWidget(unitsSpin_, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({btnOK_, cancel}));
    setMinimumWidth(360);
}

void TFrmEditSpareConsumption::InitSpareConsumption(const SpareEntryOptions& options,
                                                    const QString& componentNumber, qint64 jobId,
                                                    const QString& units, const QString& price,
                                                    qint64 spareId) {
    // newJob_ true means Result::KeptByCaller, so btnOKClick writes nothing to the database.
    add_ = options.entry == SpareEntryOptions::Entry::New;
    newJob_ = options.result == SpareEntryOptions::Result::KeptByCaller;
    const bool showPrice = options.price == SpareEntryOptions::Price::Overridable;
    jobId_ = jobId;
    oldSpareId_ = spareId;
    if (!units.isEmpty()) {
        edtUnitsToConsume_->setText(units);
        // Signals are blocked so the clamped spin value does not overwrite the caller's text. For
        // example, units "0" stay "0" in the edit while the spin box shows 1.
        unitsSpin_->blockSignals(true);
        unitsSpin_->setValue(std::max(1, units.toInt()));
        unitsSpin_->blockSignals(false);
    }
    // The price row is left out when it cannot be overridden; the layout closes the gap.
    for (QWidget* w : {static_cast<QWidget*>(lblPrice_), static_cast<QWidget*>(edtPrice_),
                       static_cast<QWidget*>(lblCurrency_)})
        w->setVisible(showPrice);

    // Signals stay blocked while filling so currentIndexChanged does not put stored prices into
    // the edit. The caller's price is set afterwards instead.
    cbxSpareParts_->blockSignals(true);
    int chosen = -1;
    for (const SpareChoice& part : SpareStore(db_).choicesFor(componentNumber)) {
        cbxSpareParts_->addItem(part.name, part.id);
        cbxSpareParts_->setItemData(cbxSpareParts_->count() - 1, part.unitPrice, kPriceRole);
        // chosen stays -1 when spareId is not among the choices, for example 0 for a new entry, so
        // no part starts selected.
        if (part.id == spareId)
            chosen = cbxSpareParts_->count() - 1;
    }
    cbxSpareParts_->setCurrentIndex(chosen);
    cbxSpareParts_->blockSignals(false);
    // The caller's price wins over the selected part's stored price, even when it is empty. Later
    // user selections replace it through the currentIndexChanged handler.
    edtPrice_->setText(price);
    if (add_) {
        setWindowTitle(QStringLiteral("Add spare consumption"));
        btnOK_->setText(QStringLiteral("Add"));
    } else {
        // For an existing entry the part is fixed and only units and price can change.
        cbxSpareParts_->setEnabled(false);
    }
}

QString TFrmEditSpareConsumption::GetSelectedSpareId() const {
    const int i = cbxSpareParts_->currentIndex();
    // An empty string means no part is selected; btnOKClick relies on this.
    return i < 0 ? QString() : QString::number(cbxSpareParts_->itemData(i).toLongLong());
}

QString TFrmEditSpareConsumption::spareName() const {
    return cbxSpareParts_->currentText();
}
QString TFrmEditSpareConsumption::units() const {
    return edtUnitsToConsume_->text();
}
QString TFrmEditSpareConsumption::price() const {
    return edtPrice_->text();
}

double TFrmEditSpareConsumption::storedPrice() const {
    const int i = cbxSpareParts_->currentIndex();
    return i < 0 ? 0 : cbxSpareParts_->itemData(i, kPriceRole).toDouble();
}

void TFrmEditSpareConsumption::btnOKClick() {
    if (GetSelectedSpareId().isEmpty()) {
        prompter_.information(QStringLiteral("Please select spare part"));
        return;
    }
    // A price row hidden by InitSpareConsumption is not validated.
    const bool priceShown = !edtPrice_->isHidden();
    const double price = TMiscUtils::ToFloatOrZero(edtPrice_->text());
    // Non-blank text that parses to zero, such as "abc" or "0", is rejected. A blank price passes
    // and counts as 0.
    if (priceShown && !edtPrice_->text().trimmed().isEmpty() && price == 0) {
        edtPrice_->setFocus();
        prompter_.information(QStringLiteral("Invalid unit price."));
        return;
    }
    // Blank units pass this check and become 0 through ToIntOrZero when written.
    if (!edtUnitsToConsume_->text().trimmed().isEmpty() &&
        TMiscUtils::ToIntOrZero(edtUnitsToConsume_->text()) == 0) {
        edtUnitsToConsume_->setFocus();
        prompter_.information(QStringLiteral("Invalid number of units to consume."));
        return;
    }
    // This applies only when adding: a part with no stored price needs a non-zero entered price.
    // The message mentions overriding only when the price row is shown.
    if (add_ && storedPrice() == 0 && price == 0) {
        prompter_.information(
            priceShown
                ? QStringLiteral(
                      "Cannot add this spare part. Unit price on the spare is not set. Please set "
                      "spare part price on the spare part tab in main window, or override in this "
                      "window.")
                : QStringLiteral(
                      "Cannot add this spare part. Unit price on the spare is not set. Please set "
                      "spare part price on the spare part tab in main window."));
        return;
    }
    const qint64 spareId = GetSelectedSpareId().toLongLong();
    // duplicateTest is optional. When it is unset, no duplicate check is made.
    if (duplicateTest && duplicateTest(spareId)) {
        prompter_.information(kDuplicateMessage);
        return;
    }
    // A change passes both the new spare id and oldSpareId_, the part given to
    // InitSpareConsumption.
    if (!newJob_) {
        try {
            const int units = TMiscUtils::ToIntOrZero(edtUnitsToConsume_->text());
            if (add_)
                TDbUpdateHelper::AddJobSpareConsume(db_, units, spareId, jobId_);
            else
                TDbUpdateHelper::ChangeJobSpareConsume(db_, units, spareId, jobId_, oldSpareId_);
        } catch (const DbError& e) {
            // The error is shown, but accept() below still runs, so the dialog closes after a
            // failed write too.
            showQueryError(prompter_, e.driverText());
        }
    }
    accept();
}

} // namespace tidewell
