// SPDX-License-Identifier: MIT

#include "framework/process_start.h"
#include "host/web_sandbox_launcher.h"

// The engine's bubblewrap, for a program run by root: see host/web_process_identity.h.
int main(int argc, char** argv) {
    // Its messages on standard error must not land in a descriptor that bubblewrap is handed.
    marrowbay::ReopenClosedStandardDescriptors();
    return marrowbay::RunWebSandboxLauncher(argc, argv);
}
