#pragma once

class QDialog;

namespace tidewell {

/// Every modal dialog is run through this interface, so that a test can fill a dialog and
/// press its buttons synchronously, without an event loop of its own.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    /// Shows the dialog modally; returns its result code (QDialog::Accepted or Rejected).
    virtual int run(QDialog& dialog) = 0;
};

} // namespace tidewell
