#pragma once

#include <QDialog>

class QLineEdit;

namespace tidewell {

/// Name and description of a job type or department.
class TFrmNameAndDescription : public QDialog {
    Q_OBJECT
public:
    TFrmNameAndDescription(const QString& caption, const QString& name, const QString& description,
                           QWidget* parent = nullptr);
    QString name() const;
    QString description() const;

private:
    QLineEdit* edtName_;
    QLineEdit* edtDescription_;
};

} // namespace tidewell
