// SPDX-License-Identifier: MIT
// Level I: collect 15,000 points, then eat the fishes. Level holds the phase (1 or 2) and Eaten
// the fishes eaten.

var warning = "Avoid the fishes else you will be killed.";

function levelcomplete() {
    return readfield("Eaten") == 9;
}

function facing(id) {
    var phase = readfield("Level");
    if (isdino(id)) {
        return phase == 2 ? ["Bigdino2r.gif", "Bigdino2l.gif"] : ["Dino1r.gif", "Dino1l.gif"];
    }
    if (phase == 2 && (id == "Layer2" || id == "Layer3")) {
        return ["Cat1r.gif", "Cat1l.gif"];
    }
    return ["Fish1", "Fish2"];
}

// The wall has no rules beyond blocking.
function guard(id, blocked, y) {
    return blocked;
}

function allowed(id, c) {
    return isdino(id) ? c == 1 || c == 2 : c >= 1 && c <= 4;
}

function setbox(id, x, y, w, h, name) {
    place(id, x, y);
    sprite(id).style.width = w;
    sprite(id).style.height = h;
    picture(id, name);
}

function changelevel(phase) {
    writefield("Level", phase);
    setbox("Layerdino1", 100, 500, 120, 90, "Bigdino2r.gif");
    setbox("Layerdino2", 700, 500, 120, 90, "Bigdino2l.gif");
    setbox("Layer2", 100, 500, 80, 40, "Cat1r.gif");
    setbox("Layer3", 700, 500, 80, 40, "Cat1l.gif");
}

// An eaten fish stays in play, hidden and parked in the wall; meeting it again counts again.
function eat(id) {
    sprite(id).style.visibility = "hidden";
    place(id, 405, 1);
    writefield("Eaten", readfield("Eaten") + 1);
}

function contacts(dog) {
    var i;
    if (readfield("Level") == 2) {
        for (i = 4; i <= 11; i++) {
            if (touches(dog, "Layer" + i)) {
                eat("Layer" + i);
            }
        }
        var deadly = ["Layerdino1", "Layerdino2", "Layer2", "Layer3"];
        for (i = 0; i < deadly.length; i++) {
            if (touches(dog, deadly[i])) {
                hit = true;
            }
        }
    } else {
        for (i = 0; i < movers.length; i++) {
            if (touches(dog, movers[i])) {
                hit = true;
            }
        }
    }
}

// The dog comes back to life on the award spot that the award does not hold.
function revive() {
    if (boxof("Layeraward").x == 100) {
        place("Layer1", 700, 107);
    } else {
        place("Layer1", 100, 60);
    }
}

function aaaa(e) {
    e = e || window.event;
    var key = e.keyCode;
    var score = readfield("score");
    if (score > 15000 && readfield("Level") == 1) {
        alert("WELL DONE \n\n Now you have got 15,000 Points. \n\n You have enough energy to Eat the fishes \n\n Eat them all to Complete this Level \n\n But avoid Tiger & Dinosaurs \n\n ");
        changelevel(2);
        window.focus();
    }
    dogstep(key, score);
    afterkey(35);
}

function eatenit(how) {
    if (how == "1") {
        alert("You have eated all the Fishes. \n\n Now the Level is COMPLETE.");
        top.location.href = "Level2.html";
    }
    if (how == "0") {
        alert("You were killed and you have no life left \n\n Play with full attentions. \n\n Try to avoid places with large number of fishes.\n\n !!!! Good Luck Next Time !!!! \n\n");
    }
    window.focus();
    resetcounters();
    restorecreatures(true);
    if (how == "1") {
        newgame();
    }
}

// Leaves the phase, the eaten count, the creatures and the award as they are.
function newgame() {
    showalert();
    beready();
    place("Layer1", 100, 60);
    writelifes(5);
    writescore(0);
}
