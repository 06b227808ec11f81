#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tidewell {

class AppContext;
class Database;
class Prompter;

/// "Edit spare consumption": one spare part of a job's consumption list and its units.
/// What one spare part entry of a consumption list is for.
struct SpareEntryOptions {
    /// New: the user picks the part; Existing: the part is fixed, its amount changes.
    enum class Entry { New, Existing } entry = Entry::New;
    /// KeptByCaller: the caller keeps the entry and nothing is written; Written: stored on OK.
    enum class Result { KeptByCaller, Written } result = Result::KeptByCaller;
    /// Whether the unit price can be overridden (shown) or not (left out).
    enum class Price { Fixed, Overridable } price = Price::Fixed;
};

class TFrmEditSpareConsumption : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditSpareConsumption(AppContext& ctx, QWidget* parent = nullptr);

    void InitSpareConsumption(const SpareEntryOptions& options, const QString& componentNumber,
                              qint64 jobId, const QString& units, const QString& price,
                              qint64 spareId);
    /// Answers whether a spare part is already in the caller's list.
    std::function<bool(qint64 spareId)> duplicateTest;

    QString GetSelectedSpareId() const;
    QString spareName() const;
    QString units() const;
    QString price() const;

    static const QString kDuplicateMessage;

private:
    void btnOKClick();
    double storedPrice() const;

    Database& db_;
    Prompter& prompter_;
    bool add_ = true;
    bool newJob_ = true;
    qint64 jobId_ = 0;
    qint64 oldSpareId_ = 0;
    QComboBox* cbxSpareParts_;
    QLineEdit* edtUnitsToConsume_;
    QSpinBox* unitsSpin_;
    QLabel* lblPrice_;
    QLineEdit* edtPrice_;
    QLabel* lblCurrency_;
    QPushButton* btnOK_;
};

} // namespace tidewell
