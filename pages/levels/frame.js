// SPDX-License-Identifier: MIT
// The page frame: counters kept in the form's fields, the sound element, the load sequence.
// Every read of a field takes its leading digits, so "9 Points" reads 9.

function readfield(name) {
    var n = parseInt(document.all.form1[name].value, 10);
    return isNaN(n) ? 0 : n;
}

function writefield(name, n) {
    document.all.form1[name].value = n;
}

function writescore(n) {
    document.all.form1.score.value = n + " Points";
}

function writelifes(n) {
    document.all.form1.lifes.value = n + " Lives left";
}

function resetcounters() {
    writefield("Eaten", 0);
    writefield("Level", 1);
    writescore(0);
    writelifes(5);
}

// The music; a sound effect replaces it until its own playit() comes due. Earlier schedules are
// left running, so an eating sound's return to the music also cuts a later award sound short.
function playit() {
    document.all.sound.src = "S1.wav";
}

function playSound(name) {
    document.all.sound.src = name;
    setTimeout("playit()", name == "Eat2.wav" ? 700 : 2500);
}

function EvalSound(name) {
    playSound(name);
}

function showalert() {
    alert("GAME INSTRUCTIONS----\n\nPress \"A\" and \"D\" to move side ways \n\n" +
          " Press \"W\" and \"S\" to move up and down \n\n" +
          " You get points on whenever your dog moves \n\n" +
          " And a award of 1000 points when you take the Red Berry. \n\n " + warning + " \n\n ");
    window.focus();
}

function beready() {
    alert("Be Ready \n\n New Game will start now.");
    window.focus();
}

function bbbb() {
    var w = screen.availWidth;
    var h = screen.availHeight;
    if (w == 0) {
        w = screen.width;
    }
    if (h == 0) {
        h = screen.height;
    }
    window.moveTo(0, 0);
    window.resizeTo(w, h);
    playSound("S1.wav");
    window.focus();
    window.offscreenBuffering = "true";
    setInterval("randmove()", 200);
}
