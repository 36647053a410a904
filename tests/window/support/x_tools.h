#pragma once

// Watching and driving windows from outside, as a user and the window system would: the real
// program started with its trace switch, a window manager, xdotool input, X properties and the
// system's close request. X11's own headers stay inside x_tools.cpp (they define None, Status...).

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace marrowbay::testing {

using namespace std::chrono_literals;

// Long enough for anything that does happen; reaching it means it never will.
inline constexpr std::chrono::milliseconds kPatience = 30s;

// Runs a tool to its end; its standard output, or nullopt when it failed.
std::optional<std::string> RunTool(const std::vector<std::string>& argv);

// xdotool with these arguments; false when it failed.
bool Xdotool(const std::vector<std::string>& arguments);

// The real program (MARROWBAY_PROGRAM unless another path is given) with MARROWBAY_TRACE=1 and
// its standard output read line by line. The program is killed if it is still running at the end.
class ProgramRun {
  public:
    explicit ProgramRun(std::string path = {}, std::vector<std::string> arguments = {});
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun();

    const std::string& Path() const { return path_; }
    int Pid() const { return pid_; }
    // The next line of its output that satisfies the predicate; lines before it are skipped.
    std::optional<std::string> WaitForLine(const std::function<bool(const std::string&)>& matches);
    // The next line starting with prefix, without the prefix.
    std::optional<std::string> WaitForLine(const std::string& prefix);
    // Lines read so far (including skipped ones).
    const std::vector<std::string>& Lines() const { return lines_; }
    // Its exit status once it has ended by itself; nullopt when it does not end or was killed.
    std::optional<int> WaitForExit();

  private:
    std::optional<std::string> ReadLine();

    std::string path_;
    int pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    std::size_t consumed_ = 0;
    bool exited_ = false;
};

// A window manager (openbox) on the test's display, for real maximizing and focus.
class WindowManager {
  public:
    WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();
    bool Running() const { return running_; }

  private:
    int pid_ = -1;
    bool running_ = false;
};

// The visible top-level window with exactly this title; 0 when none shows up.
unsigned long FindWindowNamed(const std::string& title);
std::string WindowTitle(unsigned long window);
// The titles (_NET_WM_NAME and WM_NAME) of every window on the screen, the window manager's
// frames and hidden windows included.
std::vector<std::string> AllWindowTitles();
// Names of the atoms in an ATOM[] property, and the numbers of a CARDINAL[]-like property.
std::vector<std::string> AtomNames(unsigned long window, const std::string& property);
std::vector<long> PropertyNumbers(unsigned long window, const std::string& property);
// A window that shows on the screen and says what kind it is (_NET_WM_WINDOW_TYPE).
struct ShownWindow {
    unsigned long id = 0;
    std::string title;
    std::vector<std::string> types;
};
// Such windows as the X server paints them, from the bottom up: where two overlap, the later one
// is seen. Override-redirect windows, which no window manager stacks, are among them.
std::vector<ShownWindow> ShownWindowsBottomUp();
// Another program's ordinary top-level window, with this title, mapped while it exists.
class OtherProgramWindow {
  public:
    explicit OtherProgramWindow(const std::string& title);
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
    ~OtherProgramWindow();
    unsigned long Id() const { return window_; }

  private:
    void* display_ = nullptr; // an X connection of its own: another program's
    unsigned long window_ = 0;
};

// What a session manager or taskbar sends to close a window: WM_DELETE_WINDOW.
bool SendCloseRequest(unsigned long window);
// A window as xdotool takes it.
std::string WindowArgument(unsigned long window);

} // namespace marrowbay::testing
