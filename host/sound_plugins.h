// SPDX-License-Identifier: MIT

#pragma once

// GStreamer's registry lists every installed plug-in and, read at its start, holds some 2 MiB of
// this process for good, while the sounds need a dozen. So GStreamer starts without the registry
// and loads those plug-ins by file. GLib and GStreamer only, no display.

namespace marrowbay {

// Starts GStreamer without its registry. Call while the program has one thread: the variable that
// turns the registry off is set and removed around the start, so that no process started later
// (the web processes) inherits it. A player's own GStreamer settings keep the registry as they
// have it, and so does a start that never comes here (the tests of the sound path).
void StartGStreamerWithoutRegistry();

// Starts GStreamer if nothing did and, when it runs without its registry, loads the plug-ins the
// sounds are decoded and played with (once; those not installed are left out, and a sink that is
// not there is then not found, as with the registry). Any thread.
void StartSoundGStreamer();

} // namespace marrowbay
