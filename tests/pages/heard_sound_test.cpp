// What a player hears: the real program plays into a sound server of its own (PulseAudio with a
// null sink, started for this test), and the sink's monitor is recorded while the game runs. The
// recording is compared with the stored sounds, decoded by libsndfile: the music is there, the
// award's effect takes its place when the dog takes the award, and the music comes back.

#include "tests/support/process.h"
#include "tests/support/program_session.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <optional>
#include <sndfile.h>
#include <string>
#include <vector>

namespace marrowbay::testing {
namespace {

constexpr int kRate = 22050;       // the stored sounds' rate; the recording is taken at it too
constexpr double kSameSound = 0.8; // normalized correlation of a sound with itself, heard

// The creatures stay where they are, so the dog's way to the award is known (as in the full
// game); the award's picture draw is the banana.
constexpr const char* kPolicy = "function (mover) { return mover === null ? 0.5 : 0.1; }";

// A helper program of the test, ended (SIGINT, so a recorder writes out what it has) when the
// test is done with it.
class Helper {
  public:
    explicit Helper(const std::vector<std::string>& argv)
        : pid_(StartProcess(argv, {}, nullptr, "/dev/null")) {}
    ~Helper() { End(); }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    bool Running() const { return pid_ > 0; }
    void End() {
        StopProcess(pid_, SIGINT);
        pid_ = -1;
    }

  private:
    int pid_ = -1;
};

// A stored sound as libsndfile decodes it, its channels mixed to one.
std::vector<float> StoredSound(const std::string& file) {
    const std::string path = Environment("MARROWBAY_SOURCE_DIR") + "/pages/sounds/" + file;
    SF_INFO info{};
    SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
    if (!sound) {
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return {};
    }
    EXPECT_EQ(info.samplerate, kRate) << path;
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(sound, frames.data(), info.frames);
    sf_close(sound);
    std::vector<float> mono(static_cast<std::size_t>(read));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        for (int c = 0; c < info.channels; ++c) {
            mono[i] += frames[i * info.channels + c] / info.channels;
        }
    }
    return mono;
}

std::vector<float> Recording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample / 32768.0f);
    }
    return samples;
}

std::vector<float> Part(const std::vector<float>& sound, double from, double to) {
    const auto first = std::min(sound.size(), static_cast<std::size_t>(from * kRate));
    const auto last = std::min(sound.size(), static_cast<std::size_t>(to * kRate));
    return {sound.begin() + first, sound.begin() + last};
}

// How alike a piece of the signal at `at` is to the pattern, whatever the loudness: 1 the same
// shape, about 0 unrelated or silent.
double Likeness(const std::vector<float>& signal, std::size_t at, const std::vector<float>& pattern,
                std::size_t step = 1) {
    if (at + pattern.size() > signal.size()) {
        return 0;
    }
    double product = 0, signalEnergy = 0, patternEnergy = 0;
    for (std::size_t i = 0; i < pattern.size(); i += step) {
        product += signal[at + i] * pattern[i];
        signalEnergy += signal[at + i] * signal[at + i];
        patternEnergy += pattern[i] * pattern[i];
    }
    return signalEnergy < 1e-6 || patternEnergy <= 0
               ? 0
               : product / std::sqrt(signalEnergy * patternEnergy);
}

struct Found {
    std::size_t at = 0;
    double likeness = 0;
};

// Where in [from, to) the signal is most like the pattern: a coarse look at every fourth sample,
// then every offset near the best.
Found Find(const std::vector<float>& signal, const std::vector<float>& pattern, std::size_t from,
           std::size_t to) {
    Found best;
    for (std::size_t at = from; at < to; at += 4) {
        const double likeness = Likeness(signal, at, pattern, 4);
        if (likeness > best.likeness) {
            best = {at, likeness};
        }
    }
    const std::size_t near = best.at;
    best.likeness = 0;
    for (std::size_t at = near > 8 ? near - 8 : 0; at < near + 8; ++at) {
        const double likeness = Likeness(signal, at, pattern);
        if (likeness > best.likeness) {
            best = {at, likeness};
        }
    }
    return best;
}

double Seconds(std::size_t samples) {
    return static_cast<double>(samples) / kRate;
}

TEST(HeardSound, TheMusicPlaysAndTheAwardsEffectTakesItsPlace) {
    const std::string folder = Environment("MARROWBAY_TEST_TMP");
    ASSERT_FALSE(folder.empty()) << "runs in tests/xvfb-session.sh";
    const std::string config = folder + "/sound-server.pa";
    std::ofstream(config) << "load-module module-null-sink sink_name=recorded\n"
                             "load-module module-native-protocol-unix\n"
                             "set-default-sink recorded\n";
    // Its socket goes into this session's runtime folder, where the program's sound output
    // (PulseAudio's GStreamer sink) looks for a server.
    Helper server({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-n",
                   "-F", config});
    ASSERT_TRUE(server.Running());
    bool ready = false;
    for (int i = 0; i < 300 && !(ready = RunTool({"pactl", "info"}).has_value()); ++i) {
        g_usleep(100'000);
    }
    ASSERT_TRUE(ready) << "the sound server did not start";

    const std::string recorded = folder + "/recorded.raw";
    Helper recorder({"parec", "--device=recorded.monitor", "--format=s16le",
                     "--rate=" + std::to_string(kRate), "--channels=1", recorded});
    ASSERT_TRUE(recorder.Running());

    g_setenv("MARROWBAY_HOOK_SOUNDS", "1", TRUE);
    {
        ProgramSession game(kPolicy);
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.WaitFor([](const PageReport& s) { return s.event == "load"; }, "Level I"));
        ASSERT_TRUE(game.PassTheSplashScreen());
        // Some music first: five seconds by the page's own clock.
        const int start = game.Latest().Number("ticks");
        ASSERT_TRUE(game.WaitFor(
            [&](const PageReport& s) { return s.Number("ticks") >= start + 25; }, "music"));
        // Round the wall to the award: 27 steps, the last one onto it.
        ASSERT_TRUE(game.Type("d" + std::string(8, 's') + std::string(10, 'd') +
                              std::string(7, 'w') + "d"));
        ASSERT_EQ(game.Latest().Number("score"), 1027) << "the award was not taken";
        // The effect, and the music after it: six seconds by the page's clock.
        const int taken = game.Latest().Number("ticks");
        ASSERT_TRUE(
            game.WaitFor([&](const PageReport& s) { return s.Number("ticks") >= taken + 30; },
                         "the effect and the music again"));
    }
    recorder.End();
    server.End();

    const auto heard = Recording(recorded);
    const auto music = StoredSound("s1.wav");
    const auto award = StoredSound("take2.wav");
    ASSERT_GT(heard.size(), static_cast<std::size_t>(10 * kRate)) << "too little was recorded";
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(award.empty());

    // The award's effect: where it begins, and that for two seconds nothing else is heard (the
    // music mixed in would make it much less alike).
    const auto effect = Find(heard, Part(award, 0, 0.4), 0, heard.size());
    EXPECT_GE(effect.likeness, kSameSound) << "the award's effect is not heard";
    const auto effectAlone = Likeness(heard, effect.at, Part(award, 0, 2.0));
    EXPECT_GE(effectAlone, kSameSound)
        << "the effect at " << Seconds(effect.at) << " s is not heard alone";

    // The music: its beginning before the effect (the page starts it at load), and again after.
    const auto opening = Part(music, 0.1, 0.5);
    const auto before =
        Find(heard, opening, 0, effect.at > opening.size() ? effect.at - opening.size() : 0);
    EXPECT_GE(before.likeness, kSameSound) << "no music before the award";
    // Two seconds of it heard alone somewhere before the effect: a loaded machine may let the
    // output run dry for a moment, which shifts what follows, so the place is looked for.
    const auto musicPart = Part(music, 0.1, 2.1);
    const auto musicAlone =
        Find(heard, musicPart, 0, effect.at > musicPart.size() ? effect.at - musicPart.size() : 0)
            .likeness;
    EXPECT_GE(musicAlone, kSameSound) << "the music is not heard alone before the effect";
    const std::size_t afterEffect = effect.at + static_cast<std::size_t>(2.0 * kRate);
    const auto after = Find(heard, opening, std::min(afterEffect, heard.size()), heard.size());
    EXPECT_GE(after.likeness, kSameSound) << "no music after the effect";
    std::printf("recorded %.1f s: music from %.2f s (likeness %.2f), the award's effect from "
                "%.2f s (%.2f, %.2f over 2 s), the music again from %.2f s (%.2f)\n",
                Seconds(heard.size()), Seconds(before.at) - 0.1, before.likeness,
                Seconds(effect.at), effect.likeness, effectAlone, Seconds(after.at) - 0.1,
                after.likeness);
}

} // namespace
} // namespace marrowbay::testing
