#pragma once

#include <QDialog>

class QLineEdit;

namespace tidewell {

/// The name of a spare category.
class TFrmSpareCategory : public QDialog {
    Q_OBJECT
public:
    TFrmSpareCategory(bool adding, const QString& name, QWidget* parent = nullptr);
    QString name() const;

private:
    QLineEdit* categoryEdit_;
};

} // namespace tidewell
