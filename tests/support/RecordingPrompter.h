#pragma once

#include "core/common/Prompter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace tidewell::test {

/// Answers message boxes from a script and keeps what was asked. With the script used up it
/// answers OK, or Yes to a question (No where No is the default), and records that it had to.
class RecordingPrompter final : public Prompter {
public:
    struct Asked {
        QString caption;
        QString text;
        Icon icon;
        Buttons buttons;
    };

    Answer ask(const QString& caption, const QString& text, Icon icon, Buttons buttons) override {
        asked.push_back({caption, text, icon, buttons});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        unscripted = true;
        if (buttons == Buttons::YesNoDefaultNo)
            return Answer::No;
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }

    QStringList texts() const {
        QStringList out;
        for (const Asked& a : asked)
            out << a.text;
        return out;
    }

    std::deque<Answer> answers;
    std::vector<Asked> asked;
    bool unscripted = false;
};

} // namespace tidewell::test
