// SPDX-License-Identifier: MIT

#pragma once

// What a player hears, from outside the program: a sound server of the test's own (PulseAudio
// with one null sink, "recorded"), which a test may hang, kill and start again; the streams that
// play into it as its own tool lists them; the sink's monitor recorded; and the recording held
// against the stored sounds as libsndfile decodes them. Runs in tests/xvfb-session.sh, whose
// runtime folder is where the program's sound output looks for a server.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace marrowbay::testing {

inline constexpr int kSoundRate = 22050;  // the stored sounds' rate; recordings are taken at it
inline constexpr double kSameSound = 0.8; // normalized correlation of a sound with itself, heard

class SoundServer {
  public:
    // Starts the server and waits until it answers (a test failure when it does not).
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool Running() const { return pid_ > 0; }
    // Starts it (again) and waits until it answers.
    bool Start();
    // Ends it at once, as a crash or an update does.
    void Kill();
    // Stops it (SIGSTOP): it hangs, its clients' requests unanswered, until Continue.
    bool Hang();
    bool Continue();

    // The properties of each stream that plays into it now ("application.name" ...).
    using Properties = std::map<std::string, std::string>;
    std::vector<Properties> Streams() const;
    // Waits until a stream plays into it; false (and a test failure) when none comes.
    bool WaitForStream() const;

  private:
    std::string config_;
    int pid_ = -1;
    bool hung_ = false;
};

// The null sink's monitor, recorded into a file from now on, mixed to one channel.
class Recording {
  public:
    explicit Recording(const std::string& name);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    bool Running() const { return pid_ > 0; }
    // Waits until the file holds at least so many seconds of sound.
    bool WaitForSeconds(double seconds) const;
    // Ends the recording and reads it.
    std::vector<float> Finish();

  private:
    std::string path_;
    int pid_ = -1;
};

// A stored sound (pages/sounds/<file>) as libsndfile decodes it, its channels mixed to one.
std::vector<float> StoredSound(const std::string& file);
// The part of a sound from `from` to `to` seconds.
std::vector<float> Part(const std::vector<float>& sound, double from, double to);
double Seconds(std::size_t samples);

// How alike a piece of the signal at `at` is to the pattern, whatever the loudness: 1 the same
// shape, about 0 unrelated or silent.
double Likeness(const std::vector<float>& signal, std::size_t at, const std::vector<float>& pattern,
                std::size_t step = 1);

struct Found {
    std::size_t at = 0;
    double likeness = 0;
};
// Where in [from, to) the signal is most like the pattern.
Found Find(const std::vector<float>& signal, const std::vector<float>& pattern, std::size_t from,
           std::size_t to);

} // namespace marrowbay::testing
