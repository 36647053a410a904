#include "host/page_sounds.h"

#include "framework/gobject_ptr.h"
#include "framework/trace.h"
#include "host/bridge_message.h"
#include "host/resource_address.h"
#include "host/resource_store.h"
#include "host/sound_output.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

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

// How many messages the page may send per turn of the main loop; the rest of that turn's are
// refused unread. The bridge sends one or two per change of sound, and a player cannot change
// sounds faster than keys come. The engine hands the messages over in batches of hundreds, so
// the bound keeps what one turn costs small however fast they come.
constexpr unsigned kMessagesPerTurn = 32;

// Refusals are traced as they start, then counted and summed up once a second, so that a flood
// of them writes a line or two rather than a line each.
constexpr guint kRefusalSummaryMs = 1000;

// The decoded sound a request chose, with what the output is to do with it.
struct SoundChange {
    std::shared_ptr<const DecodedSound> sound; // nullptr: silence
    PageSoundState state;
    double offset = 0.0;
};

struct PageSounds {
    GObjectPtr<WebKitUserContentManager> content;
    gulong messageHandler = 0;
    SoundOutput output;
    PageSoundState state;

    // Only the newest request of a turn reaches the output: it is applied once per turn.
    std::optional<SoundChange> pending;
    unsigned messagesThisTurn = 0;
    guint turnEnd = 0;

    // A function of the messages' own script context that reads a string's length without
    // copying it out.
    GObjectPtr<JSCContext> lengthContext;
    GObjectPtr<JSCValue> lengthOf;

    std::map<std::string_view, unsigned> refusedSince;
    guint refusalSummary = 0;

    ~PageSounds() {
        if (content && messageHandler) {
            g_signal_handler_disconnect(content.get(), messageHandler);
        }
        for (guint source : {turnEnd, refusalSummary}) {
            if (source) {
                g_source_remove(source);
            }
        }
    }

    void Apply() {
        if (!pending) {
            return;
        }
        SoundChange change = std::move(*pending);
        pending.reset();
        if (change.sound) {
            output.Play(change.sound, change.state.loop, change.offset);
        } else {
            output.Stop();
        }
        state = std::move(change.state);
    }

    void Stop() {
        pending.reset();
        output.Stop();
        state = {};
    }
};

// The end of a turn of the main loop: at the priority the engine hands over its messages, so it
// runs in the same turn as the batch that scheduled it.
gboolean OnTurnEnd(gpointer data) {
    auto* sounds = static_cast<PageSounds*>(data);
    sounds->turnEnd = 0;
    sounds->messagesThisTurn = 0;
    sounds->Apply();
    return G_SOURCE_REMOVE;
}

gboolean OnRefusalSummary(gpointer data) {
    auto* sounds = static_cast<PageSounds*>(data);
    if (sounds->refusedSince.empty()) {
        sounds->refusalSummary = 0;
        return G_SOURCE_REMOVE;
    }
    for (const auto& [reason, count] : sounds->refusedSince) {
        TraceLine("bridge",
                  "refused " + std::string(reason) + " " + std::to_string(count) + " more");
    }
    sounds->refusedSince.clear();
    return G_SOURCE_CONTINUE;
}

// reason: a fixed text of the program's, never part of the message.
void Refuse(PageSounds* sounds, WebKitScriptMessageReply* reply, std::string_view reason) {
    webkit_script_message_reply_return_error_message(reply,
                                                     ("refused: " + std::string(reason)).c_str());
    if (sounds->refusalSummary) {
        ++sounds->refusedSince[reason];
        return;
    }
    TraceLine("bridge", "refused " + std::string(reason));
    DebugLine("Refused a sound request: " + std::string(reason));
    sounds->refusalSummary = g_timeout_add(kRefusalSummaryMs, OnRefusalSummary, sounds);
}

// The length of a string message in UTF-16 units, without converting it; -1 when unknown.
double StringLength(PageSounds* sounds, JSCValue* message) {
    JSCContext* context = jsc_value_get_context(message);
    if (sounds->lengthContext.get() != context) {
        sounds->lengthOf =
            adopt(jsc_context_evaluate(context, "(function (s) { return s.length; })", -1));
        sounds->lengthContext = retain(context);
    }
    if (!sounds->lengthOf || !jsc_value_is_function(sounds->lengthOf.get())) {
        return -1;
    }
    auto length = adopt(
        jsc_value_function_call(sounds->lengthOf.get(), JSC_TYPE_VALUE, message, G_TYPE_NONE));
    return length && jsc_value_is_number(length.get()) ? jsc_value_to_double(length.get()) : -1;
}

void ReplyNumber(WebKitScriptMessageReply* reply, JSCValue* message, double number) {
    auto value = adopt(jsc_value_new_number(jsc_value_get_context(message), number));
    webkit_script_message_reply_return_value(reply, value.get());
}

// The page's requests (host/bridge_message.h): "play" answers the sound's length in seconds and
// plays it from the end of this turn, "load" only answers the length, "stop" silences. A sound
// that is not stored, or does not decode, is answered with an error and changes nothing. Every
// message costs at most a bounded amount of work, whatever the page sends: anything but a short
// string is refused before it is read.
gboolean OnMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer data) {
    auto* sounds = static_cast<PageSounds*>(data);
    if (!sounds->turnEnd) {
        sounds->turnEnd = g_idle_add_full(G_PRIORITY_HIGH_IDLE, OnTurnEnd, sounds, nullptr);
    }
    if (++sounds->messagesThisTurn > kMessagesPerTurn) {
        Refuse(sounds, reply, "busy");
        return TRUE;
    }
    if (!jsc_value_is_string(message)) {
        Refuse(sounds, reply, "not a string");
        return TRUE;
    }
    const double length = StringLength(sounds, message);
    if (length < 0 || length > static_cast<double>(kMaxBridgeMessageLength)) {
        Refuse(sounds, reply, "too long");
        return TRUE;
    }
    GCharPtr text(jsc_value_to_string(message));
    const BridgeReading reading = ReadBridgeMessage(text ? text.get() : "");
    if (!reading.request) {
        Refuse(sounds, reply, reading.refusal);
        return TRUE;
    }
    const BridgeRequest& request = *reading.request;
    if (request.op == BridgeOp::Stop) {
        sounds->pending = SoundChange{};
        ReplyNumber(reply, message, 0);
        return TRUE;
    }
    const auto& program = OwnProgramFilePath();
    const auto stored = StoredSoundAt(request.address, program ? *program : std::string_view());
    auto sound = stored ? Decoded(*stored) : nullptr;
    if (!sound) {
        webkit_script_message_reply_return_error_message(reply, "no such sound");
        return TRUE;
    }
    if (request.op == BridgeOp::Play) {
        sounds->pending = SoundChange{sound, {request.address, request.loop}, request.offset};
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
    auto* sounds = static_cast<PageSounds*>(g_object_get_data(G_OBJECT(view), kDataKey));
    if (sounds) {
        sounds->Apply();
    }
    if (!sounds || !sounds->output.Current()) {
        return {};
    }
    return sounds->state;
}

} // namespace marrowbay
