#pragma once

#include "core/search/GeneralSearch.h"

#include <QDialog>
#include <functional>
#include <map>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace tidewell {

class AppContext;
class Database;
class RowGrid;
class Prompter;

/// "General search": a text in one of six kinds of records, and the jump to a match.
class TFrmGeneralSearch : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGeneralSearch(AppContext& ctx, QWidget* parent = nullptr);
    /// The jump to a match: key text, record id, kind.
    void SetGotoHandler(std::function<void(const QString&, const QString&, SearchKind)> handler) {
        goto_ = std::move(handler);
    }
    RowGrid* grid(SearchKind kind) const { return grids_.at(kind); }

    void search();
    void btnGotoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(SearchKind kind);

    Database& db_;
    Prompter& prompter_;
    std::function<void(const QString&, const QString&, SearchKind)> goto_;
    SearchKind kind_ = SearchKind::Components;
    bool searched_ = false;
    std::map<SearchKind, QRadioButton*> buttons_;
    std::map<SearchKind, RowGrid*> grids_;
    QLineEdit* edtSearchFor_;
    QComboBox* cbxCriteria_;
    QStackedWidget* pcMatches_;
    QWidget* pnlGotoBtn_;
};

} // namespace tidewell
