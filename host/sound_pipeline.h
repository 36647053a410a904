// SPDX-License-Identifier: MIT

#pragma once

// One GStreamer pipeline that plays one decoded sound at a time, looped or once, into one audio
// sink: the sound server's when it answers (named "Marrowbay", with the game's icon and the media
// role "game", as the desktop's mixer shows it), else the first other sink GStreamer finds, else
// its silent sink at the clock's pace. Every call may wait on the sound server for as long as the
// server hangs: only the sound output's own thread (host/sound_output.h) makes them.

#include "framework/result.h"
#include "host/element_ptr.h"
#include "host/wave_decoder.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <memory>
#include <mutex>

namespace marrowbay {

// The sound server's sink, open (its connection made), or nullptr when no server answers or
// GStreamer has no sink for one.
ElementPtr OpenServerSink();

class SoundPipeline {
  public:
    // Runs on a streaming thread, once, when the pipeline has failed (its server went away).
    using FailureNotice = std::function<void()>;

    // Plays into sink, or into the first sink GStreamer finds when sink is nullptr; an Error that
    // says why when no pipeline can be made.
    static Result<std::unique_ptr<SoundPipeline>> Open(ElementPtr sink, FailureNotice failed);
    ~SoundPipeline();
    SoundPipeline(const SoundPipeline&) = delete;
    SoundPipeline& operator=(const SoundPipeline&) = delete;

    // Whether nobody hears it: there was no audio device, so GStreamer's silent sink took it.
    bool Silent() const { return silent_; }
    bool Failed() const { return failed_; }
    // Replaces whatever plays by the sound, from the frame on, at once (what is queued is dropped).
    void Play(std::shared_ptr<const DecodedSound> sound, bool loop, std::size_t frame);
    void Stop();

  private:
    explicit SoundPipeline(FailureNotice failed) : failedNotice_(std::move(failed)) {}
    Result<> Start(ElementPtr sink);
    void Flush();
    static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer self);
    static void NeedData(GstAppSrc* source, guint, gpointer self);
    static gboolean SeekData(GstAppSrc*, guint64, gpointer self);

    ElementPtr pipeline_;
    GstAppSrc* source_ = nullptr; // owned by the pipeline
    bool silent_ = false;
    std::atomic<bool> failed_ = false;
    FailureNotice failedNotice_;

    // Shared with the pipeline's streaming thread.
    std::mutex mutex_;
    std::shared_ptr<const DecodedSound> sound_;
    bool loop_ = false;
    std::size_t start_ = 0;  // where the sound starts
    std::size_t frame_ = 0;  // the next frame of the sound to send
    std::uint64_t sent_ = 0; // frames sent since the sound started, for the timestamps
};

} // namespace marrowbay
