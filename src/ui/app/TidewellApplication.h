#pragma once

#include <QApplication>

namespace tidewell {

class Prompter;

/// The application object of the desktop program and the widget tests. An exception that
/// escapes an event handler (a database failure in a dialog's button, say) never crosses the
/// event loop: it is shown in the standard error box and the program goes on.
class TidewellApplication : public QApplication {
    Q_OBJECT
public:
    TidewellApplication(int& argc, char** argv);

    /// Where escaped errors are shown; without one they are written to the log.
    void setErrorPrompter(Prompter* prompter) { prompter_ = prompter; }
    Prompter* errorPrompter() const { return prompter_; }
    /// The running application, or null when another kind of application object runs.
    static TidewellApplication* instance();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void showEscapedError(const QString& text);

    Prompter* prompter_ = nullptr;
    int showing_ = 0;
};

} // namespace tidewell
