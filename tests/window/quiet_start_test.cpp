// SPDX-License-Identifier: MIT
// A normal start prints nothing on standard error: the program on an X display under a window
// manager, with a sound server as a desktop has one (a private PulseAudio with a silent sink),
// through the splash screen to the game with its music playing and a few steps, then closed as the
// desktop closes it. GTK, GDK, GLib and the engine say nothing, the GL check that nothing of the
// program uses among them.

#include "tests/support/launcher.h"
#include "tests/support/process.h"
#include "tests/support/sound_server.h"
#include "tests/support/trace_lines.h"
#include "tests/support/x_window.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

TEST(QuietStart, ANormalStartPrintsNothingOnStandardError) {
    const std::string folder = Environment("MARROWBAY_TEST_TMP");
    SoundServer sound;
    ASSERT_TRUE(sound.Running());
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());

    const std::string errors = folder + "/quiet-start.err";
    {
        ProgramRun program({.errorFile = errors});
        ASSERT_GT(program.Pid(), 0);
        ASSERT_TRUE(program.WaitForLine(TracePrefix(TraceKind::kLoaded)));
        const unsigned long window = FindWindowNamed("Marrowbay");
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(sound.WaitForStream()) << "no music";
        // The first key ends the splash screen, the others step the dog.
        ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowArgument(window)}));
        ASSERT_TRUE(Xdotool({"key", "--delay", "100", "x", "d", "a", "d", "a"}));
        ASSERT_TRUE(SendCloseRequest(window));
        EXPECT_EQ(program.WaitForExit(), 0);
    }

    std::ifstream in(errors);
    std::vector<std::string> said;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            said.push_back(line);
        }
    }
    EXPECT_TRUE(said.empty()) << "standard error had:\n" << ::testing::PrintToString(said);
}

} // namespace
} // namespace marrowbay::testing
