// SPDX-License-Identifier: MIT

#include "host/sound_output.h"

#include "framework/trace.h"
#include "host/sound_pipeline.h"
#include "host/sound_plugins.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace marrowbay {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the program's end waits for the pipeline to close: plenty for a server that answers,
// and a server that hangs cannot hold the exit for longer.
constexpr auto kClosePatience = 1s;
// While the pipeline plays to nobody, the server is looked for again after this long, then after
// twice as long each time, at most kLongestRetry.
constexpr auto kFirstRetry = 500ms;
constexpr auto kLongestRetry = 4s;

struct Request {
    std::shared_ptr<const DecodedSound> sound; // nullptr: silence
    bool loop = false;
    double offset = 0;
    Clock::time_point at;
};

// Where the requested sound is by now, in frames, had it played since it was asked for; nullopt
// when nothing is to play (silence, or a sound played once that would have ended by now).
std::optional<std::size_t> FrameNow(const Request& request, Clock::time_point now) {
    if (!request.sound || request.sound->Frames() == 0) {
        return std::nullopt;
    }
    const double seconds =
        request.offset +
        std::chrono::duration<double>(std::max(now - request.at, Clock::duration::zero())).count();
    const auto frame = static_cast<std::uint64_t>(seconds * kDecodedRate);
    const std::uint64_t frames = request.sound->Frames();
    if (request.loop) {
        return static_cast<std::size_t>(frame % frames);
    }
    return frame < frames ? std::optional<std::size_t>(frame) : std::nullopt;
}

} // namespace

struct SoundOutput::Shared {
    std::mutex mutex;
    std::condition_variable_any wake;
    Request request;         // the newest one
    std::uint64_t asked = 0; // requests so far
    bool closed = false;     // the thread has closed its pipeline
    std::condition_variable closing;

    // The thread: it alone calls GStreamer, and never with the mutex held.
    void Run(std::stop_token stop);
};

void SoundOutput::Shared::Run(std::stop_token stop) {
    StartSoundGStreamer();
    std::unique_ptr<SoundPipeline> pipeline;
    bool unavailable = false; // GStreamer could make no pipeline at all
    std::uint64_t applied = 0;
    Clock::duration retryDelay = kFirstRetry;
    Clock::time_point retryAt;
    const auto failed = [this] {
        std::lock_guard lock(mutex);
        wake.notify_all();
    };
    for (;;) {
        Request wanted;
        bool changed = false;
        {
            std::unique_lock lock(mutex);
            const auto due = [&] { return asked != applied || (pipeline && pipeline->Failed()); };
            if (pipeline && pipeline->Silent() && request.sound) {
                wake.wait_until(lock, stop, retryAt, due);
            } else {
                wake.wait(lock, stop, due);
            }
            if (stop.stop_requested()) {
                break;
            }
            wanted = request;
            changed = asked != applied;
            applied = asked;
        }
        if (pipeline && pipeline->Failed()) {
            pipeline.reset();
        }
        const auto now = Clock::now();
        bool opened = false;
        if (wanted.sound && !unavailable && (!pipeline || (pipeline->Silent() && now >= retryAt))) {
            ElementPtr sink = OpenServerSink();
            if (sink || !pipeline) {
                if (pipeline && sink) {
                    DebugLine("The sound server answers again");
                }
                pipeline.reset();
                auto made = SoundPipeline::Open(std::move(sink), failed);
                if (made) {
                    pipeline = made.ReleaseValue();
                } else {
                    g_warning("No sound output: %s", made.GetError().what.c_str());
                }
                unavailable = !pipeline;
                opened = true;
            }
            if (pipeline && pipeline->Silent()) {
                retryAt = now + retryDelay;
                retryDelay = std::min<Clock::duration>(2 * retryDelay, kLongestRetry);
            } else {
                retryDelay = kFirstRetry;
            }
        }
        if (pipeline && (changed || opened)) {
            if (const auto frame = FrameNow(wanted, Clock::now())) {
                pipeline->Play(wanted.sound, wanted.loop, *frame);
            } else {
                pipeline->Stop();
            }
        }
    }
    pipeline.reset();
    std::lock_guard lock(mutex);
    closed = true;
    closing.notify_all();
}

SoundOutput::~SoundOutput() {
    if (!thread_.joinable()) {
        return;
    }
    thread_.request_stop();
    std::unique_lock lock(shared_->mutex);
    const bool closed =
        shared_->closing.wait_for(lock, kClosePatience, [this] { return shared_->closed; });
    lock.unlock();
    if (closed) {
        thread_.join();
    } else {
        // It holds what it uses, the state shared with it included, until the program ends.
        DebugLine("The sound server does not answer; its pipeline is left open");
        thread_.detach();
    }
}

void SoundOutput::Ask(std::shared_ptr<const DecodedSound> sound, bool loop, double offsetSeconds) {
    if (!shared_) {
        if (!sound) {
            return;
        }
        shared_ = std::make_shared<Shared>();
        thread_ = std::jthread(
            [shared = shared_](std::stop_token stop) { shared->Run(std::move(stop)); });
    }
    {
        std::lock_guard lock(shared_->mutex);
        const double offset = std::isfinite(offsetSeconds) ? std::max(0.0, offsetSeconds) : 0.0;
        shared_->request = {std::move(sound), loop, offset, Clock::now()};
        ++shared_->asked;
    }
    shared_->wake.notify_all();
}

void SoundOutput::Play(std::shared_ptr<const DecodedSound> sound, bool loop, double offsetSeconds) {
    if (sound && sound->Frames() > 0) {
        Ask(std::move(sound), loop, offsetSeconds);
    }
}

void SoundOutput::Stop() {
    Ask(nullptr, false, 0);
}

std::shared_ptr<const DecodedSound> SoundOutput::Current() const {
    if (!shared_) {
        return nullptr;
    }
    std::lock_guard lock(shared_->mutex);
    return shared_->request.sound;
}

bool SoundOutput::Looping() const {
    if (!shared_) {
        return false;
    }
    std::lock_guard lock(shared_->mutex);
    return shared_->request.sound && shared_->request.loop;
}

} // namespace marrowbay
