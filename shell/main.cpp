#include "framework/win_app.h"
#include "host/web_process_identity.h"
#include "host/web_sandbox_launcher.h"
#include "shell/marrowbay_app.h"

int main(int argc, char** argv) {
    // The engine starting its sandbox through the program, where the small launcher is not
    // installed (root only): no display, no game.
    if (marrowbay::IsWebSandboxLauncherStart(argc, argv)) {
        return marrowbay::RunWebSandboxLauncher(argc, argv);
    }
    // While the program has one thread: the mount namespace it makes is then every thread's.
    marrowbay::StartWebProcessesUnprivileged();
    // The one application object, made here so that nothing runs before main: its constructor
    // reads the resource tables, which are then surely there.
    marrowbay::CMarrowbayApp theApp;
    return marrowbay::AfxWinMain(theApp, argc, argv);
}
