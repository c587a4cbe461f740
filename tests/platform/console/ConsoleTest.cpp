/*
 * Sends command lines to the console and compares the exact answers, using one command and two
 * variables bound to locals of the test. Run returns the result of a single command, while Execute
 * splits a line at semicolons and logs each answer. The console keeps references to those locals,
 * so all three entries are unregistered before the test returns.
 */
#include "platform/console/Console.h"
#include "platform/console/ConsoleVariable.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Console, CommandsAndVariablesAnswerWithAClearLine) {
    sf::Log::SetStderr(false);
    int last = 0;
    sf::Console::Register("twice <n>", "doubles a number", [&](const std::vector<std::string>& a) {
        int n;
        // The size is tested first, so a[0] is never read from an empty list.
        if (a.size() != 1 || !sf::Console::ParseInt(a[0], n)) return sf::ConsoleResult::Fail("");
        last = 2 * n;
        return sf::ConsoleResult::Ok(std::to_string(last));
    });
    bool show = false;
    float speed = 1.5f;
    sf::ConsoleVariable::RegisterBool("t_show", &show, "shows a thing");
    sf::ConsoleVariable::RegisterFloat("t_speed", &speed, 0.f, 10.f, "how fast");

    // The rows run in order on shared state: 11 is refused without changing t_speed, so the last
    // row still reads back 2.5.
    struct Case {
        const char* line;
        bool ok;
        const char* answer;
    } cases[] = {
        {"twice 21", true, "42"},
        {"twice", false, "Usage: twice <n>"},
        {"twice x1", false, "Usage: twice <n>"},
        {"thrice 3", false, "Unknown command 'thrice'; type help for the list"},
        {"t_show 1", true, "t_show = 1"},
        {"t_show maybe", false, "t_show takes 0 or 1, not \"maybe\""},
        {"t_speed 2.5", true, "t_speed = 2.5"},
        {"t_speed 11", false, "t_speed must be between 0 and 10"},
        {"t_speed", true, "t_speed = 2.5"},
    };
    for (auto& c : cases) {
        auto r = sf::Console::Run(c.line);
        EXPECT_EQ(r.ok, c.ok) << c.line;
        EXPECT_EQ(r.text, c.answer) << c.line;
    }
    EXPECT_TRUE(show);
    EXPECT_FLOAT_EQ(speed, 2.5f);
    EXPECT_EQ(last, 42);

    auto help = sf::Console::Run("help");
    EXPECT_NE(help.text.find("twice <n> - doubles a number"), std::string::npos);
    EXPECT_NE(help.text.find("t_speed = 2.5 - how fast"), std::string::npos);

    // Several commands on a line; each answer is logged, failures as warnings.
    sf::LogCapture log;
    // One failure makes the whole line return false, yet the commands after it still run. Spaces
    // around each command are dropped from the log.
    EXPECT_FALSE(sf::Console::Execute("twice 1; nope;  twice 2 "));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"> twice 1: 2", "> nope: Unknown command 'nope'; type help for the list",
                                                     "> twice 2: 4"}));
    sf::Console::Unregister("twice");
    sf::ConsoleVariable::Unregister("t_show");
    sf::ConsoleVariable::Unregister("t_speed");
}

}  // namespace
