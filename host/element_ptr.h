// SPDX-License-Identifier: MIT

#pragma once

// The owner of a GStreamer element of ours (a pipeline, a sink): the element is taken to the NULL
// state, its threads ended, before its reference goes. GStreamer only.

#include <gst/gst.h>
#include <memory>

namespace marrowbay {

struct ShutElement {
    void operator()(GstElement* element) const {
        gst_element_set_state(element, GST_STATE_NULL);
        gst_object_unref(element);
    }
};
using ElementPtr = std::unique_ptr<GstElement, ShutElement>;

} // namespace marrowbay
