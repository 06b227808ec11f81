#pragma once

#include "core/components/ClassificationImport.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QStringList>
#include <memory>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tidewell {

class Prompter;

/// "Import SFI components": the classification file as a tree of categories, groups, main
/// and sub components to check. The file is read in the background once the dialog shows;
/// until then the tree holds the single node "Loading..".
class TImportComponentFrm : public QDialog {
    Q_OBJECT
public:
    /// places: where to look for the file, in order.
    /// A file still being read when the dialog closes is read to its end and dropped.
    TImportComponentFrm(Prompter& prompter, QStringList places, QWidget* parent = nullptr);

    /// Whether the file has been read (or found missing or unreadable).
    bool isLoaded() const { return loaded_; }
    /// The checked components in tree order.
    std::vector<ClassificationPick> picks() const;

    static const QString kLoading;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fileRead();
    void buildTree();
    void ComponentsTreeChanged(QTreeWidgetItem* item);
    void syncChecks(QTreeWidgetItem* mainItem);

    Prompter& prompter_;
    QStringList places_;
    QFutureWatcher<ClassificationFile> reader_;
    std::unique_ptr<ClassificationSelection> selection_;
    bool loaded_ = false;
    bool started_ = false;
    bool syncing_ = false;
    QTreeWidget* ComponentsTree_;
    QPushButton* addButton_;
};

} // namespace tidewell
