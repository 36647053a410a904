// SPDX-License-Identifier: MIT

#include "host/sound_pipeline.h"

#include "framework/build_config.h"
#include "framework/gobject_ptr.h"
#include "framework/trace.h"

#include <algorithm>
#include <string>

namespace marrowbay {

namespace {

// About 46 ms a buffer; a few of them queued ahead. A switch drops the queue, so this is no delay.
constexpr std::size_t kChunkFrames = 1024;
constexpr guint64 kQueuedBytes = 4 * kChunkFrames * kDecodedChannels * sizeof(std::int16_t);

// The sound server's sink. What the mixer shows: the program by its name and icon (the icon
// theme's name of the installed icon), and its role, which a desktop may route or duck by.
constexpr char kServerSink[] = "pulsesink";
constexpr char kMediaRole[] = "game";
// GStreamer's silent sink, which autoaudiosink takes when no audio device answers.
constexpr char kSilentSink[] = "fakesink";

ElementPtr Made(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    return ElementPtr(element ? GST_ELEMENT(gst_object_ref_sink(element)) : nullptr);
}

// The factory name of the bin's innermost audio sink ("pulsesink", "fakesink" ...), "" when
// none is there yet.
std::string SinkInUse(GstBin* bin) {
    std::string found;
    OwnedPtr<GstIterator, gst_iterator_free> elements(gst_bin_iterate_recurse(bin));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(elements.get(), &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(element);
        if (factory && GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK) &&
            !GST_IS_BIN(element)) {
            found = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    return found;
}

} // namespace

ElementPtr OpenServerSink() {
    ElementPtr sink = Made(kServerSink);
    if (!sink) {
        return nullptr;
    }
    const std::string name(kProgramName);
    const std::string icon(kApplicationId);
    OwnedPtr<GstStructure, gst_structure_free> properties(gst_structure_new(
        "properties", "application.name", G_TYPE_STRING, name.c_str(), "application.icon_name",
        G_TYPE_STRING, icon.c_str(), "media.role", G_TYPE_STRING, kMediaRole, nullptr));
    g_object_set(sink.get(), "client-name", name.c_str(), "stream-properties", properties.get(),
                 nullptr);
    // Opening connects to the server: a server that is not there refuses at once.
    if (gst_element_set_state(sink.get(), GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        return nullptr;
    }
    return sink;
}

Result<std::unique_ptr<SoundPipeline>> SoundPipeline::Open(ElementPtr sink, FailureNotice failed) {
    std::unique_ptr<SoundPipeline> pipeline(new SoundPipeline(std::move(failed)));
    TRY(pipeline->Start(std::move(sink)));
    return pipeline;
}

SoundPipeline::~SoundPipeline() {
    // The streaming thread ends before the sound it reads goes.
    pipeline_.reset();
}

Result<> SoundPipeline::Start(ElementPtr sink) {
    GErrorOut error;
    GstElement* made = gst_parse_launch(
        "appsrc name=out format=time ! audioconvert ! audioresample name=resample", error);
    const GErrorPtr failure = error.take();
    if (made) {
        pipeline_.reset(GST_ELEMENT(gst_object_ref_sink(made)));
    }
    if (!sink) {
        sink = Made("autoaudiosink");
    }
    if (!pipeline_ || failure || !sink) {
        return Error{failure ? failure->message : "no audio sink"};
    }
    GstElement* output = sink.release();
    gst_bin_add(GST_BIN(pipeline_.get()), output);
    gst_object_unref(output); // the pipeline's now
    OwnedPtr<GstElement, gst_object_unref> resample(
        gst_bin_get_by_name(GST_BIN(pipeline_.get()), "resample"));
    if (!gst_element_link(resample.get(), output)) {
        return Error{"the audio sink takes no sound"};
    }

    OwnedPtr<GstBus, gst_object_unref> bus(gst_element_get_bus(pipeline_.get()));
    gst_bus_set_sync_handler(bus.get(), OnMessage, this, nullptr);
    OwnedPtr<GstElement, gst_object_unref> out(
        gst_bin_get_by_name(GST_BIN(pipeline_.get()), "out"));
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
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        return Error{"the audio sink does not start"};
    }
    const std::string used = SinkInUse(GST_BIN(pipeline_.get()));
    silent_ = used == kSilentSink;
    TraceLine(TraceKind::kSoundOutput, used.empty() ? std::string("unknown") : used);
    return {};
}

void SoundPipeline::Play(std::shared_ptr<const DecodedSound> sound, bool loop, std::size_t frame) {
    if (!sound || sound->Frames() == 0) {
        Stop();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        start_ = frame % sound->Frames();
        frame_ = start_;
        sound_ = std::move(sound);
        loop_ = loop;
    }
    Flush();
}

void SoundPipeline::Stop() {
    {
        std::lock_guard lock(mutex_);
        sound_.reset();
    }
    Flush();
}

void SoundPipeline::Flush() {
    // Drops what is queued anywhere in the pipeline, so the new sound is heard at once; the
    // source starts over from the sound's start (SeekData).
    gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
}

// Nobody reads the pipeline's messages one by one: they are dropped as they come, or they would
// pile up with every switch for as long as the pipeline lives. A failure is said once.
GstBusSyncReply SoundPipeline::OnMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* self = static_cast<SoundPipeline*>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && !self->failed_.exchange(true)) {
        GErrorOut error;
        gst_message_parse_error(message, error, nullptr);
        g_warning("Sound output failed: %s", error ? error.message() : "unknown error");
        TraceLine(TraceKind::kSoundFailed);
        self->failedNotice_();
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

gboolean SoundPipeline::SeekData(GstAppSrc*, guint64, gpointer data) {
    auto* self = static_cast<SoundPipeline*>(data);
    std::lock_guard lock(self->mutex_);
    self->frame_ = self->start_;
    self->sent_ = 0;
    return TRUE;
}

void SoundPipeline::NeedData(GstAppSrc* source, guint, gpointer data) {
    auto* self = static_cast<SoundPipeline*>(data);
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
