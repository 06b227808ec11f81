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
    Edit1_ = namedEdit(this, "Edit1");
    Edit2_ = namedEdit(this, "Edit2");
    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setObjectName(QStringLiteral("Memo1"));
    CheckBox1_ = new QCheckBox(QStringLiteral("Critical (for safety on board)"), this);
    CheckBox1_->setObjectName(QStringLiteral("CheckBox1"));
    QPushButton* ok = namedButton(this, "Button1", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "Button2", QStringLiteral("Canel"));
    connect(ok, &QPushButton::clicked, this, &TNySpeifikasjonsF::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Serie Nr:"), Edit1_);
    form->addRow(QStringLiteral("Make:"), Edit2_);
    form->addRow(QStringLiteral("Misc info:"), Memo1_);
    form->addRow(QString(), CheckBox1_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok, cancel}));
    setMinimumWidth(420);

    if (const auto spec = SpecificationStore(db_).load(componentNumber_)) {
        editMode_ = true;
        Edit1_->setText(spec->serialNumber);
        Edit2_->setText(spec->make);
        Memo1_->setPlainText(spec->miscInfo);
        CheckBox1_->setChecked(spec->critical);
    }
}

void TNySpeifikasjonsF::Button1Click() {
    if (Edit1_->text().trimmed().isEmpty()) {
        prompter_.information(
            QStringLiteral("Please enter serial nr. before pressing the OK button."));
        return;
    }
    try {
        SpecificationStore(db_).save(
            componentNumber_,
            {Edit1_->text(), Edit2_->text(), Memo1_->toPlainText(), CheckBox1_->isChecked()});
    } catch (const DbError& e) {
        prompter_.error(
            vendorFailureMessage(QStringLiteral("Saving the specification data"), e.driverText()));
        return;
    }
    accept();
}

} // namespace tidewell
