#include "host/sound_output.h"

#include "framework/gobject_ptr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace marrowbay {

namespace {

// About 46 ms a buffer; a few of them queued ahead. A switch drops the queue, so this is no delay.
constexpr std::size_t kChunkFrames = 1024;
constexpr guint64 kQueuedBytes = 4 * kChunkFrames * kDecodedChannels * sizeof(std::int16_t);

// Nobody reads the pipeline's messages one by one: they are dropped as they come, or they would
// pile up with every switch for the life of the program. A failure is said once.
GstBusSyncReply DropMessage(GstBus*, GstMessage* message, gpointer) {
    static std::once_flag reported;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        std::call_once(reported, [message] {
            GErrorPtr error;
            GError* raw = nullptr;
            gst_message_parse_error(message, &raw, nullptr);
            error.reset(raw);
            g_warning("Sound output failed: %s", error ? error->message : "unknown error");
        });
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

} // namespace

void SoundOutput::StopPipeline::operator()(GstElement* pipeline) const {
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

SoundOutput::~SoundOutput() {
    // The streaming thread ends before the sound it reads goes.
    pipeline_.reset();
}

bool SoundOutput::Build() {
    if (pipeline_ || unavailable_) {
        return !unavailable_;
    }
    gst_init(nullptr, nullptr);
    GErrorOut error;
    GstElement* pipeline = gst_parse_launch(
        "appsrc name=out format=time ! audioconvert ! audioresample ! autoaudiosink", error);
    const GErrorPtr failure = error.take();
    if (!pipeline || failure) {
        g_warning("No sound output: %s", failure ? failure->message : "no pipeline");
        if (pipeline) {
            gst_object_unref(pipeline);
        }
        unavailable_ = true;
        return false;
    }
    pipeline_.reset(pipeline);
    OwnedPtr<GstBus, gst_object_unref> bus(gst_element_get_bus(pipeline));
    gst_bus_set_sync_handler(bus.get(), DropMessage, nullptr, nullptr);

    OwnedPtr<GstElement, gst_object_unref> out(gst_bin_get_by_name(GST_BIN(pipeline), "out"));
    source_ = GST_APP_SRC(out.get());
    OwnedPtr<GstCaps, gst_caps_unref> caps(gst_caps_new_simple(
        "audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
        "channels", G_TYPE_INT, kDecodedChannels, "rate", G_TYPE_INT, kDecodedRate, nullptr));
    gst_app_src_set_caps(source_, caps.get());
    gst_app_src_set_max_bytes(source_, kQueuedBytes);
    // Seekable: a switch is a flushing seek to the start, which drops what is queued.
    gst_app_src_set_stream_type(source_, GST_APP_STREAM_TYPE_SEEKABLE);
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = NeedData;
    callbacks.seek_data = SeekData;
    gst_app_src_set_callbacks(source_, &callbacks, this, nullptr);
    // The pipeline plays from now on, the audio sink open and its clock running; with no sound
    // the source waits, and the sink with it.
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    return true;
}

void SoundOutput::Play(std::shared_ptr<const DecodedSound> sound, bool loop, double offsetSeconds) {
    if (!sound || sound->Frames() == 0 || !Build()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        const double offset = std::isfinite(offsetSeconds) ? std::max(0.0, offsetSeconds) : 0.0;
        start_ = static_cast<std::size_t>(offset * kDecodedRate) % sound->Frames();
        frame_ = start_;
        sound_ = std::move(sound);
        loop_ = loop;
    }
    Flush();
}

void SoundOutput::Stop() {
    {
        std::lock_guard lock(mutex_);
        sound_.reset();
    }
    if (pipeline_) {
        Flush();
    }
}

void SoundOutput::Flush() {
    // Drops what is queued anywhere in the pipeline, so the new sound is heard at once; the
    // source starts over from the sound's start (SeekData).
    gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
}

gboolean SoundOutput::SeekData(GstAppSrc*, guint64, gpointer data) {
    auto* self = static_cast<SoundOutput*>(data);
    std::lock_guard lock(self->mutex_);
    self->frame_ = self->start_;
    self->sent_ = 0;
    return TRUE;
}

std::shared_ptr<const DecodedSound> SoundOutput::Current() const {
    std::lock_guard lock(mutex_);
    return sound_;
}

bool SoundOutput::Looping() const {
    std::lock_guard lock(mutex_);
    return sound_ && loop_;
}

void SoundOutput::NeedData(GstAppSrc* source, guint, gpointer data) {
    auto* self = static_cast<SoundOutput*>(data);
    GstBuffer* buffer = nullptr;
    {
        std::lock_guard lock(self->mutex_);
        const DecodedSound* sound = self->sound_.get();
        if (!sound || self->frame_ >= sound->Frames()) {
            if (sound) {
                // A sound played once has ended.
                gst_app_src_end_of_stream(source);
            }
            return;
        }
        std::size_t frames = std::min(kChunkFrames, sound->Frames() - self->frame_);
        const std::size_t bytes = frames * kDecodedChannels * sizeof(std::int16_t);
        buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
        gst_buffer_fill(buffer, 0, sound->samples.data() + self->frame_ * kDecodedChannels, bytes);
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(self->sent_, GST_SECOND, kDecodedRate);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(frames, GST_SECOND, kDecodedRate);
        self->sent_ += frames;
        self->frame_ += frames;
        if (self->loop_ && self->frame_ >= sound->Frames()) {
            self->frame_ = 0;
        }
    }
    gst_app_src_push_buffer(source, buffer);
}

} // namespace marrowbay
