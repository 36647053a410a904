// SPDX-License-Identifier: MIT

#include "host/game_web_view.h"

#include "framework/gobject_ptr.h"
#include "framework/trace.h"
#include "host/gl_driver.h"
#include "host/media_bridge.h"
#include "host/page_output_refusal.h"
#include "host/page_policy.h"
#include "host/page_sounds.h"
#include "host/resource_address.h"
#include "host/resource_store.h"
#include "host/user_style_sheet.h"
#include "host/web_sandbox.h"

#include <string>

namespace marrowbay {

namespace {

// The limited broadcast address: no host answers there, and the kernel refuses to connect to it.
constexpr char kUnreachableProxy[] = "http://255.255.255.255:9";

void ServeResRequest(WebKitURISchemeRequest* request, gpointer) {
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    // Only this program's own file, by the path it had at start-up.
    const auto& program = OwnProgramFilePath();
    auto resource = ServeResourceAddress(uri ? uri : "", program ? *program : std::string_view());
    if (!resource) {
        // The message names no address: it may reach the player, and the address holds the
        // program's path.
        GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found"));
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
    soup_message_headers_replace(headers, "Content-Security-Policy",
                                 std::string(PageContentSecurityPolicy()).c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The view opens this program's own res addresses only, in the top frame and in frames. Anything
// else is refused outright rather than handed to the desktop's browser: the stored pages link to
// nothing outside, so a request to leave comes from no player's click worth following, and
// opening the network on a page's word is what this fence is for. Requests for new windows keep
// the engine's default, which opens nothing.
gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                      gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    const auto& program = OwnProgramFilePath();
    if (uri && program && MayNavigateTo(uri, *program)) {
        return FALSE; // the engine's default: go there
    }
    DebugLine(std::string("Refused to open ") + (uri ? uri : ""));
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The web processes run in bubblewrap where the machine lets them; where it does not, they run as
// before, and the reason is given once.
void ConfineWebProcesses(WebKitWebContext* context) {
    if (const auto& usable = WebSandboxUsable(); !usable) {
        static bool told = false;
        if (!told) {
            told = true;
            const std::string& reason = usable.GetError().what;
            DebugLine("Web process sandbox off: " + reason);
            TraceLine(TraceKind::kSandboxOff, reason);
        }
        return;
    }
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    TraceLine(TraceKind::kSandboxOn);
}

// The pages need no network, and nothing of the engine's may reach it on their behalf: a page can
// ask for connections that neither the content security policy nor the navigation fence sees (a
// <link rel=preconnect> opens one, with no request, before any policy is asked).
void KeepOffTheNetwork(WebKitWebContext* context) {
    // Every connection the engine's network process would open goes to a proxy at the limited
    // broadcast address, which the kernel refuses to connect to before a packet is sent: for
    // every scheme, with no host let by.
    const OwnedPtr<WebKitNetworkProxySettings, webkit_network_proxy_settings_free> proxy(
        webkit_network_proxy_settings_new(kUnreachableProxy, nullptr));
    webkit_website_data_manager_set_network_proxy_settings(
        webkit_web_context_get_website_data_manager(context), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
        proxy.get());
}

// The engine's ways of reaching out ahead of a page's loads, or beside them, off, and the
// script's clipboard (navigator.clipboard): the game uses none of them. (Hyperlink pings have no
// switch left but a deprecated one; the proxy holds them.)
void TurnOffOutgoingFeatures(WebKitSettings* settings) {
    static constexpr const char* kOff[] = {
        "LinkPreconnect",    "LinkPreconnectEarlyHints",
        "LinkDNSPrefetch",   "LinkPrefetch",
        "BeaconAPI",         "WebSocket",
        "AsyncClipboardAPI",
    };
    const OwnedPtr<WebKitFeatureList, webkit_feature_list_unref> features(
        webkit_settings_get_all_features());
    for (gsize i = 0; i < webkit_feature_list_get_length(features.get()); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features.get(), i);
        for (const char* off : kOff) {
            if (g_strcmp0(webkit_feature_get_identifier(feature), off) == 0) {
                webkit_settings_set_feature_enabled(settings, feature, FALSE);
            }
        }
    }
}

// A short page of our own instead of the engine's, which repeats the failed address and with it
// the program's path.
constexpr char kLoadErrorPage[] =
    "<html><head><title>Marrowbay</title></head><body><p>This page is not available.</p></body>"
    "</html>";

} // namespace

bool ShowLoadErrorPage(WebKitWebView* view, const std::string& url, const GError* error) {
    // A load that another one replaced, or that the navigation fence stopped, shows nothing.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        return false;
    }
    webkit_web_view_load_alternate_html(view, kLoadErrorPage, url.c_str(), nullptr);
    return true;
}

WebKitWebView* CreateGameWebView() {
    auto context = adopt(webkit_web_context_new_ephemeral());
    // Made with the GL driver hidden, which only a view with accelerated compositing would need
    // in this process (see the policy below); the web processes start later and find it.
    RestoreGlDriverSearch();
    // Before the view exists: the context starts its web process with the view.
    ConfineWebProcesses(context.get());
    KeepOffTheNetwork(context.get());
    webkit_web_context_register_uri_scheme(context.get(), "res", ServeResRequest, nullptr, nullptr);

    auto content = adopt(webkit_user_content_manager_new());
    const std::string source(MediaBridgeScript());
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content.get(), script);
    webkit_user_script_unref(script);
    AddUserStyleSheet(content.get());
    RefusePageClipboardWrites(content.get());

    // Without this the background music waits for a click that never comes.
    auto policies = adopt(
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr));

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(),
                                              "user-content-manager", content.get(),
                                              "website-policies", policies.get(), nullptr));
    // Sprites stepping on a plain page need no compositing (and so this process no GL driver:
    // turning compositing on means no longer hiding it, `KeepGlDriverOutOfThisProcess`).
    // Without a GPU the engine composites through software GL, which while playing costs far more
    // CPU and memory than the plain path and draws no smoother; bench/run measures both (its floor
    // with and without --plain). The cache model made no difference there and stays the default.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    TurnOffOutgoingFeatures(webkit_web_view_get_settings(view));
    // A page that is left ends, its state and its sound with it: going back loads it anew rather
    // than bringing back the engine's kept copy, whose sound would not come back.
    webkit_settings_set_enable_page_cache(webkit_web_view_get_settings(view), FALSE);
    ConnectPageSounds(view, content.get());
    g_signal_connect(view, "decide-policy", G_CALLBACK(DecidePolicy), nullptr);
    RefusePagePrinting(view);
    // The context that serves the pages lives as long as the view.
    g_object_set_data_full(G_OBJECT(view), "marrowbay-web-context", context.release(),
                           g_object_unref);
    return view;
}

} // namespace marrowbay
