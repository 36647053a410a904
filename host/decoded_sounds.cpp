// SPDX-License-Identifier: MIT

#include "host/decoded_sounds.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace marrowbay {

namespace {

class SoundDecoder {
  public:
    SoundDecoder() = default;
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;
    // The thread is asked to stop (a decoding gives up within a poll) and joined before anything
    // it uses goes.
    ~SoundDecoder() = default;

    std::optional<std::shared_ptr<const DecodedSound>> Find(const StoredResource& stored,
                                                            SoundDecoded done) {
        auto found = entries_.find(stored.alias);
        if (found != entries_.end() && found->second.known) {
            return found->second.sound;
        }
        if (found == entries_.end()) {
            found = entries_.emplace(std::string(stored.alias), Entry{}).first;
            Queue(found->first, stored.bytes);
            QueueEverySound();
        }
        found->second.waiting.push_back(std::move(done));
        return std::nullopt;
    }

  private:
    struct Entry {
        bool known = false;
        std::shared_ptr<const DecodedSound> sound;
        std::vector<SoundDecoded> waiting;
    };
    struct Job {
        std::string alias;
        GBytesPtr bytes;
    };
    struct Result {
        SoundDecoder* decoder;
        std::string alias;
        std::shared_ptr<const DecodedSound> sound;
    };

    // Once GStreamer runs, the other stored sounds are decoded behind the first one asked for:
    // an effect then starts the moment the page asks for it, not a decoding later (while the
    // page's clock runs on, which would cut it short when the page brings its music back).
    void QueueEverySound() {
        if (everySoundQueued_) {
            return;
        }
        everySoundQueued_ = true;
        for (const CatalogueEntry& key : ResourceCatalogue()) {
            auto stored = LoadCatalogueEntry(key);
            if (stored && stored->kind == ContentKind::Sound && !entries_.contains(stored->alias)) {
                const auto added = entries_.emplace(std::string(stored->alias), Entry{}).first;
                Queue(added->first, stored->bytes);
            }
        }
    }

    void Queue(const std::string& alias, const GBytesPtr& bytes) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back({alias, GBytesPtr(g_bytes_ref(bytes.get()))});
        }
        wake_.notify_one();
        if (!worker_.joinable()) {
            worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
        }
    }

    void Work(std::stop_token stop) {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            auto decoded = DecodeWave(job.bytes.get(), stop);
            if (stop.stop_requested()) {
                return;
            }
            auto* result = new Result{
                this, std::move(job.alias),
                decoded ? std::make_shared<const DecodedSound>(decoded.ReleaseValue()) : nullptr};
            // Handed to the main loop; the decoder lives until the program ends, and the main loop
            // runs no more by then.
            g_idle_add_full(
                G_PRIORITY_DEFAULT, Deliver, result,
                +[](gpointer data) { delete static_cast<Result*>(data); });
        }
    }

    static gboolean Deliver(gpointer data) {
        auto* result = static_cast<Result*>(data);
        auto found = result->decoder->entries_.find(result->alias);
        if (found != result->decoder->entries_.end()) {
            Entry& entry = found->second;
            entry.known = true;
            entry.sound = result->sound;
            // A callback may ask for sounds again; the list is taken first.
            for (auto& done : std::exchange(entry.waiting, {})) {
                done(result->sound);
            }
        }
        return G_SOURCE_REMOVE;
    }

    std::map<std::string, Entry, std::less<>> entries_; // main thread only
    bool everySoundQueued_ = false;                     // main thread only

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    std::jthread worker_; // last: stopped and joined first
};

} // namespace

std::optional<std::shared_ptr<const DecodedSound>> FindDecodedSound(const StoredResource& stored,
                                                                    SoundDecoded done) {
    static SoundDecoder decoder;
    return decoder.Find(stored, std::move(done));
}

} // namespace marrowbay
