#include "host/web_sandbox_launcher.h"

// The engine's bubblewrap, for a program run by root: see host/web_process_identity.h.
int main(int argc, char** argv) {
    return marrowbay::RunWebSandboxLauncher(argc, argv);
}
