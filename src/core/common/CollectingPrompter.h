#pragma once

#include "Prompter.h"

#include <QStringList>

namespace tidewell {

/// The prompter of work done without a window: a question is answered No (a choice OK, Cancel
/// where offered), and every text that would have been shown is kept for the caller to report.
class CollectingPrompter final : public Prompter {
public:
    Answer ask(const QString&, const QString& text, Icon, Buttons buttons) override {
        said << text;
        switch (buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoDefaultNo:
            return Answer::No;
        case Buttons::OkCancel:
            return Answer::Cancel;
        case Buttons::Ok:
            break;
        }
        return Answer::Ok;
    }
    QStringList said;
};

} // namespace tidewell
