// SPDX-License-Identifier: MIT

#include "host/wave_decoder.h"

#include "framework/gobject_ptr.h"
#include "host/element_ptr.h"
#include "host/sound_plugins.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace marrowbay {

namespace {

// Only there to end a decoder that stops answering; the stored sounds take milliseconds.
constexpr GstClockTime kPatience = 20 * GST_SECOND;
// Bounds how long one wait can hold up a stop request.
constexpr GstClockTime kPoll = 50 * GST_MSECOND;

} // namespace

Result<DecodedSound> DecodeWave(GBytes* bytes, std::stop_token stop) {
    if (!bytes || g_bytes_get_size(bytes) == 0) {
        return Error{"no bytes"};
    }
    StartSoundGStreamer();
    const GCharPtr description(
        g_strdup_printf("appsrc name=in ! decodebin ! audioconvert ! audioresample ! "
                        "audio/x-raw,format=S16LE,layout=interleaved,channels=%d,rate=%d ! "
                        "appsink name=out sync=false",
                        kDecodedChannels, kDecodedRate));
    GErrorOut error;
    ElementPtr pipeline(gst_parse_launch(description.get(), error));
    const GErrorPtr failure = error.take();
    if (!pipeline || failure) {
        const std::string why = failure ? failure->message : "no pipeline";
        // Not this sound's fault: no sound will decode on this machine.
        g_warning("Cannot decode sounds: %s", why.c_str());
        return Error{"cannot decode sounds: " + why};
    }
    OwnedPtr<GstElement, gst_object_unref> in(gst_bin_get_by_name(GST_BIN(pipeline.get()), "in"));
    OwnedPtr<GstElement, gst_object_unref> out(gst_bin_get_by_name(GST_BIN(pipeline.get()), "out"));
    gst_app_src_push_buffer(GST_APP_SRC(in.get()), gst_buffer_new_wrapped_bytes(bytes));
    gst_app_src_end_of_stream(GST_APP_SRC(in.get()));
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        return Error{"the decoder does not start"};
    }

    OwnedPtr<GstBus, gst_object_unref> bus(gst_element_get_bus(pipeline.get()));
    DecodedSound sound;
    for (GstClockTime waited = 0; waited < kPatience;) {
        if (stop.stop_requested()) {
            return Error{"stopped"};
        }
        OwnedPtr<GstSample, gst_sample_unref> sample(
            gst_app_sink_try_pull_sample(GST_APP_SINK(out.get()), kPoll));
        if (sample) {
            GstBuffer* buffer = gst_sample_get_buffer(sample.get());
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                const auto* first = reinterpret_cast<const std::int16_t*>(map.data);
                sound.samples.insert(sound.samples.end(), first,
                                     first + map.size / sizeof(std::int16_t));
                gst_buffer_unmap(buffer, &map);
            }
            continue;
        }
        if (gst_app_sink_is_eos(GST_APP_SINK(out.get()))) {
            break;
        }
        // Bytes that are no sound end in an error, never in the end of the stream.
        OwnedPtr<GstMessage, gst_message_unref> failed(
            gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
        if (failed) {
            GErrorOut decodeError;
            gst_message_parse_error(failed.get(), decodeError, nullptr);
            return Error{std::string("not a sound: ") + decodeError.message()};
        }
        waited += kPoll;
    }
    if (!gst_app_sink_is_eos(GST_APP_SINK(out.get()))) {
        return Error{"the decoder did not finish in time"};
    }
    if (sound.Frames() == 0) {
        return Error{"no samples"};
    }
    sound.samples.resize(sound.Frames() * kDecodedChannels);
    return sound;
}

} // namespace marrowbay
