#pragma once

#include "core/components/TreeDuplicator.h"

#include <QDialog>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tidewell {

class AppContext;
class Clock;
class Database;
class Prompter;

/// "Duplicate component tree": the new main number and name, the sub components to copy
/// (shown under their new numbers) and what else to copy with them.
class TfrmDuplicateComponentTree : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDuplicateComponentTree(AppContext& ctx, QWidget* parent = nullptr);

    /// The source's sub components in tree order and the suggested new number, if any.
    void SetTree(std::vector<DuplicateItem> items, std::optional<qint64> suggestion);

    QString number() const;
    QString name() const;
    /// The list with what is checked.
    const std::vector<DuplicateItem>& items() const { return items_; }
    DuplicateOptions options() const;

    /// Validates the number field, and shows the new numbers in the list when it is valid; what
    /// happens each time the field loses the focus.
    bool editMainComNrExit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool validateNumber();
    void renumber();
    void SubComponentListChanged(QTreeWidgetItem* item);
    void btnAddClick();

    TreeDuplicator duplicator_;
    Prompter& prompter_;
    std::vector<DuplicateItem> items_;
    bool suggested_ = false;
    bool syncing_ = false;
    bool checkingNumber_ = false;
    QLineEdit* editMainComNr_;
    QLineEdit* edtMainCompName_;
    QTreeWidget* SubComponentList_;
    QCheckBox* cbxDuplicateSpecs_;
    QCheckBox* cbxDuplicateJobs_;
    QCheckBox* cbxDuplicateSpares_;
    QPushButton* btnAdd_;
    QPushButton* cancel_;
};

} // namespace tidewell
