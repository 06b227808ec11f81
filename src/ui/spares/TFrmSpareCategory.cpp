/*
 * Asks for a single spare category name. The adding flag only picks the window title, and name()
 * hands the text back for the caller to store after an accepted run.
 */
#include "TFrmSpareCategory.h"

#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace tidewell {

TFrmSpareCategory::TFrmSpareCategory(bool adding, const QString& name, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmSpareCategory"));
    setWindowTitle(adding ? QStringLiteral("New spare category")
                          : QStringLiteral("Edit spare category"));
    categoryEdit_ = namedEdit(this, "Edit1", 50);
    categoryEdit_->setText(name);
    QPushButton* save = namedButton(this, "btnOK", QStringLiteral("Save"));
    // Save is the default button, so Enter in the field accepts.
    save->setDefault(true);
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Category:"), categoryEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({save, cancel}));
    setMinimumWidth(320);
}

// Returns the text as typed; an empty or untrimmed name is not refused here.
QString TFrmSpareCategory::name() const {
    return categoryEdit_->text();
}

} // namespace tidewell
