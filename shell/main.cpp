// SPDX-License-Identifier: MIT

#include "framework/process_start.h"
#include "framework/win_app.h"
#include "host/gl_driver.h"
#include "host/sound_plugins.h"
#include "host/web_process_identity.h"
#include "shell/marrowbay_app.h"

int main(int argc, char** argv) {
    // Before anything opens a file.
    marrowbay::ReopenClosedStandardDescriptors();
    // Before GLib or the engine reads the environment; the web processes inherit both.
    marrowbay::RaiseOpenFileLimit();
    marrowbay::DropRelativeXdgFolders();
    // Run by root, the web process runs as nobody (nothing happens for anyone else); this start
    // may be the engine's, starting the web process's sandbox: then there is no game.
    if (const auto launcherStatus = marrowbay::FenceRootsWebProcesses(argc, argv)) {
        return *launcherStatus;
    }
    // Nothing of the program draws through GL; the web processes find the driver all the same.
    marrowbay::KeepGlDriverOutOfThisProcess();
    // GStreamer without the registry of every installed plug-in; the sounds load their own.
    marrowbay::StartGStreamerWithoutRegistry();
    // The one application object, made here so that nothing runs before main: its constructor
    // reads the resource tables, which are then surely there.
    marrowbay::CMarrowbayApp theApp;
    return marrowbay::AfxWinMain(theApp, argc, argv);
}
