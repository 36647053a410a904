// SPDX-License-Identifier: MIT

#include "tests/support/harness_script.h"

#include <sstream>
#include <string_view>

namespace marrowbay::testing {

namespace {

constexpr std::string_view kScript = R"js((function () {
    'use strict';
    var config = %CONFIG%;
    var later = window.setTimeout;
    var movers = ['Layer2', 'Layer3', 'Layer4', 'Layer5', 'Layer6', 'Layer7', 'Layer8', 'Layer9',
                  'Layer10', 'Layer11', 'Layerdino1', 'Layerdino2'];
    var harness = {log: [], draws: [], used: 0, unscripted: 0, keys: 0, ticks: 0, loaded: false,
                   inTick: false, tickDraws: 0};
    Object.defineProperty(window, '__harness', {value: harness});

    function note(kind, detail) {
        harness.log.push({kind: kind, detail: String(detail), at: performance.now()});
    }

    function report(line) {
        var handlers = window.webkit && window.webkit.messageHandlers;
        if (config.report && handlers && handlers.marrowbay) {
            handlers.marrowbay.postMessage(line);
        }
    }

    function state(event) {
        var form = document.forms.form1;
        if (!form) {
            return;
        }
        var parts = [event, 'page=' + location.pathname.split('/').pop().toUpperCase(),
                     'keys=' + harness.keys, 'ticks=' + harness.ticks,
                     'screen=' + [screen.width, screen.height, screen.availWidth,
                                  screen.availHeight].join(',')];
        ['score', 'lifes', 'Level', 'Eaten'].forEach(function (name) {
            parts.push(name + '=' + parseInt(form.elements[name].value, 10));
        });
        Array.prototype.forEach.call(document.querySelectorAll('div[id^=Layer]'), function (e) {
            parts.push(e.id + '=' + parseInt(e.style.left, 10) + ',' + parseInt(e.style.top, 10) +
                       ',' + (e.style.visibility == 'hidden' ? 'h' : 'v'));
        });
        report(parts.join(' '));
    }

    // Scripted draws first, then the policy, then a counted "no step".
    Math.random = function () {
        var mover = harness.inTick ? movers[harness.tickDraws++ % movers.length] : null;
        if (harness.draws.length > 0) {
            harness.used++;
            return harness.draws.shift();
        }
        if (config.policy) {
            return config.policy(mover);
        }
        harness.unscripted++;
        return 0.1;
    };

    if (config.fixScreen) {
        ['width', 'height', 'availWidth', 'availHeight'].forEach(function (name) {
            Object.defineProperty(Screen.prototype, name, {
                configurable: true,
                get: function () { return config[name]; }
            });
        });
    }

    function record(name, describe, replacement) {
        var original = window[name];
        window[name] = function () {
            note(describe.kind, describe.detail.apply(null, arguments));
            return (replacement || original).apply(window, arguments);
        };
        return original;
    }
    function pair(a, b) { return a + ',' + b; }
    function handlerAndDelay(handler, delay) { return String(handler) + ' ' + delay; }
    record('moveTo', {kind: 'move', detail: pair});
    record('resizeTo', {kind: 'resize', detail: pair});
    record('focus', {kind: 'focus', detail: function () { return ''; }});
    record('alert', {kind: 'alert', detail: function (text) {
        report('alert ' + JSON.stringify(String(text)));
        return text;
    }});
    record('setTimeout', {kind: 'timeout', detail: handlerAndDelay});
    var every = window.setInterval;
    record('setInterval', {kind: 'interval', detail: handlerAndDelay}, function (handler, delay) {
        if (!config.realTimer) {
            return 0;
        }
        // Each run of the repeating timer is a tick: its draws belong to the movers in order.
        var run = typeof handler == 'function' ? handler : function () { (0, eval)(handler); };
        return every.call(window, function () {
            harness.inTick = true;
            harness.tickDraws = 0;
            try {
                run();
            } finally {
                harness.inTick = false;
                harness.ticks++;
                state('tick');
            }
        }, delay);
    });

    // The page's request for off-screen drawing, which this engine has no property for.
    var buffering;
    Object.defineProperty(window, 'offscreenBuffering', {
        configurable: true,
        get: function () { return buffering; },
        set: function (value) {
            note('buffering', value);
            buffering = value;
        }
    });

    // Every assignment of a sound's source, passed on to whatever handles it further up, or,
    // with the player left out, only kept so the element reads back the address it was given.
    var given = new WeakMap();
    var audio = HTMLAudioElement.prototype;
    function inherited() {
        for (var p = Object.getPrototypeOf(audio); p; p = Object.getPrototypeOf(p)) {
            var d = Object.getOwnPropertyDescriptor(p, 'src');
            if (d) {
                return d;
            }
        }
        return null;
    }
    Object.defineProperty(audio, 'src', {
        configurable: true,
        enumerable: true,
        get: function () {
            return config.playSounds ? inherited().get.call(this) : (given.get(this) || '');
        },
        set: function (value) {
            note('src', value);
            if (config.playSounds) {
                inherited().set.call(this, value);
            } else {
                given.set(this, new URL(String(value), document.baseURI).href);
            }
        }
    });

    // A listener on the window hears a key press after the page's own handler has run.
    window.addEventListener('keypress', function () {
        harness.keys++;
        state('key');
    }, false);
    window.addEventListener('load', function () {
        later(function () {
            harness.loaded = true;
            state('load');
        }, 0);
    }, false);
})();
)js";

} // namespace

// Writes the settings as a JavaScript object literal and puts it in place of the template's
// marker. The property names must match those the script reads from config; the four screen sizes
// are even looked up by the name of the Screen property they replace. A member added to
// HarnessConfig has no effect until it is written here too.
std::string HarnessScript(const HarnessConfig& config) {
    auto flag = [](bool value) { return value ? "true" : "false"; };
    std::ostringstream text;
    // The policy goes in unquoted, so it must be a JavaScript expression that yields a function
    // taking the mover's name and returning a number as Math.random would. An empty one becomes
    // null, and draws beyond the scripted ones are then counted as unscripted.
    text << "{fixScreen: " << flag(config.fix_screen) << ", width: " << config.screen_width
         << ", height: " << config.screen_height << ", availWidth: " << config.avail_width
         << ", availHeight: " << config.avail_height << ", realTimer: " << flag(config.real_timer)
         << ", playSounds: " << flag(config.play_sounds) << ", report: " << flag(config.report)
         << ", policy: " << (config.policy.empty() ? "null" : config.policy) << "}";
    std::string script(kScript);
    // The 8 is the length of the marker, and only its first occurrence is replaced, so the
    // template must hold it exactly once. Without it find would return npos and replace would
    // throw std::out_of_range.
    script.replace(script.find("%CONFIG%"), 8, text.str());
    return script;
}

} // namespace marrowbay::testing
