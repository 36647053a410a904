// SPDX-License-Identifier: MIT

#pragma once

// The program's one sound output: plays one decoded sound at a time, looped or once, and switches
// at once when told. GStreamer's work (its pipeline's state changes, seeks and flushes, each of
// which waits on the sound server) runs on a thread of the output's own: a server that hangs holds
// that thread, never the caller's main loop, and the newest request waits there until the server
// answers again. A pipeline that fails (its server went away) is made anew, and one that found no
// audio device looks for the server again every few seconds while a sound is wanted; either way
// the sound goes on from where it would be by then, as if it had played all along. GLib and
// GStreamer only, no display.

#include "host/wave_decoder.h"

#include <memory>
#include <thread>

namespace marrowbay {

class SoundOutput {
  public:
    SoundOutput() = default;
    // Waits a moment for the thread to close the pipeline; a server that does not answer by then
    // keeps the thread (and what it holds) until the program ends.
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Replaces whatever plays by the sound, from offsetSeconds into it.
    void Play(std::shared_ptr<const DecodedSound> sound, bool loop, double offsetSeconds);
    // Silence until the next Play.
    void Stop();

    // The sound asked for last (nullptr when stopped) and whether it loops.
    std::shared_ptr<const DecodedSound> Current() const;
    bool Looping() const;

  private:
    struct Shared;
    void Ask(std::shared_ptr<const DecodedSound> sound, bool loop, double offsetSeconds);

    std::shared_ptr<Shared> shared_;
    std::jthread thread_;
};

} // namespace marrowbay
