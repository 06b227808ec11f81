#pragma once

#include "core/common/Prompter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace tidewell::test {

/// Answers message boxes from a script and keeps what was asked. A box with only an OK button
/// needs no script (an OK at the front of the script is taken for it, so a script may list it);
/// a question the script does not answer, or answers with a button it does not have, fails the
/// running test and gets the answer that changes nothing (No or Cancel), and so does a scripted
/// answer still unused when the prompter goes.
class RecordingPrompter final : public Prompter {
public:
    struct Asked {
        QString caption;
        QString text;
        Icon icon;
        Buttons buttons;
    };

    /// How a test run is failed; each test program's main sets it to its framework's failure.
    /// Without one the program stops, so a forgotten question is never passed over.
    static std::function<void(const QString&)>& failTest() {
        static std::function<void(const QString&)> fail;
        return fail;
    }

    ~RecordingPrompter() override {
        if (!answers.empty())
            fail(QStringLiteral("%1 scripted answer(s) were never asked for; the last question "
                                "asked was \"%2\"")
                     .arg(answers.size())
                     .arg(asked.empty() ? QString() : asked.back().text));
    }
    RecordingPrompter() = default;
    RecordingPrompter(const RecordingPrompter&) = default;
    RecordingPrompter& operator=(const RecordingPrompter&) = default;

    Answer ask(const QString& caption, const QString& text, Icon icon, Buttons buttons) override {
        asked.push_back({caption, text, icon, buttons});
        if (buttons == Buttons::Ok) {
            if (!answers.empty() && answers.front() == Answer::Ok)
                answers.pop_front();
            return Answer::Ok;
        }
        const Answer safe = buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
        if (answers.empty()) {
            fail(QStringLiteral("a question was asked that the test did not script an answer "
                                "for: \"%1\" — \"%2\"")
                     .arg(caption, text));
            return safe;
        }
        const Answer a = answers.front();
        answers.pop_front();
        if (!fits(a, buttons)) {
            fail(QStringLiteral("the scripted answer does not fit the buttons of the question "
                                "\"%1\" — \"%2\"")
                     .arg(caption, text));
            return safe;
        }
        return a;
    }

    QStringList texts() const {
        QStringList out;
        for (const Asked& a : asked)
            out << a.text;
        return out;
    }

    std::deque<Answer> answers;
    std::vector<Asked> asked;

private:
    static bool fits(Answer a, Buttons buttons) {
        if (buttons == Buttons::OkCancel)
            return a == Answer::Ok || a == Answer::Cancel;
        return a == Answer::Yes || a == Answer::No;
    }
    static void fail(const QString& why) {
        if (failTest())
            failTest()(why);
        else
            qFatal("%s", qUtf8Printable(why));
    }
};

} // namespace tidewell::test
