#pragma once

#include "reports/engine/ReportDocument.h"

#include <QDialog>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QToolBar;
class QTreeWidget;

namespace tidewell {

class DialogRunner;
class Prompter;
class PreviewPageView;

/// The preview of a prepared report: its pages with zoom (fit width, fit page, percent), page
/// navigation, print, page setup, export to PDF, text search with the places marked, and an
/// outline of the report's groups that goes to a group's page.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(ReportDocument& document, Prompter& prompter, DialogRunner& dialogs,
                  QWidget* parent = nullptr);
    ~ReportPreview() override;

    PreviewPageView* view() const { return view_; }
    ReportDocument& document() const { return document_; }
    /// Where "Export to PDF.." proposes to save (tests point it elsewhere).
    void setExportFolder(const QString& folder) { exportFolder_ = folder; }

    void Print();
    void PageSetup();
    void ExportPdf();
    using FindDirection = ReportDocument::Direction;
    /// Finds the next (or previous) place of the search text and shows it.
    void FindNext(FindDirection direction = FindDirection::Forward);

private:
    void buildToolBar(QToolBar* bar);
    void fillOutline();
    void showPage(int page);
    void applyZoom(const QString& text);
    void showZoom();
    QPrinter& printer();

    ReportDocument& document_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    PreviewPageView* view_;
    QTreeWidget* outline_;
    QComboBox* zoom_;
    QSpinBox* pageNo_;
    QLabel* pageCount_;
    QLineEdit* find_;
    QAction* matchCase_;
    QAction* outlineAction_;
    std::unique_ptr<QPrinter> printer_;
    QString exportFolder_;
    QString lastSearch_;
    std::optional<TextHit> lastHit_;
};

} // namespace tidewell
