#pragma once

#include <QString>

namespace tidewell {

/// Every message box goes through this interface; the desktop shows a real box, tests answer
/// from a script and keep what was asked. It is the window's seam, kept here beside
/// DialogRunner: no core code holds one. Core answers with results (or reports through a
/// callback the window gives it, as the upgrade does), and only the window asks the user.
class Prompter {
public:
    enum class Icon { None, Information, Question, Warning, Error };
    /// YesNoDefaultNo: Yes and No with No as the default button, for a question whose Yes does
    /// something the user may regret.
    enum class Buttons { Ok, YesNo, OkCancel, YesNoDefaultNo };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;
    virtual Answer ask(const QString& caption, const QString& text, Icon icon, Buttons buttons) = 0;

    /// "Information" box with an OK button.
    void information(const QString& text) {
        ask(QStringLiteral("Information"), text, Icon::Information, Buttons::Ok);
    }
    /// "Question" box with Yes and No; true on Yes.
    bool question(const QString& text) {
        return ask(QStringLiteral("Question"), text, Icon::Question, Buttons::YesNo) == Answer::Yes;
    }
    /// "Error" box with the error icon.
    void error(const QString& text) {
        ask(QStringLiteral("Error"), text, Icon::Error, Buttons::Ok);
    }
};

} // namespace tidewell
