// SPDX-License-Identifier: MIT

#include "host/page_output_refusal.h"

#include "framework/trace.h"

namespace marrowbay {

namespace {

// Runs in a script world of its own, which the page can neither reach nor undo. A copy or cut
// event stops here, before any handler of the page's could fill the clipboard's data, and with
// the selection cleared the engine's own copy finds nothing to write. A selection the player
// would start with the pointer is refused as it starts.
constexpr char kClipboardFence[] = R"js((() => {
    const refuse = event => {
        event.stopImmediatePropagation();
        const selection = document.getSelection();
        if (selection) {
            selection.removeAllRanges();
        }
    };
    window.addEventListener('copy', refuse, true);
    window.addEventListener('cut', refuse, true);
    document.addEventListener('selectstart', event => event.preventDefault(), true);
})();)js";
constexpr char kFenceWorld[] = "marrowbay-fence";

// In the page's own world, before its script: the engine lets a page's copy and cut commands
// write the clipboard while the player's click or key is handled. Fixed, so the page cannot put
// the engine's own back; each frame, an empty one too, gets its own.
constexpr char kNoCopyCommand[] = R"js((() => {
    const execCommand = Document.prototype.execCommand;
    Object.defineProperty(Document.prototype, 'execCommand', {
        value: function (command, ...rest) {
            return /^(copy|cut)$/i.test(String(command)) ? false
                                                         : execCommand.call(this, command, ...rest);
        },
        writable: false,
        configurable: false,
    });
})();)js";

// No text of a page can be selected, by the pointer or by the page's script, so that none reaches
// the primary selection, which the engine sets from every selection: nothing is selectable or
// editable, and text fields, whose text is selectable whatever the style, are not shown (the
// game's own controls are buttons). A user style sheet of the highest weight: no rule of the
// page's own wins over it.
constexpr char kNoSelectionStyle[] =
    "*, *::before, *::after { -webkit-user-select: none !important; user-select: none !important; "
    "-webkit-user-modify: read-only !important; } "
    "textarea, input:not([type=button]):not([type=submit]):not([type=reset]):not([type=image])"
    ":not([type=checkbox]):not([type=radio]):not([type=range]):not([type=color]) "
    "{ display: none !important; }";

gboolean RefusePrint(WebKitWebView*, WebKitPrintOperation*, gpointer) {
    DebugLine("Refused to print");
    return TRUE; // handled: the engine opens no dialog
}

} // namespace

void RefusePagePrinting(WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(RefusePrint), nullptr);
}

void RefusePageClipboardWrites(WebKitUserContentManager* content) {
    WebKitUserScript* script = webkit_user_script_new_for_world(
        kClipboardFence, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kFenceWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    script = webkit_user_script_new(kNoCopyCommand, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    WebKitUserStyleSheet* sheet =
        webkit_user_style_sheet_new(kNoSelectionStyle, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, sheet);
    webkit_user_style_sheet_unref(sheet);
}

} // namespace marrowbay
