#include "tests/host/common/process_runner.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace
{

using testhost::RunProcess;

TEST(ProcessRunner, CollectsOutputAndExitCode)
{
    auto r = RunProcess({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"});
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(3, r.exitCode);
    EXPECT_EQ("out\n", r.output);
    EXPECT_EQ("err\n", r.errors);
}

TEST(ProcessRunner, ArgumentsAreNotInterpretedByAShell)
{
    auto r = RunProcess({"/bin/echo", "a;b", "$HOME", "`x`"});
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ("a;b $HOME `x`\n", r.output);
}

TEST(ProcessRunner, PassesEnvironment)
{
    auto r = RunProcess({"/bin/sh", "-c", "echo $TESTHOST_VALUE"}, 10.0, {"TESTHOST_VALUE=seven"});
    EXPECT_EQ("seven\n", r.output);
}

TEST(ProcessRunner, KillsAndReapsAProgramPastItsDeadline)
{
    auto start = std::chrono::steady_clock::now();
    // The child closes its output at once and then hangs: the deadline still holds.
    auto r = RunProcess({"/bin/sh", "-c", "exec >/dev/null 2>&1; sleep 30"}, 0.3);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(-1, r.exitCode);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG)) << "no child is left behind";
}

TEST(ProcessRunner, ReportsAProgramThatCannotStart)
{
    auto r = RunProcess({"/nonexistent/program"});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.errors.empty());
}

} // namespace
