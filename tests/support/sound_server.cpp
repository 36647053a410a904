// SPDX-License-Identifier: MIT

#include "tests/support/sound_server.h"

#include "tests/support/process.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glib.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sstream>

namespace marrowbay::testing {

namespace {

std::string TestFolder() {
    const std::string folder = Environment("MARROWBAY_TEST_TMP");
    EXPECT_FALSE(folder.empty()) << "runs in tests/xvfb-session.sh";
    return folder;
}

// The value of a property line of pactl, `key = "value"`, unquoted.
std::string Unquoted(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

} // namespace

SoundServer::SoundServer() : config_(TestFolder() + "/sound-server.pa") {
    std::ofstream(config_) << "load-module module-null-sink sink_name=recorded\n"
                              "load-module module-native-protocol-unix\n"
                              "set-default-sink recorded\n";
    Start();
}

SoundServer::~SoundServer() {
    Continue();
    StopProcess(pid_, SIGINT);
}

bool SoundServer::Start() {
    if (Running()) {
        return true;
    }
    // Its socket goes into this session's runtime folder.
    pid_ = StartProcess({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                         "-n", "-F", config_},
                        {}, nullptr, "/dev/null");
    const bool ready = Running() && WaitUntil([] {
                           return RunTool({"pactl", "info"}).has_value();
                       });
    EXPECT_TRUE(ready) << "the sound server did not start";
    return ready;
}

void SoundServer::Kill() {
    Continue();
    StopProcess(pid_, SIGKILL);
    pid_ = -1;
}

bool SoundServer::Hang() {
    hung_ = Running() && kill(pid_, SIGSTOP) == 0;
    return hung_;
}

bool SoundServer::Continue() {
    if (hung_ && kill(pid_, SIGCONT) == 0) {
        hung_ = false;
    }
    return !hung_;
}

std::vector<SoundServer::Properties> SoundServer::Streams() const {
    std::vector<Properties> streams;
    const auto listed = RunTool({"pactl", "list", "sink-inputs"});
    std::istringstream lines(listed.value_or(""));
    bool inProperties = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Sink Input #")) {
            streams.emplace_back();
            inProperties = false;
        } else if (!streams.empty() && line.find("Properties:") != std::string::npos) {
            inProperties = true;
        } else if (inProperties && line.starts_with("\t\t")) {
            const auto equals = line.find(" = ");
            if (equals != std::string::npos) {
                const auto key = line.substr(2, equals - 2);
                streams.back()[key] = Unquoted(line.substr(equals + 3));
            }
        } else {
            inProperties = false;
        }
    }
    return streams;
}

bool SoundServer::WaitForStream() const {
    const bool came = WaitUntil([this] { return !Streams().empty(); });
    EXPECT_TRUE(came) << "nothing plays into the sound server";
    return came;
}

Recording::Recording(const std::string& name) : path_(TestFolder() + "/" + name + ".raw") {
    pid_ = StartProcess({"parec", "--device=recorded.monitor", "--format=s16le",
                         "--rate=" + std::to_string(kSoundRate), "--channels=1", path_},
                        {}, nullptr, "/dev/null");
}

Recording::~Recording() {
    // SIGINT: the recorder writes out what it has.
    StopProcess(pid_, SIGINT);
}

bool Recording::WaitForSeconds(double seconds) const {
    const auto bytes = static_cast<std::uintmax_t>(seconds * kSoundRate * sizeof(std::int16_t));
    const bool recorded = WaitUntil([&] {
        std::error_code error;
        const auto size = std::filesystem::file_size(path_, error);
        return !error && size >= bytes;
    });
    EXPECT_TRUE(recorded) << "the recording did not reach " << seconds << " s";
    return recorded;
}

std::vector<float> Recording::Finish() {
    StopProcess(pid_, SIGINT);
    pid_ = -1;
    std::ifstream in(path_, std::ios::binary);
    std::vector<float> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample / 32768.0f);
    }
    return samples;
}

std::vector<float> StoredSound(const std::string& file) {
    const std::string path = Environment("MARROWBAY_SOURCE_DIR") + "/pages/sounds/" + file;
    SF_INFO info{};
    SNDFILE* sound = sf_open(path.c_str(), SFM_READ, &info);
    if (!sound) {
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return {};
    }
    EXPECT_EQ(info.samplerate, kSoundRate) << path;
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

std::vector<float> Part(const std::vector<float>& sound, double from, double to) {
    const auto first = std::min(sound.size(), static_cast<std::size_t>(from * kSoundRate));
    const auto last = std::min(sound.size(), static_cast<std::size_t>(to * kSoundRate));
    return {sound.begin() + first, sound.begin() + last};
}

double Seconds(std::size_t samples) {
    return static_cast<double>(samples) / kSoundRate;
}

double Likeness(const std::vector<float>& signal, std::size_t at, const std::vector<float>& pattern,
                std::size_t step) {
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

// A coarse look at every fourth sample, then every offset near the best.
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

} // namespace marrowbay::testing
