/*
 * Finds out by trial whether bubblewrap can build a sandbox here, and keeps the answer for the
 * rest of the run. The checks go from cheap to dear: an environment switch, three lookups on the
 * search path, then one real start of bubblewrap, whose exit status decides. The first obstacle
 * met becomes the reason.
 */
#include "host/web_sandbox.h"

#include "framework/gobject_ptr.h"

#include <glib.h>

namespace marrowbay {

namespace {

std::optional<std::string> FindUnavailableReason() {
    // The engine's own switch; it wins over ours.
    if (g_getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS")) {
        return "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS is set";
    }
    // The engine finds both programs on the search path.
    GCharPtr bwrap(g_find_program_in_path("bwrap"));
    if (!bwrap) {
        return "bubblewrap (bwrap) is not installed";
    }
    GCharPtr proxy(g_find_program_in_path("xdg-dbus-proxy"));
    if (!proxy) {
        return "xdg-dbus-proxy is not installed";
    }
    GCharPtr truth(g_find_program_in_path("true"));
    if (!truth) {
        return "no 'true' program to try bubblewrap with";
    }
    // The whole file system is bound read-only, so `true` and its libraries are found inside at
    // their usual paths.
    const char* argv[] = {
        bwrap.get(),     "--ro-bind",         "/",  "/",         "--dev", "/dev", "--proc", "/proc",
        "--unshare-all", "--die-with-parent", "--", truth.get(), nullptr};
    gchar* errorText = nullptr;
    gint status = 0;
    GErrorOut error;
    const gboolean spawned =
        g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                     nullptr, nullptr, nullptr, &errorText, &status, error);
    GCharPtr errorOwned(errorText);
    if (!spawned) {
        return std::string("bubblewrap could not be started: ") + error.message();
    }
    if (!g_spawn_check_wait_status(status, nullptr)) {
        std::string reason = "bubblewrap cannot make its namespaces here";
        // g_strstrip trims in place, so errorOwned still frees the right pointer. Only the first
        // line is kept: "a\nb" adds " (a)".
        if (errorText && *errorText) {
            std::string detail(g_strstrip(errorText));
            reason += " (" + detail.substr(0, detail.find('\n')) + ")";
        }
        return reason;
    }
    return std::nullopt;
}

} // namespace

const std::optional<std::string>& WebSandboxUnavailableReason() {
    // Set by the first call, once even when threads race; later changes to the environment are not
    // seen.
    static const std::optional<std::string> reason = FindUnavailableReason();
    return reason;
}

} // namespace marrowbay
