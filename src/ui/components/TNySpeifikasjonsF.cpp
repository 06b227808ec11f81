/*
 * A dialog for the single specification record of one component: serial number, make, free text
 * and a critical flag. The constructor loads any existing record through SpecificationStore, fills
 * the fields with it and sets editMode_. okClick refuses a blank serial number and saves all four
 * values through the store. It accepts the dialog only if the save did not throw a DbError.
 */
#include "TNySpeifikasjonsF.h"
#include "ui/common/AppContext.h"

#include "core/common/Prompter.h"
#include "core/components/SpecificationStore.h"
#include "core/db/DbError.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

TNySpeifikasjonsF::TNySpeifikasjonsF(AppContext& ctx, const QString& componentNumber,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(ctx.db),
      prompter_(ctx.prompter), componentNumber_(componentNumber) {
    setObjectName(QStringLiteral("TNySpeifikasjonsF"));
    setWindowTitle(QStringLiteral("New spesfication for component"));
    serialNumberEdit_ = namedEdit(this, "Edit1");
    makeEdit_ = namedEdit(this, "Edit2");
    miscInfoMemo_ = new QPlainTextEdit(this);
    miscInfoMemo_->setObjectName(QStringLiteral("Memo1"));
    criticalCheck_ = new QCheckBox(QStringLiteral("Critical (for safety on board)"), this);
    criticalCheck_->setObjectName(QStringLiteral("CheckBox1"));
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Canel"));
    connect(ok, &QPushButton::clicked, this, &TNySpeifikasjonsF::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Serie Nr:"), serialNumberEdit_);
    form->addRow(QStringLiteral("Make:"), makeEdit_);
    form->addRow(QStringLiteral("Misc info:"), miscInfoMemo_);
    form->addRow(QString(), criticalCheck_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(420);

    // When the component has no record, the fields stay blank and editMode_ stays false.
    if (const auto spec = SpecificationStore(db_).load(componentNumber_)) {
        editMode_ = true;
        serialNumberEdit_->setText(spec->serialNumber);
        makeEdit_->setText(spec->make);
        miscInfoMemo_->setPlainText(spec->miscInfo);
        criticalCheck_->setChecked(spec->critical);
    }
}

void TNySpeifikasjonsF::okClick() {
    // The serial number is trimmed only for this test; the text is saved exactly as typed.
    if (serialNumberEdit_->text().trimmed().isEmpty()) {
        prompter_.information(
            QStringLiteral("Please enter serial nr. before pressing the OK button."));
        return;
    }
    try {
        // The values go to the store in the order serial number, make, misc info, critical.
        SpecificationStore(db_).save(componentNumber_,
                                     {serialNumberEdit_->text(), makeEdit_->text(),
                                      miscInfoMemo_->toPlainText(), criticalCheck_->isChecked()});
    } catch (const DbError& e) {
        // After a failed save the dialog stays open with the typed values, so the user can try
        // again or cancel.
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the specification data"), e.driverText()));
        return;
    }
    accept();
}

} // namespace tidewell
