/*
 * Small dialog that edits who completed a period and what was done. Both texts are prefilled from
 * the constructor and read back through completedBy() and whatWasDone() after the dialog is
 * accepted.
 */
#include "TFrmMultiJobCompletedInfo.h"

#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tidewell {

TFrmMultiJobCompletedInfo::TFrmMultiJobCompletedInfo(const QString& completedBy,
                                                     const QString& whatWasDone, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmMultiJobCompletedInfo"));
    setWindowTitle(QStringLiteral("Completed info"));
    auto* group = new QGroupBox(QStringLiteral("Complete info:"), this);
    edtCompletedBy_ = namedEdit(group, "edtCompletedBy");
    edtCompletedBy_->setText(completedBy);
    memoWhatWasDone_ = new QPlainTextEdit(whatWasDone, group);
    memoWhatWasDone_->setObjectName(QStringLiteral("memoWhatWasDone"));
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Completed by:"), edtCompletedBy_);
    form->addRow(QStringLiteral("What was done:"), memoWhatWasDone_);
    QPushButton* ok = namedButton(this, "btnOK", QStringLiteral("OK"));
    QPushButton* cancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({ok, cancel}));
}

QString TFrmMultiJobCompletedInfo::completedBy() const {
    return edtCompletedBy_->text();
}
QString TFrmMultiJobCompletedInfo::whatWasDone() const {
    return memoWhatWasDone_->toPlainText();
}

void TFrmMultiJobCompletedInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // When the name is already filled, focus moves to the description so the user can type it
    // straight away. Otherwise focus stays wherever the dialog placed it. The base showEvent runs
    // first.
    if (!edtCompletedBy_->text().trimmed().isEmpty())
        memoWhatWasDone_->setFocus();
}

} // namespace tidewell
