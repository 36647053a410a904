#include "host/game_web_view.h"

#include "framework/gobject_ptr.h"
#include "host/media_bridge.h"
#include "host/page_sounds.h"
#include "host/resource_address.h"
#include "host/resource_store.h"

#include <string>

namespace marrowbay {

namespace {

void ServeResRequest(WebKitURISchemeRequest* request, gpointer) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    // Only this program's own file, by the path it had at start-up.
    const auto& program = OwnProgramFilePath();
    auto resource = ServeResourceAddress(uri ? uri : "", program ? *program : std::string_view());
    if (!resource) {
        GErrorPtr error(
            g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found: %s", uri ? uri : ""));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    const auto size = static_cast<gint64>(g_bytes_get_size(resource->bytes.get()));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(resource->bytes.get()));
    auto response = adopt(webkit_uri_scheme_response_new(stream.get(), size));
    const std::string type(ContentTypeOf(resource->kind));
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // The header as well: a fetch reads the type (and the blob it makes takes it) from there.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
    soup_message_headers_set_content_length(headers, size);
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

} // namespace

WebKitWebView* CreateGameWebView() {
    auto context = adopt(webkit_web_context_new_ephemeral());
    webkit_web_context_register_uri_scheme(context.get(), "res", ServeResRequest, nullptr, nullptr);

    auto content = adopt(webkit_user_content_manager_new());
    const std::string source(MediaBridgeScript());
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content.get(), script);
    webkit_user_script_unref(script);

    // Without this the background music waits for a click that never comes.
    auto policies = adopt(
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(),
                                              "user-content-manager", content.get(),
                                              "website-policies", policies.get(), nullptr));
    // Sprites stepping on a plain page need no compositing. Without a GPU the engine composites
    // through software GL: while playing that cost twice the CPU (74 % against 35 % of a core)
    // and a third more memory (PSS 303 against 222 MiB) of the plain path, and drew no smoother
    // (bench/run, under Xvfb). The cache model made no difference there and stays the default.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    ConnectPageSounds(view, content.get());
    // The context that serves the pages lives as long as the view.
    g_object_set_data_full(G_OBJECT(view), "marrowbay-web-context", context.release(),
                           g_object_unref);
    return view;
}

} // namespace marrowbay
