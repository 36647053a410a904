#include "host/page_sounds.h"

#include "framework/gobject_ptr.h"
#include "host/resource_address.h"
#include "host/resource_store.h"
#include "host/sound_output.h"

#include <map>
#include <memory>

namespace marrowbay {

namespace {

constexpr char kDataKey[] = "marrowbay-page-sounds";

// Each bundled sound decoded once for the run, shared by every view; a sound that does not
// decode is remembered as nullptr.
std::shared_ptr<const DecodedSound> Decoded(const StoredResource& stored) {
    static std::map<std::string, std::shared_ptr<const DecodedSound>, std::less<>> decoded;
    auto found = decoded.find(stored.alias);
    if (found == decoded.end()) {
        auto sound = DecodeWave(stored.bytes.get());
        found =
            decoded
                .emplace(std::string(stored.alias),
                         sound ? std::make_shared<const DecodedSound>(std::move(*sound)) : nullptr)
                .first;
    }
    return found->second;
}

std::string StringProperty(JSCValue* object, const char* name) {
    auto value = adopt(jsc_value_object_get_property(object, name));
    if (!value || !jsc_value_is_string(value.get())) {
        return {};
    }
    GCharPtr text(jsc_value_to_string(value.get()));
    return text ? text.get() : "";
}

double NumberProperty(JSCValue* object, const char* name) {
    auto value = adopt(jsc_value_object_get_property(object, name));
    return value && jsc_value_is_number(value.get()) ? jsc_value_to_double(value.get()) : 0.0;
}

bool BooleanProperty(JSCValue* object, const char* name) {
    auto value = adopt(jsc_value_object_get_property(object, name));
    return value && jsc_value_to_boolean(value.get());
}

struct PageSounds {
    GObjectPtr<WebKitUserContentManager> content;
    gulong messageHandler = 0;
    SoundOutput output;
    PageSoundState state;

    ~PageSounds() {
        if (content && messageHandler) {
            g_signal_handler_disconnect(content.get(), messageHandler);
        }
    }

    void Stop() {
        output.Stop();
        state = {};
    }
};

void ReplyNumber(WebKitScriptMessageReply* reply, JSCValue* message, double number) {
    auto value = adopt(jsc_value_new_number(jsc_value_get_context(message), number));
    webkit_script_message_reply_return_value(reply, value.get());
}

// {op: "play", address, loop, offset}: plays the sound at once; answers its length in seconds.
// {op: "load", address}: only answers the length. {op: "stop"}: silence. A sound that is not
// stored, or does not decode, is answered with an error and changes nothing.
gboolean OnMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer data) {
    auto* sounds = static_cast<PageSounds*>(data);
    if (!jsc_value_is_object(message)) {
        webkit_script_message_reply_return_error_message(reply, "not a sound request");
        return TRUE;
    }
    const std::string op = StringProperty(message, "op");
    if (op == "stop") {
        sounds->Stop();
        ReplyNumber(reply, message, 0);
        return TRUE;
    }
    const std::string address = StringProperty(message, "address");
    const auto& program = OwnProgramFilePath();
    const auto stored = ServeResourceAddress(address, program ? *program : std::string_view());
    auto sound = stored && stored->kind == ContentKind::Sound ? Decoded(*stored) : nullptr;
    if (!sound) {
        webkit_script_message_reply_return_error_message(reply, ("no sound at " + address).c_str());
        return TRUE;
    }
    if (op == "play") {
        const bool loop = BooleanProperty(message, "loop");
        sounds->output.Play(sound, loop, NumberProperty(message, "offset"));
        sounds->state = {address, loop};
    }
    ReplyNumber(reply, message, sound->Seconds());
    return TRUE;
}

// The page that asked for the sound is gone once another one is committed.
void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_COMMITTED) {
        static_cast<PageSounds*>(data)->Stop();
    }
}

} // namespace

void ConnectPageSounds(WebKitWebView* view, WebKitUserContentManager* content) {
    auto owned = std::make_unique<PageSounds>();
    PageSounds* sounds = owned.get();
    sounds->content = retain(content);
    // The view owns them from here on.
    g_object_set_data_full(
        G_OBJECT(view), kDataKey, owned.release(),
        +[](gpointer data) { delete static_cast<PageSounds*>(data); });
    sounds->messageHandler = g_signal_connect(
        content, (std::string("script-message-with-reply-received::") + kPageSoundHandler).c_str(),
        G_CALLBACK(OnMessage), sounds);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        content, kPageSoundHandler, nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), sounds);
}

PageSoundState PageSoundPlaying(WebKitWebView* view) {
    const auto* sounds = static_cast<PageSounds*>(g_object_get_data(G_OBJECT(view), kDataKey));
    if (!sounds || !sounds->output.Current()) {
        return {};
    }
    return sounds->state;
}

} // namespace marrowbay
