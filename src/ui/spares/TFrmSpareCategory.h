#pragma once

#include <QDialog>

class QLineEdit;

namespace tidewell {

/// The name of a spare category.
class TFrmSpareCategory : public QDialog {
    Q_OBJECT
public:
    /// Whether the dialog names a new category or renames one.
    enum class Mode { Add, Rename };
    TFrmSpareCategory(Mode mode, const QString& name, QWidget* parent = nullptr);
    QString name() const;

private:
    QLineEdit* categoryEdit_;
};

} // namespace tidewell
