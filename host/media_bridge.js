// SPDX-License-Identifier: MIT
// The media bridge: injected at document start into every page the game view shows (see
// host/media_bridge.h). The page keeps its element and its events; the program plays the sound
// (host/page_sounds.h). Each assignment takes a ticket: only the newest ticket of an element may
// start its sound, so a late answer to an earlier request never overrides a later one. The program
// plays one sound at a time: an element that starts takes the sound from any other. Each request
// is one short line of text (host/bridge_message.h); the program refuses anything else.
(function () {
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
    var handlers = window.webkit && window.webkit.messageHandlers;
    var host = handlers && handlers.marrowbaySound;
    if (!native || !native.set || !native.get || !nativeCurrentSrc || !nativePaused ||
        !nativeCurrentTime || !nativePlay || !nativePause || !host) {
        return;
    }
    var states = new WeakMap();
    var holder = null; // the element whose sound the program plays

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

    // An offset as the program reads it: plain decimal digits, at most a day.
    function seconds(offset) {
        var value = Number(offset);
        return (value > 0 ? Math.min(value, 86400) : 0).toFixed(3);
    }

    function fire(element, type) {
        element.dispatchEvent(new Event(type));
    }

    // Seconds into the sound, by the page's clock since the program started it.
    function played(state) {
        if (!state.run) {
            return state.position;
        }
        var elapsed = Math.max(0, (performance.now() - state.startedAt) / 1000);
        return state.loop ? elapsed % state.duration : Math.min(elapsed, state.duration);
    }

    // The element's sound stops in the page's view (the program's output is silence()'s); true
    // when it was playing.
    function halt(element, state) {
        if (!state.run) {
            return false;
        }
        state.position = played(state);
        state.run = null;
        clearTimeout(state.ending);
        return true;
    }

    // Silences the program's output when this element holds it.
    function silence(element) {
        if (holder === element) {
            holder = null;
            host.postMessage('stop').catch(function () {});
        }
    }

    function began(element, state, offset) {
        var run = {};
        state.run = run;
        state.startedAt = performance.now() - offset * 1000;
        if (!state.loop) {
            state.ending = setTimeout(function () {
                if (state.run === run) {
                    state.run = null;
                    state.position = state.duration;
                    if (holder === element) {
                        holder = null;
                    }
                    fire(element, 'pause');
                    fire(element, 'ended');
                }
            }, Math.max(0, state.duration - offset) * 1000);
        }
        fire(element, 'play');
        fire(element, 'playing');
    }

    function failed(element, state, ticket) {
        if (state.ticket === ticket && states.get(element) === state) {
            // Let the element fail on the address itself, so that it reports the error as usual.
            state.failed = true;
            silence(element);
            halt(element, state);
            native.set.call(element, state.address);
        }
    }

    // The length of the sound is known from the program's first answer for it.
    function loaded(element, state, duration) {
        if (state.duration === null) {
            state.duration = duration;
            fire(element, 'loadstart');
        }
    }

    function startPlaying(element, state, offset) {
        if (holder && holder !== element) {
            var other = states.get(holder);
            if (other && halt(holder, other)) {
                fire(holder, 'pause');
            }
        }
        halt(element, state);
        holder = element;
        var ticket = state.ticket;
        state.loop = element.loop;
        host.postMessage(['play', state.loop ? 1 : 0, seconds(offset), state.address].join(' '))
            .then(function (duration) {
                if (state.ticket !== ticket || states.get(element) !== state) {
                    return;
                }
                loaded(element, state, duration);
                if (state.wantsPlay && holder === element && !state.run) {
                    began(element, state, offset);
                }
            }, function () {
                failed(element, state, ticket);
            });
    }

    // The page's element is never given a stored sound as its media source: the engine would
    // play it itself, and each page that plays sound that way costs the web process a session
    // bus connection for good (and its media player hung when a page switched sounds quickly).
    // The element reads back and reports as if it played the sounds itself.
    function assign(element, value) {
        var address = resAddress(value);
        var state = states.get(element);
        if (state) {
            halt(element, state);
        }
        if (address === null) {
            silence(element);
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
            state = {run: null, position: 0};
            states.set(element, state);
        }
        var ticket = {};
        state.ticket = ticket;
        state.address = address;
        state.duration = null;
        state.position = 0;
        state.failed = false;
        state.wantsPlay = element.autoplay;
        if (state.wantsPlay) {
            startPlaying(element, state, 0);
            return;
        }
        silence(element);
        host.postMessage('load ' + address).then(function (duration) {
            if (state.ticket === ticket && states.get(element) === state) {
                loaded(element, state, duration);
                if (state.wantsPlay && !state.run && holder !== element) {
                    startPlaying(element, state, state.position);
                }
            }
        }, function () {
            failed(element, state, ticket);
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
            return state.duration !== null ? state.address : '';
        }
    });
    override('paused', {
        get: function () {
            var state = bridged(this);
            if (!state) {
                return nativePaused.get.call(this);
            }
            return state.duration !== null ? state.run === null : !state.wantsPlay;
        }
    });
    override('currentTime', {
        get: function () {
            var state = bridged(this);
            return state ? played(state) : nativeCurrentTime.get.call(this);
        },
        set: function (value) {
            var state = bridged(this);
            var to = Math.max(0, Number(value) || 0);
            if (!state) {
                nativeCurrentTime.set.call(this, value);
            } else if (state.run) {
                startPlaying(this, state, to % state.duration);
            } else {
                state.position = to;
            }
        }
    });
    proto.play = function () {
        var state = bridged(this);
        if (!state) {
            return nativePlay.apply(this, arguments);
        }
        state.wantsPlay = true;
        if (state.duration !== null && !state.run && holder !== this) {
            // Resumes where a pause left it; a sound that ran to its end starts again.
            startPlaying(this, state, state.position < state.duration ? state.position : 0);
        }
        return Promise.resolve();
    };
    proto.pause = function () {
        var state = bridged(this);
        if (!state) {
            return nativePause.apply(this, arguments);
        }
        state.wantsPlay = false;
        silence(this);
        if (halt(this, state)) {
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
