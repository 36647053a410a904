#pragma once

// Two small outputs for whoever watches the program from outside.
//
// TraceLine: with the environment variable MARROWBAY_TRACE set to a non-empty value, one line on
// standard output per event, "<kind> <text>" (a newline in text written as \n):
//   navigate <address>     the view was told to open an address
//   shown <ms>             the main window was first drawn, <ms> milliseconds after the Unix
//                          epoch
//   loading <address>      the engine started loading an address, as it parsed it
//   status <text>          the status bar's message pane was set
//   page off-screen | page on-screen   the view was taken off the screen while other windows
//                          covered the whole window, or put back
//   loaded <ms> <address>  the page's load event began <ms> milliseconds after the Unix epoch,
//                          by the page's own clock (performance.timeOrigin plus the navigation
//                          entry's loadEventStart), so benchmarks can time start-up
//   load-failed <address> <message>   the engine could not load the address
//   sandbox on | sandbox off <reason>  whether the engine's web processes run in their sandbox
//   bridge refused <reason>  a page's sound request refused unread (host/page_sounds), then
//   bridge closed until the next page
//   sound output <sink>    the sound output's pipeline opened into that audio sink (its
//                          GStreamer name: pulsesink, or fakesink when no device answered)
//   sound failed           the pipeline failed (its sound server went away); another is made
//   splash shown <ms> | splash hidden <ms>   the splash picture first on the screen over the
//                          main window, and gone
// Tests read these lines; without the variable nothing is written.
//
// DebugLine: the program's debug output, a GLib debug message of the log domain "Marrowbay"
// (shown with G_MESSAGES_DEBUG=Marrowbay).

#include <string_view>

namespace marrowbay {

void TraceLine(std::string_view kind, std::string_view text);
// Whether TraceLine writes anything, for callers whose text costs work to form.
bool TraceEnabled();
void DebugLine(std::string_view line);

} // namespace marrowbay
