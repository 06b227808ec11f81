#pragma once

class QDialog;

namespace tidewell {

/// Takes a modal dialog off the screen while another dialog stands in its place, and puts it
/// back when that one is done. Hiding a modal dialog the usual way would end its modal run;
/// this keeps the run going, so the dialog can go on when it comes back.
class StandAside {
public:
    explicit StandAside(QDialog& dialog);
    /// The dialog comes back on the screen, unless it was closed through close().
    ~StandAside();
    StandAside(const StandAside&) = delete;
    StandAside& operator=(const StandAside&) = delete;

    /// Ends the dialog's modal run with this result without showing the dialog again.
    void close(int result);

private:
    QDialog& dialog_;
    bool closed_ = false;
};

} // namespace tidewell
