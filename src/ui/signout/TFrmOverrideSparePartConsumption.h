#pragma once

#include "core/signout/TDbUpdateHelper.h"

#include <QDialog>
#include <vector>

class QLabel;
class QTableWidget;

namespace tidewell {

class AppContext;
class Database;
class DialogRunner;
class Prompter;

/// "Override spare part consumption": what one sign-out consumes; the list is changed in place
/// and only this sign-out uses it.
class TFrmOverrideSparePartConsumption : public QDialog {
    Q_OBJECT
public:
    TFrmOverrideSparePartConsumption(AppContext& ctx, qint64 jobId, const QString& componentNumber,
                                     std::vector<TSpareConsumeData>& list,
                                     QWidget* parent = nullptr);
    /// "Total price: " and the sum of the ticked entries.
    QString totalText() const;

private:
    void fill();
    void setRow(int row);
    void showTotal();
    void addSpare();
    void editSpare();

    AppContext& ctx_;
    Database& db_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    qint64 jobId_;
    QString componentNumber_;
    std::vector<TSpareConsumeData>& list_;
    QTableWidget* grid_;
    QLabel* lblTotalPrice_;
};

} // namespace tidewell
