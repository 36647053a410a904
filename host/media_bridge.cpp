#include "host/media_bridge.h"

namespace marrowbay {

namespace {

// One fetch, decoded sound and object URL per address for the life of the document, so a game that
// reassigns its sounds thousands of times makes three of each. Each assignment takes a ticket;
// only the newest ticket of an element may start a sound, so a slow earlier fetch never overrides
// a later one.
constexpr std::string_view kScript = R"js((function () {
    'use strict';
    var proto = window.HTMLMediaElement && HTMLMediaElement.prototype;
    var describe = function (name) {
        return proto && Object.getOwnPropertyDescriptor(proto, name);
    };
    var native = describe('src');
    var nativeCurrentSrc = describe('currentSrc');
    var nativePaused = describe('paused');
    var nativeCurrentTime = describe('currentTime');
    var nativePlay = proto && proto.play;
    var nativePause = proto && proto.pause;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!native || !native.set || !native.get || !nativeCurrentSrc || !nativePaused ||
        !nativeCurrentTime || !nativePlay || !nativePause || !Context || window.fetch === undefined) {
        return;
    }
    var context = null;
    var sounds = new Map();
    var states = new WeakMap();

    function resAddress(value) {
        var text = String(value).trim();
        if (text === '') {
            return null;
        }
        try {
            var address = new URL(text, document.baseURI).href;
            return address.slice(0, 4).toLowerCase() === 'res:' ? address : null;
        } catch (e) {
            return null;
        }
    }

    function audioContext() {
        if (!context) {
            context = new Context();
        }
        return context;
    }

    // Each address is fetched and decoded once for the life of the document.
    function soundFor(address) {
        var pending = sounds.get(address);
        if (!pending) {
            pending = fetch(address).then(function (response) {
                if (!response.ok) {
                    throw new Error('not found: ' + address);
                }
                return response.blob();
            }).then(function (blob) {
                return blob.arrayBuffer().then(function (bytes) {
                    return audioContext().decodeAudioData(bytes);
                }).then(function (buffer) {
                    return {url: URL.createObjectURL(blob), buffer: buffer};
                });
            });
            pending.catch(function () {
                sounds.delete(address);
            });
            sounds.set(address, pending);
        }
        return pending;
    }

    function fire(element, type) {
        element.dispatchEvent(new Event(type));
    }

    // Seconds into the sound, by the audio context's clock, which runs only while the engine is
    // really putting out sound.
    function played(state) {
        if (!state.node) {
            return state.position;
        }
        var duration = state.sound.buffer.duration;
        var elapsed = Math.max(0, context.currentTime - state.startedAt);
        return state.node.loop ? elapsed % duration : Math.min(elapsed, duration);
    }

    // Takes the playing sound out of the audio graph: a stopped node or its gain left on the
    // destination would stay in the graph for the life of the page.
    function release(state) {
        var node = state.node;
        state.node = null;
        node.onended = null;
        node.disconnect();
        state.gain.disconnect();
        state.gain = null;
    }

    function stop(state) {
        if (state.node) {
            state.position = played(state);
            try {
                state.node.stop();
            } catch (e) {
            }
            release(state);
        }
    }

    function start(element, state, offset) {
        stop(state);
        var audio = audioContext();
        var node = audio.createBufferSource();
        node.buffer = state.sound.buffer;
        node.loop = element.loop;
        var gain = audio.createGain();
        gain.gain.value = element.muted ? 0 : element.volume;
        node.connect(gain);
        gain.connect(audio.destination);
        node.onended = function () {
            if (state.node === node) {
                state.position = node.buffer.duration;
                release(state);
                fire(element, 'pause');
                fire(element, 'ended');
            }
        };
        state.node = node;
        state.gain = gain;
        state.startedAt = audio.currentTime - offset;
        node.start(0, offset);
        fire(element, 'play');
        audio.resume().then(function () {
            if (state.node === node) {
                fire(element, 'playing');
            }
        }, function () {});
    }

    // The page's element is never given a media source: the engine's media player rebuilds its
    // pipeline on every change of source and can hang when that happens quickly, which a game's
    // sound effects do. Sounds play through one audio context instead, looping as the element
    // would, and the element reads back and reports as if it played them itself.
    function assign(element, value) {
        var address = resAddress(value);
        var state = states.get(element);
        if (state) {
            stop(state);
        }
        if (address === null) {
            states.delete(element);
            native.set.call(element, value);
            return;
        }
        if (!state || state.failed) {
            if (element.hasAttribute('src')) {
                // A source from the markup or an earlier failure went to the element; take it back.
                element.removeAttribute('src');
                element.load();
            }
        }
        if (!state) {
            state = {node: null, gain: null, position: 0};
            states.set(element, state);
        }
        var ticket = {};
        state.ticket = ticket;
        state.address = address;
        state.sound = null;
        state.position = 0;
        state.failed = false;
        state.wantsPlay = element.autoplay;
        soundFor(address).then(function (sound) {
            if (state.ticket === ticket && states.get(element) === state) {
                state.sound = sound;
                fire(element, 'loadstart');
                if (state.wantsPlay) {
                    start(element, state, 0);
                }
            }
        }, function () {
            // Let the element fail on the address itself, so that it reports the error as usual.
            if (state.ticket === ticket && states.get(element) === state) {
                state.failed = true;
                native.set.call(element, address);
            }
        });
    }

    function bridged(element) {
        var state = states.get(element);
        return state && !state.failed ? state : null;
    }

    function override(name, descriptor) {
        descriptor.configurable = true;
        descriptor.enumerable = native.enumerable;
        Object.defineProperty(proto, name, descriptor);
    }
    override('src', {
        get: function () {
            var state = states.get(this);
            return state ? state.address : native.get.call(this);
        },
        set: function (value) {
            assign(this, value);
        }
    });
    override('currentSrc', {
        get: function () {
            var state = bridged(this);
            if (!state) {
                return nativeCurrentSrc.get.call(this);
            }
            return state.sound ? state.sound.url : '';
        }
    });
    override('paused', {
        get: function () {
            var state = bridged(this);
            if (!state) {
                return nativePaused.get.call(this);
            }
            return state.sound ? state.node === null : !state.wantsPlay;
        }
    });
    override('currentTime', {
        get: function () {
            var state = bridged(this);
            return state ? played(state) : nativeCurrentTime.get.call(this);
        },
        set: function (value) {
            var state = bridged(this);
            if (!state) {
                nativeCurrentTime.set.call(this, value);
            } else if (state.node) {
                start(this, state, Math.max(0, Number(value) || 0) % state.sound.buffer.duration);
            } else {
                state.position = Math.max(0, Number(value) || 0);
            }
        }
    });
    proto.play = function () {
        var state = bridged(this);
        if (!state) {
            return nativePlay.apply(this, arguments);
        }
        state.wantsPlay = true;
        if (state.sound && !state.node) {
            // Resumes where a pause left it; a sound that ran to its end starts again.
            var from = state.position < state.sound.buffer.duration ? state.position : 0;
            start(this, state, from);
        }
        return Promise.resolve();
    };
    proto.pause = function () {
        var state = bridged(this);
        if (!state) {
            return nativePause.apply(this, arguments);
        }
        state.wantsPlay = false;
        if (state.node) {
            stop(state);
            fire(this, 'pause');
        }
    };

    // A source written in the markup was given to the element before this script could see it.
    document.addEventListener('DOMContentLoaded', function () {
        var elements = document.querySelectorAll('audio[src], video[src]');
        for (var i = 0; i < elements.length; ++i) {
            var written = elements[i].getAttribute('src');
            if (!states.has(elements[i]) && resAddress(written) !== null) {
                assign(elements[i], written);
            }
        }
    });
})();
)js";

} // namespace

std::string_view MediaBridgeScript() {
    return kScript;
}

} // namespace marrowbay
