// SPDX-License-Identifier: MIT

#include "host/page_sounds.h"

#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"
#include "framework/trace.h"
#include "host/bridge_message.h"
#include "host/decoded_sounds.h"
#include "host/resource_address.h"
#include "host/resource_store.h"
#include "host/sound_output.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace marrowbay {

namespace {

constexpr char kDataKey[] = "marrowbay-page-sounds";

// How many messages a page may send per turn of the main loop. The bridge sends one or two per
// change of sound, and a player cannot change sounds faster than keys come, even when a busy
// machine holds many of them back for a while; the engine hands a flood over in batches of
// hundreds. Each costs a bounded amount of work, so a turn costs a few milliseconds at most.
constexpr unsigned kMessagesPerTurn = 256;

// The decoded sound a request chose, with what the output is to do with it.
struct SoundChange {
    std::shared_ptr<const DecodedSound> sound; // nullptr: silence
    PageSoundState state;
    double offset = 0.0;
};

struct PageSounds : std::enable_shared_from_this<PageSounds> {
    GObjectPtr<WebKitUserContentManager> content;
    SoundOutput output;
    PageSoundState state;

    // Only the newest request of a turn reaches the output: it is applied once per turn.
    std::optional<SoundChange> pending;
    // Every request to play or stop, and every end of a page, counts one: a sound that was still
    // being decoded plays only if nothing came after its request.
    std::uint64_t changes = 0;
    unsigned messagesThisTurn = 0;

    // Whether the page can reach the handler. A page whose message is refused loses it until the
    // next page starts: the engine then drops whatever else it sends, queued or new, without
    // converting it, which no flood or oversized message of ours could otherwise avoid.
    bool open = false;
    bool closing = false;

    // A function of the messages' own script context that reads a string's length without
    // copying it out.
    GObjectPtr<JSCContext> lengthContext;
    GObjectPtr<JSCValue> lengthOf;

    // Last, so that they go first: nothing calls in while the rest goes.
    MainLoopSource turnEnd;
    SignalConnection messages;

    void ScheduleTurnEnd() {
        if (!turnEnd) {
            // At the priority the engine hands over its messages, so it runs in the same turn as
            // the batch that scheduled it.
            turnEnd = CallWhenIdle<&PageSounds::EndTurn>(this, G_PRIORITY_HIGH_IDLE);
        }
    }

    // The end of a turn of the main loop.
    void EndTurn() {
        turnEnd.forget();
        messagesThisTurn = 0;
        if (closing) {
            Close();
        }
        Apply();
    }

    void Open() {
        closing = false;
        if (!open) {
            open = webkit_user_content_manager_register_script_message_handler_with_reply(
                content.get(), kPageSoundHandler, nullptr);
        }
    }

    // Not from within the handler itself: the engine still uses it while it runs.
    void Close() {
        if (open) {
            webkit_user_content_manager_unregister_script_message_handler(content.get(),
                                                                          kPageSoundHandler);
            open = false;
            // What the page played ends with it.
            Stop();
            TraceLine(TraceKind::kBridgeClosed);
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
        ++changes;
        pending.reset();
        output.Stop();
        state = {};
    }
};

// reason: a fixed text of the program's, never part of the message. The first refusal is traced
// and closes the page's way in; what still comes before it is closed is refused unread and
// untraced.
void Refuse(PageSounds* sounds, WebKitScriptMessageReply* reply, std::string_view reason) {
    webkit_script_message_reply_return_error_message(reply, "refused");
    if (sounds->closing) {
        return;
    }
    sounds->closing = true;
    sounds->pending.reset();
    TraceLine(TraceKind::kBridgeRefused, reason);
    DebugLine("Refused a sound request (" + std::string(reason) + "); no more from this page");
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

// A request for a sound that is now decoded (sound nullptr: it does not decode) gets its answer;
// a play request also changes the sound, at the end of this turn, unless a later request or the
// end of the page came first (then sounds is still there, or nullptr with its view gone).
void Answer(PageSounds* sounds, WebKitScriptMessageReply* reply, JSCValue* message,
            std::shared_ptr<const DecodedSound> sound, bool play, std::uint64_t change,
            SoundChange wanted) {
    if (!sound) {
        webkit_script_message_reply_return_error_message(reply, "no such sound");
        return;
    }
    if (play && sounds && sounds->changes == change) {
        wanted.sound = sound;
        sounds->pending = std::move(wanted);
        sounds->ScheduleTurnEnd();
    }
    ReplyNumber(reply, message, sound->Seconds());
}

// The page's requests (host/bridge_message.h): "play" answers the sound's length in seconds and
// plays it from the end of this turn, "load" only answers the length, "stop" silences. A sound
// that is not stored, or does not decode, is answered with an error and changes nothing. Every
// message costs at most a bounded amount of work, whatever the page sends: anything but a short
// string is refused before it is read, and so is everything past the first refusal.
gboolean OnMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer data) {
    auto* sounds = static_cast<PageSounds*>(data);
    sounds->ScheduleTurnEnd();
    if (sounds->closing) {
        Refuse(sounds, reply, "closed");
        return TRUE;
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
    // As bytes, so that a NUL inside stays in the text the reader refuses.
    GBytesPtr bytes(jsc_value_to_string_as_bytes(message));
    gsize size = 0;
    const auto* chars = bytes ? static_cast<const char*>(g_bytes_get_data(bytes.get(), &size)) : "";
    const auto reading = ReadBridgeMessage(std::string_view(chars ? chars : "", size));
    if (!reading) {
        Refuse(sounds, reply, reading.GetError().what);
        return TRUE;
    }
    const BridgeRequest& request = *reading;
    if (request.op == BridgeOp::Stop) {
        ++sounds->changes;
        sounds->pending = SoundChange{};
        ReplyNumber(reply, message, 0);
        return TRUE;
    }
    const auto& program = OwnProgramFilePath();
    const auto stored = StoredSoundAt(request.address, program ? *program : std::string_view());
    if (!stored) {
        webkit_script_message_reply_return_error_message(reply, "no such sound");
        return TRUE;
    }
    const bool play = request.op == BridgeOp::Play;
    const std::uint64_t change = play ? ++sounds->changes : sounds->changes;
    SoundChange wanted{nullptr, {request.address, request.loop}, request.offset};
    // The answer waits for a sound not decoded yet, and the page goes on meanwhile. What it holds
    // is shared, as the decoder copies what waits.
    auto answer = [weak = sounds->weak_from_this(),
                   reply = std::shared_ptr<WebKitScriptMessageReply>(
                       webkit_script_message_reply_ref(reply), webkit_script_message_reply_unref),
                   message = std::shared_ptr<JSCValue>(retain(message).release(), g_object_unref),
                   play, change, wanted](std::shared_ptr<const DecodedSound> sound) {
        Answer(weak.lock().get(), reply.get(), message.get(), std::move(sound), play, change,
               wanted);
    };
    if (auto known = FindDecodedSound(*stored, answer)) {
        answer(std::move(*known));
    }
    return TRUE;
}

// The page that asked for the sound is gone once another one is committed.
// A page that was refused gets the way in back with the next page it loads, before that page's
// bridge looks for it.
void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* sounds = static_cast<PageSounds*>(data);
    if (event == WEBKIT_LOAD_STARTED) {
        sounds->Open();
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        sounds->Stop();
    }
}

} // namespace

void ConnectPageSounds(WebKitWebView* view, WebKitUserContentManager* content) {
    auto owned = std::make_unique<std::shared_ptr<PageSounds>>(std::make_shared<PageSounds>());
    PageSounds* sounds = owned->get();
    sounds->content = retain(content);
    // The view owns them from here on; an answer still waiting for its sound holds them weakly.
    g_object_set_data_full(
        G_OBJECT(view), kDataKey, owned.release(),
        +[](gpointer data) { delete static_cast<std::shared_ptr<PageSounds>*>(data); });
    sounds->messages = SignalConnection(
        content,
        g_signal_connect(
            content,
            (std::string("script-message-with-reply-received::") + kPageSoundHandler).c_str(),
            G_CALLBACK(OnMessage), sounds));
    sounds->Open();
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), sounds);
}

PageSoundState PageSoundPlaying(WebKitWebView* view) {
    auto* owned =
        static_cast<std::shared_ptr<PageSounds>*>(g_object_get_data(G_OBJECT(view), kDataKey));
    PageSounds* sounds = owned ? owned->get() : nullptr;
    if (sounds) {
        sounds->Apply();
    }
    if (!sounds || !sounds->output.Current()) {
        return {};
    }
    return sounds->state;
}

} // namespace marrowbay
