#include "host/media_bridge.h"

namespace marrowbay {

namespace {

// One object URL per address for the life of the document, so a game that reassigns its sounds
// thousands of times creates three. Each assignment takes a ticket; only the newest ticket of an
// element may set the element's real source, so a slow earlier fetch never overrides a later one.
constexpr std::string_view kScript = R"js((function () {
    'use strict';
    var proto = window.HTMLMediaElement && HTMLMediaElement.prototype;
    var native = proto && Object.getOwnPropertyDescriptor(proto, 'src');
    if (!native || !native.set || !native.get || window.fetch === undefined) {
        return;
    }
    var objectUrls = new Map();
    var tickets = new WeakMap();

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

    function objectUrlFor(address) {
        var pending = objectUrls.get(address);
        if (!pending) {
            pending = fetch(address).then(function (response) {
                if (!response.ok) {
                    throw new Error('not found: ' + address);
                }
                return response.blob();
            }).then(function (blob) {
                return URL.createObjectURL(blob);
            });
            pending.catch(function () {
                objectUrls.delete(address);
            });
            objectUrls.set(address, pending);
        }
        return pending;
    }

    function assign(element, value) {
        var address = resAddress(value);
        if (address === null) {
            tickets.delete(element);
            native.set.call(element, value);
            return;
        }
        var ticket = {address: address};
        tickets.set(element, ticket);
        objectUrlFor(address).then(function (url) {
            if (tickets.get(element) === ticket) {
                native.set.call(element, url);
            }
        }, function () {
            // Let the element fail on the address itself, so that it reports the error as usual.
            if (tickets.get(element) === ticket) {
                native.set.call(element, address);
            }
        });
    }

    Object.defineProperty(proto, 'src', {
        configurable: true,
        enumerable: native.enumerable,
        get: function () {
            var ticket = tickets.get(this);
            return ticket ? ticket.address : native.get.call(this);
        },
        set: function (value) {
            assign(this, value);
        }
    });

    // A source written in the markup was given to the element before this script could see it.
    document.addEventListener('DOMContentLoaded', function () {
        var elements = document.querySelectorAll('audio[src], video[src]');
        for (var i = 0; i < elements.length; ++i) {
            var written = elements[i].getAttribute('src');
            if (!tickets.has(elements[i]) && resAddress(written) !== null) {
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
