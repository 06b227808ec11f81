#include "RecordingPrompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace tidewell;
using Answer = Prompter::Answer;
using Buttons = Prompter::Buttons;

namespace {

/// The failures the prompter reports while asking one box, and the answer it gave.
struct Outcome {
    // The answer the box returned, even when it also reported a failure.
    Answer answer;
    // The message of each failure reported while the box was asked, in order.
    std::vector<std::string> failures;
};

// The fake reporter intercepts only while it is in scope, so only failures raised during this one
// question are caught.
Outcome ask(test::RecordingPrompter& prompter, Buttons buttons) {
    ::testing::TestPartResultArray results;
    Outcome out{};
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        out.answer = prompter.ask(QStringLiteral("Question"), QStringLiteral("Delete job?"),
                                  Prompter::Icon::Question, buttons);
    }
    // The caught results are copied out as plain strings so that they outlive the result array.
    for (int i = 0; i < results.size(); ++i)
        out.failures.push_back(results.GetTestPartResult(i).message());
    return out;
}

// An Ok box needs no script and passes. A question without a script fails and returns No or
// Cancel, whichever its buttons offer. A scripted answer the buttons do not offer, such as Ok for
// Yes/No, also fails and gives the negative answer.
TEST(RecordingPrompterTest, AQuestionTheTestDidNotAnswerFailsIt) {
    const struct {
        Buttons buttons;
        std::deque<Answer> script;
        Answer answer;
        const char* failure; ///< empty when the box passes
    } cases[] = {
        {Buttons::Ok, {}, Answer::Ok, ""},
        {Buttons::YesNo, {Answer::Yes}, Answer::Yes, ""},
        {Buttons::OkCancel, {Answer::Cancel}, Answer::Cancel, ""},
        {Buttons::YesNo,
         {},
         Answer::No,
         "did not script an answer for: \"Question\" — \"Delete "
         "job?\""},
        {Buttons::YesNoDefaultNo, {}, Answer::No, "did not script an answer"},
        {Buttons::OkCancel, {}, Answer::Cancel, "did not script an answer"},
        {Buttons::YesNo, {Answer::Ok}, Answer::No, "does not fit the buttons"},
        {Buttons::OkCancel, {Answer::Yes}, Answer::Cancel, "does not fit the buttons"},
    };
    for (const auto& c : cases) {
        test::RecordingPrompter prompter;
        // Each case starts from a fresh prompter, so no script is left over from the case before.
        prompter.answers = c.script;
        const Outcome out = ask(prompter, c.buttons);
        SCOPED_TRACE(static_cast<int>(c.buttons));
        EXPECT_EQ(out.answer, c.answer);
        // An empty failure text stands for a box that must pass with no failure; any other text
        // expects exactly one.
        ASSERT_EQ(out.failures.size(), std::string(c.failure).empty() ? 0u : 1u);
        if (!out.failures.empty()) {
            // Only a part of the message is matched, so the first case can check the quoted title
            // and text while the others check the kind of fault.
            EXPECT_NE(out.failures[0].find(c.failure), std::string::npos) << out.failures[0];
        }
        // The recorded text is the message "Delete job?", not the title "Question".
        ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral("Delete job?")});
    }
}

// information takes the scripted Ok at the front. error then meets No, which it does not take, and
// it still passes, because any failure here would fail this test. The question then takes No and
// so returns false, and the script is empty at the end.
TEST(RecordingPrompterTest, AnOkBoxTakesAScriptedOkButLeavesTheAnswerOfTheNextQuestion) {
    test::RecordingPrompter prompter;
    prompter.answers = {Answer::Ok, Answer::No};
    prompter.information(QStringLiteral("Saved"));
    prompter.error(QStringLiteral("Disk full"));
    EXPECT_FALSE(prompter.question(QStringLiteral("Delete job?")));
    EXPECT_TRUE(prompter.answers.empty());
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Saved"), QStringLiteral("Disk full"),
                                             QStringLiteral("Delete job?")}));
}

// The question takes Yes and leaves No. Because the prompter is destroyed inside the reporter's
// scope, the failure for the unused answer is caught here.
TEST(RecordingPrompterTest, AScriptedAnswerNoQuestionTookFailsTheTest) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        test::RecordingPrompter prompter;
        prompter.answers = {Answer::Yes, Answer::No};
        prompter.question(QStringLiteral("Delete job?"));
    }
    // Exactly one failure: the leftover answer, and nothing from the question itself.
    ASSERT_EQ(results.size(), 1);
    EXPECT_NE(std::string(results.GetTestPartResult(0).message())
                  .find("1 scripted answer(s) were never asked for; the last question asked was "
                        "\"Delete job?\""),
              std::string::npos)
        << results.GetTestPartResult(0).message();
}

} // namespace
