#include "framework/win_app.h"
#include "host/web_process_identity.h"
#include "shell/marrowbay_app.h"

// The one application object, constructed before start-up.
marrowbay::CMarrowbayApp theApp;

int main(int argc, char** argv) {
    // The engine starting its sandbox through the program (root only): no display, no game.
    if (marrowbay::IsWebSandboxLauncherStart(argc, argv)) {
        return marrowbay::RunWebSandboxLauncher(argc, argv);
    }
    // While the program has one thread: the mount namespace it makes is then every thread's.
    marrowbay::StartWebProcessesUnprivileged();
    return marrowbay::AfxWinMain(argc, argv);
}
