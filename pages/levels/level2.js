// SPDX-License-Identifier: MIT
// Level II: guard the house until the score reaches 10,000.

var warning = "Don`t let Dinosaurs reach your house.";
var dinotail = "  \n\n Play with full attentions. \n\n Try to understand the pattern of movement of Dinosaurs.\n\n !!!! Good Luck Next Time !!!! \n\n";

function levelcomplete() {
    return readfield("score") >= 10000;
}

function facing(id) {
    return isdino(id) ? ["Bigdino2r.gif", "Bigdino2l.gif"] : ["Thief1", "Thief2"];
}

// A creature that runs into the house wipes the score; one that walks down near the bottom of
// the screen starts again from the top of its column. The house alert alone leaves the focus be.
function guard(id, blocked, y) {
    if (blocked && readfield("score") > 3) {
        writescore(0);
        alert("Your House was destroyed. \n\nSo your score was reset to zero" + dinotail);
    }
    if (y > screen.height - 100 - 100) {
        sprite(id).style.top = 1;
        blocked = true;
    }
    return blocked;
}

// Thieves never walk up; the dinosaurs only walk sideways.
function allowed(id, c) {
    return isdino(id) ? c == 1 || c == 2 : c >= 1 && c <= 3;
}

// A thief caught by the dog goes back to the top of its column, at no cost.
function contacts(dog) {
    var i;
    for (i = 2; i <= 11; i++) {
        if (touches(dog, "Layer" + i)) {
            sprite("Layer" + i).style.top = 1;
        }
    }
    if (touches(dog, "Layerdino1") || touches(dog, "Layerdino2")) {
        hit = true;
    }
}

function revive() {
    place("Layer1", 600, 550);
}

function aaaa(e) {
    e = e || window.event;
    var key = e.keyCode;
    var score = readfield("score");
    dogstep(key, score);
    afterkey(36);
}

function eatenit(how) {
    if (how == "1") {
        alert("Congratulations, You have successfully completed the Level. \n\n Now the Level is COMPLETE.");
    }
    top.location.href = "Picture2.html";
    if (how == "0") {
        alert("You have no lives left and your House was destroyed. \n\nSo you lost this level" + dinotail);
    }
    window.focus();
    resetcounters();
    restorecreatures(false);
    if (how == "1") {
        newgame();
    }
}

// The alerts are shown here first; the Level I page follows once this handler returns.
function newgame() {
    top.location.href = "Picture2.html";
    showalert();
    beready();
}
