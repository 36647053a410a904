#pragma once

// The program's one sound output: a GStreamer pipeline that plays one decoded sound at a time,
// looped or once, and switches at once when told. It opens the system's audio sink once and
// keeps it, however many sounds and pages come and go; with no audio device GStreamer's own
// fallback sink takes the samples at the clock's pace. GLib and GStreamer only, no display.

#include "host/wave_decoder.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <memory>
#include <mutex>

namespace marrowbay {

class SoundOutput {
  public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Replaces whatever plays by the sound, from offsetSeconds into it.
    void Play(std::shared_ptr<const DecodedSound> sound, bool loop, double offsetSeconds);
    // Silence until the next Play.
    void Stop();

    // The sound that plays now (nullptr when stopped) and whether it loops.
    std::shared_ptr<const DecodedSound> Current() const;
    bool Looping() const;

  private:
    struct StopPipeline {
        void operator()(GstElement* pipeline) const;
    };

    bool Build();
    void Flush();
    static void NeedData(GstAppSrc* source, guint, gpointer self);
    static gboolean SeekData(GstAppSrc*, guint64, gpointer self);

    std::unique_ptr<GstElement, StopPipeline> pipeline_;
    GstAppSrc* source_ = nullptr; // owned by the pipeline
    bool unavailable_ = false;

    // Shared with the pipeline's streaming thread.
    mutable std::mutex mutex_;
    std::shared_ptr<const DecodedSound> sound_;
    bool loop_ = false;
    std::size_t start_ = 0;  // where the sound starts
    std::size_t frame_ = 0;  // the next frame of the sound to send
    std::uint64_t sent_ = 0; // frames sent since the sound started, for the timestamps
};

} // namespace marrowbay
