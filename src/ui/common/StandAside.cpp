#include "StandAside.h"

#include <QDialog>

namespace tidewell {

StandAside::StandAside(QDialog& dialog) : dialog_(dialog) {
    // The widget's own hiding, not the dialog's: that one would end the modal run.
    dialog_.QWidget::setVisible(false);
}

StandAside::~StandAside() {
    if (!closed_)
        dialog_.show();
}

void StandAside::close(int result) {
    // A dialog ends its modal run when it is hidden, so it must count as shown first; it is
    // shown without being put on the screen.
    closed_ = true;
    dialog_.setAttribute(Qt::WA_DontShowOnScreen, true);
    dialog_.show();
    dialog_.done(result);
    dialog_.setAttribute(Qt::WA_DontShowOnScreen, false);
}

} // namespace tidewell
