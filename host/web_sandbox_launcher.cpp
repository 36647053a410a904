// SPDX-License-Identifier: MIT

#include "host/web_sandbox_launcher.h"

#include "framework/result.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace marrowbay {

namespace {

// The engine's D-Bus filter, which it also starts in bubblewrap (built in as well).
constexpr char kEngineDBusProxy[] = "/usr/bin/xdg-dbus-proxy";
// The engine's folder in the runtime folder, where its D-Bus filters have their sockets.
constexpr char kEngineRuntimeFolder[] = "webkitgtk";

// "<doing>: <the system's words for errno>", as ErrnoError says it, without the GLib the launcher
// does not link (it runs one thread, for which strerror is safe).
Error SystemError(std::string_view doing) {
    const int code = errno;
    return Error{std::string(doing) + ": " + std::strerror(code), code};
}

// Both numbers must fill their part of the text to its end, and zero is refused because it would
// keep root. "65534:65534" passes; "65534:", "12x:12" and "0:12" give nullopt, as does a number
// too large for its type.
std::optional<Identity> ParseIdentity(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    Identity identity{};
    const auto uidText = text.substr(0, colon);
    const auto gidText = text.substr(colon + 1);
    const auto uidEnd = uidText.data() + uidText.size();
    const auto gidEnd = gidText.data() + gidText.size();
    const auto [uidStop, uidError] = std::from_chars(uidText.data(), uidEnd, identity.uid);
    const auto [gidStop, gidError] = std::from_chars(gidText.data(), gidEnd, identity.gid);
    if (uidError != std::errc() || gidError != std::errc() || uidStop != uidEnd ||
        gidStop != gidEnd || uidText.empty() || gidText.empty() || identity.uid == 0 ||
        identity.gid == 0) {
        return std::nullopt;
    }
    return identity;
}

// How many values each bubblewrap option takes (bubblewrap 0.8 to 0.12). An option not in it is
// passed on unchanged, with the words up to the next option as its values.
const std::map<std::string_view, int>& OptionValueCounts() {
    static const std::map<std::string_view, int> counts = {
        {"--help", 0},
        {"--version", 0},
        {"--level-prefix", 0},
        {"--unshare-all", 0},
        {"--share-net", 0},
        {"--unshare-user", 0},
        {"--unshare-user-try", 0},
        {"--unshare-ipc", 0},
        {"--unshare-pid", 0},
        {"--unshare-net", 0},
        {"--unshare-uts", 0},
        {"--unshare-cgroup", 0},
        {"--unshare-cgroup-try", 0},
        {"--die-with-parent", 0},
        {"--as-pid-1", 0},
        {"--new-session", 0},
        {"--clearenv", 0},
        {"--disable-userns", 0},
        {"--assert-userns-disabled", 0},
        {"--not-a-security-boundary", 0},
        {"--args", 1},
        {"--argv0", 1},
        {"--userns", 1},
        {"--userns2", 1},
        {"--pidns", 1},
        {"--uid", 1},
        {"--gid", 1},
        {"--hostname", 1},
        {"--chdir", 1},
        {"--unsetenv", 1},
        {"--lock-file", 1},
        {"--sync-fd", 1},
        {"--remount-ro", 1},
        {"--proc", 1},
        {"--dev", 1},
        {"--tmpfs", 1},
        {"--mqueue", 1},
        {"--dir", 1},
        {"--seccomp", 1},
        {"--add-seccomp-fd", 1},
        {"--block-fd", 1},
        {"--userns-block-fd", 1},
        {"--info-fd", 1},
        {"--json-status-fd", 1},
        {"--cap-add", 1},
        {"--cap-drop", 1},
        {"--exec-label", 1},
        {"--file-label", 1},
        {"--perms", 1},
        {"--size", 1},
        {"--overlay-src", 1},
        {"--tmp-overlay", 1},
        {"--ro-overlay", 1},
        {"--setenv", 2},
        {"--bind", 2},
        {"--bind-try", 2},
        {"--dev-bind", 2},
        {"--dev-bind-try", 2},
        {"--ro-bind", 2},
        {"--ro-bind-try", 2},
        {"--bind-fd", 2},
        {"--ro-bind-fd", 2},
        {"--file", 2},
        {"--bind-data", 2},
        {"--ro-bind-data", 2},
        {"--symlink", 2},
        {"--chmod", 2},
        {"--overlay", 3},
    };
    return counts;
}

// The binds whose first value is a path that can be tested. --bind-fd, --bind-data and their like
// are not among them, since their first value is a descriptor number.
bool IsPathBind(std::string_view option) {
    return option == "--bind" || option == "--bind-try" || option == "--dev-bind" ||
           option == "--dev-bind-try" || option == "--ro-bind" || option == "--ro-bind-try";
}

// Whether the identity this process now has can reach a path. A folder it cannot enter (root's
// home, root's runtime folder) makes bubblewrap give up, so binds of such paths are left out.
bool Reachable(const std::string& path) {
    struct stat status {};
    // A path that does not exist counts as reachable: the bind stays, and bubblewrap treats it by
    // its own rules, which differ between --bind and --bind-try. Only a refusal of access drops
    // it.
    return stat(path.c_str(), &status) == 0 || (errno != EACCES && errno != EPERM);
}

// The X display's authority file, as the engine finds it to lend it to the web process; "" when
// there is none to find.
std::string XAuthorityPath() {
    if (const char* authority = std::getenv("XAUTHORITY"); authority && *authority) {
        return authority;
    }
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.Xauthority" : "";
}

// Files lent by their contents: path to the descriptor that holds them.
using LentFiles = std::map<std::string, std::string>;

// The X authority file, opened while the launcher is still root (left open for bubblewrap): the
// web process needs it to open the display, and root's lies where nobody cannot read it (in
// root's home, or in xvfb-run's private folder).
LentFiles OpenFilesToLend() {
    LentFiles lent;
    if (const std::string authority = XAuthorityPath(); !authority.empty()) {
        const int fd = open(authority.c_str(), O_RDONLY | O_NONBLOCK);
        struct stat status {};
        if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            lent[authority] = std::to_string(fd);
        } else if (fd >= 0) {
            close(fd);
        }
    }
    return lent;
}

// The first folder on the way to a path (the path itself included) that others may not pass
// through, as nobody would meet it; "" when there is none.
std::string FirstClosedFolder(const std::string& path) {
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        struct stat status {};
        if (stat(folder.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
            return folder;
        }
        if (end == std::string::npos) {
            return "";
        }
    }
}

// While the launcher is still root, in its own mount namespace: the sockets of the engine's D-Bus
// filters (the accessibility bus's among them), which root's runtime folder keeps from nobody,
// made reachable at their own paths. For this namespace alone, and so for the sandbox made from
// it, the first folder on their way that others may not pass through becomes an empty one that
// anyone may pass through, holding just the way down to those sockets (nothing else under it was
// nobody's to reach before); connecting needs the sockets writable for all, which only root and
// the sandboxes they are lent to can reach.
void LendEngineSockets() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/') {
        return;
    }
    const std::string folder = std::string(runtime) + "/" + kEngineRuntimeFolder;
    const std::string closed = FirstClosedFolder(folder);
    if (closed.empty()) {
        return; // nobody can reach them already
    }
    std::vector<std::pair<std::string, int>> sockets;
    if (const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
        entries) {
        while (const dirent* entry = readdir(entries.get())) {
            const std::string path = folder + "/" + entry->d_name;
            struct stat status {};
            if (lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
                status.st_uid == geteuid() && chmod(path.c_str(), 0666) == 0) {
                if (const int fd = open(path.c_str(), O_PATH | O_CLOEXEC); fd >= 0) {
                    sockets.emplace_back(path, fd);
                }
            }
        }
    }
    if (sockets.empty()) {
        return;
    }
    bool ready =
        mount("tmpfs", closed.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "mode=0711") == 0;
    // The folders below the closed one, down to the engine's.
    for (std::size_t end = closed.size(); ready && end < folder.size();) {
        end = folder.find('/', end + 1);
        ready = mkdir(folder.substr(0, end).c_str(), 0711) == 0;
    }
    if (!ready) {
        std::perror("marrowbay: lending the engine's sockets");
    }
    for (const auto& [path, fd] : sockets) {
        const int target = ready ? open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600) : -1;
        const std::string source = "/proc/self/fd/" + std::to_string(fd);
        if (target >= 0 && mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            std::perror("marrowbay: lending an engine socket");
        }
        if (target >= 0) {
            close(target);
        }
        close(fd);
    }
}

// Added in front of the engine's options: the web process gets an IPC namespace of its own, so
// that it cannot attach to the shared memory of the display's other clients (the engine leaves
// it the host's on X11), and is uid 0 of its own user namespace (nobody outside it, without
// capabilities): root's accessibility and session buses let in root alone, and the web process
// tells them its uid through the engine's filters, which connect to them as root.
const std::vector<std::string>& ExtraFenceOptions() {
    static const std::vector<std::string> options = {"--unshare-ipc", "--uid", "0", "--gid", "0"};
    return options;
}

// The options without the binds of unreachable paths, except that a read-only bind of a lent file
// becomes a copy of its contents; "--args FD" lists are read, filtered and passed on in a new
// file. An error on options it cannot read.
Result<std::vector<std::string>> FilterOptions(const std::vector<std::string>& options, bool nested,
                                               const LentFiles& lent);

Result<std::string> FilteredArgumentFile(const std::string& descriptor, const LentFiles& lent) {
    int fd = -1;
    const auto [end, error] =
        std::from_chars(descriptor.data(), descriptor.data() + descriptor.size(), fd);
    if (error != std::errc() || end != descriptor.data() + descriptor.size() || fd < 0) {
        return Error{"bad bubblewrap --args " + descriptor};
    }
    std::string text;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return SystemError("reading bubblewrap's arguments");
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    std::vector<std::string> options;
    for (std::size_t start = 0; start < text.size();) {
        const auto stop = text.find('\0', start);
        const auto length = (stop == std::string::npos ? text.size() : stop) - start;
        options.emplace_back(text, start, length);
        start += length + 1;
    }
    const std::vector<std::string> filtered = TRY(FilterOptions(options, true, lent));
    // Not closed on exec: bubblewrap reads it.
    const int out = memfd_create("bwrap-args", 0);
    if (out < 0) {
        return SystemError("memfd_create");
    }
    for (const auto& option : filtered) {
        const std::size_t size = option.size() + 1; // with its terminating NUL
        if (write(out, option.c_str(), size) != static_cast<ssize_t>(size)) {
            Error error = SystemError("writing bubblewrap's arguments");
            close(out);
            return error;
        }
    }
    lseek(out, 0, SEEK_SET);
    return std::to_string(out);
}

Result<std::vector<std::string>> FilterOptions(const std::vector<std::string>& options, bool nested,
                                               const LentFiles& lent) {
    std::vector<std::string> kept;
    std::size_t i = 0;
    while (i < options.size()) {
        const std::string& option = options[i];
        if (!nested && (option == "--" || !option.starts_with("--"))) {
            break; // the command and its arguments follow, untouched
        }
        const auto known = OptionValueCounts().find(option);
        if (known == OptionValueCounts().end()) {
            // A newer bubblewrap's: on unchanged, with the words up to the next option.
            do {
                kept.push_back(options[i++]);
            } while (i < options.size() && !options[i].starts_with("--"));
            continue;
        }
        const auto count = static_cast<std::size_t>(known->second);
        if (i + count >= options.size()) {
            return Error{"bubblewrap option " + option + " lacks its values"};
        }
        if (IsPathBind(option) && !Reachable(options[i + 1])) {
            const auto file = lent.find(options[i + 1]);
            if (file != lent.end() && (option == "--ro-bind" || option == "--ro-bind-try")) {
                kept.insert(kept.end(), {"--ro-bind-data", file->second, options[i + 2]});
            }
            i += 1 + count;
            continue;
        }
        if (option == "--args") {
            if (nested) {
                return Error{"nested bubblewrap --args"};
            }
            std::string file = TRY(FilteredArgumentFile(options[i + 1], lent));
            kept.push_back(option);
            kept.push_back(std::move(file));
            i += 2;
            continue;
        }
        for (std::size_t k = 0; k <= count; ++k) {
            kept.push_back(options[i + k]);
        }
        i += 1 + count;
    }
    kept.insert(kept.end(), options.begin() + static_cast<std::ptrdiff_t>(i), options.end());
    return kept;
}

// The program bubblewrap is to run: the first argument after "--" (which the engine passes), or
// else after the options; "" when there is none or an option is not known.
std::string CommandOf(const std::vector<std::string>& arguments) {
    if (const auto end = std::find(arguments.begin(), arguments.end(), "--");
        end != arguments.end()) {
        return end + 1 != arguments.end() ? *(end + 1) : "";
    }
    std::size_t i = 0;
    while (i < arguments.size() && arguments[i].starts_with("--")) {
        const auto count = BubblewrapOptionValueCount(arguments[i]);
        if (!count) {
            return "";
        }
        i += 1 + static_cast<std::size_t>(*count);
    }
    return i < arguments.size() ? arguments[i] : "";
}

} // namespace

std::optional<int> BubblewrapOptionValueCount(std::string_view option) {
    const auto known = OptionValueCounts().find(option);
    return known == OptionValueCounts().end() ? std::nullopt : std::optional(known->second);
}

bool TakeIdentity(const Identity& identity) {
    // The groups go first, because changing them needs the privilege that setresuid gives up.
    // Real, effective and saved ids are all replaced, and setuid(0) has to fail as proof that root
    // is gone. On false the process may be changed in part, so the caller must exit.
    return setgroups(0, nullptr) == 0 && setresgid(identity.gid, identity.gid, identity.gid) == 0 &&
           setresuid(identity.uid, identity.uid, identity.uid) == 0 && setuid(0) != 0 &&
           getuid() == identity.uid && geteuid() == identity.uid;
}

bool IsWebSandboxLauncherStart(int argc, char** argv) {
    // Both signs are needed: the variable alone is also inherited by other programs that the
    // program starts.
    return argc > 0 && argv[0] && std::string_view(argv[0]) == kEngineBubblewrap &&
           std::getenv(kWebProcessIdentityVariable) != nullptr;
}

int RunWebSandboxLauncher(int argc, char** argv) {
    const char* value = std::getenv(kWebProcessIdentityVariable);
    const auto identity = ParseIdentity(value ? value : "");
    if (!identity || geteuid() != 0) {
        std::fprintf(stderr, "marrowbay: not started as the web sandbox's launcher\n");
        return 1;
    }
    // The real bubblewrap again, in a mount namespace of the launcher's own.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        umount2(kEngineBubblewrap, MNT_DETACH) != 0) {
        std::perror("marrowbay: uncovering bubblewrap");
        return 1;
    }
    const std::vector<std::string> given(argv + 1, argv + argc);
    unsetenv(kWebProcessIdentityVariable);
    // The engine's D-Bus filter keeps the program's identity: it serves the program's own session
    // bus from the program's own runtime folder, and runs no page content.
    if (CommandOf(given) == kEngineDBusProxy) {
        execv(kEngineBubblewrap, argv);
        std::perror("marrowbay: starting bubblewrap");
        return 127;
    }
    const LentFiles lent = OpenFilesToLend();
    LendEngineSockets();
    if (!TakeIdentity(*identity)) {
        std::perror("marrowbay: taking an unprivileged identity");
        return 1;
    }
    const auto options = FilterOptions(given, false, lent);
    if (!options) {
        std::fprintf(stderr, "marrowbay: %s\n", options.GetError().what.c_str());
        return 1;
    }
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(kEngineBubblewrap));
    for (const auto& option : ExtraFenceOptions()) {
        arguments.push_back(const_cast<char*>(option.c_str()));
    }
    for (const auto& option : *options) {
        arguments.push_back(const_cast<char*>(option.c_str()));
    }
    arguments.push_back(nullptr);
    execv(kEngineBubblewrap, arguments.data());
    std::perror("marrowbay: starting bubblewrap");
    return 127;
}

} // namespace marrowbay
