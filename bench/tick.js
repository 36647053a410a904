// SPDX-License-Identifier: MIT
// The cost of one tick, run inside the Level I page after its load: the page's own randmove()
// called 1000 times in a row, timed by the page's own clock. Returns "<ms per call> <hits>".
// So that the game neither ends nor pauses on the way, the page's alerts are silenced and a
// contact only counts (loselife is replaced: contacts are still tested, a hit costs no life, no
// sound and no new place). The draws come from a fixed sequence, so every engine moves the same
// creatures the same way.
(function () {
    var hits = 0;
    var seed = 12345;
    window.alert = function () {};
    window.loselife = function () {
        hits++;
    };
    Math.random = function () {
        seed = (seed * 16807) % 2147483647;
        return (seed - 1) / 2147483646;
    };
    var calls = 1000;
    var begin = performance.now();
    for (var i = 0; i < calls; i++) {
        randmove();
    }
    var end = performance.now();
    return ((end - begin) / calls).toFixed(4) + ' ' + hits;
})()
