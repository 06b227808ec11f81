/*
 * Asks for a name and a description in two line edits and returns them through name() and
 * description() after the caller runs the dialog. Save accepts and Cancel rejects. Nothing is
 * checked or stored here. The caption and the starting values come from the caller, so the same
 * dialog serves both adding, with empty values, and editing.
 */
#include "TFrmNameAndDescription.h"

#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace tidewell {

TFrmNameAndDescription::TFrmNameAndDescription(const QString& caption, const QString& name,
                                               const QString& description, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmNameAndDescription"));
    setWindowTitle(caption);
    edtName_ = namedEdit(this, "edtName", 50);
    edtName_->setText(name);
    edtDescription_ = namedEdit(this, "edtDescription", 100);
    edtDescription_->setText(description);
    QPushButton* save = namedButton(this, "btnSave", QStringLiteral("Save"));
    // As the default button, Save is pressed by Enter in either field.
    save->setDefault(true);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), edtName_);
    form->addRow(QStringLiteral("Description:"), edtDescription_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({save, cancel}));
    setMinimumWidth(360);
}

QString TFrmNameAndDescription::name() const {
    // Both getters return the text as typed, untrimmed and possibly empty.
    return edtName_->text();
}
QString TFrmNameAndDescription::description() const {
    return edtDescription_->text();
}

} // namespace tidewell
