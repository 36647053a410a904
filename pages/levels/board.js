// SPDX-License-Identifier: MIT
// What each level's script (levelN.js) defines for the shared scripts (frame.js, board.js,
// award.js) and the page (level.html.in). Creatures are named by their element ids; the dog is
// "Layer1", the wall or house "Layer0", the award "Layeraward".
//
//   warning              text: the level's own line of the instructions (frame.js, showalert).
//   levelcomplete()      true once the level is won; asked before every step of every sprite
//                        (clicked), which then calls eatenit("1").
//   eatenit(how)         ends a game: how is "1" when the level is won (clicked), "0" when the
//                        last life is lost (award.js, loselife). Returns nothing.
//   facing(id)           [right, left]: the pictures of a creature (never the dog) stepping right
//                        or left, as picture() takes them.
//   guard(id, blocked, y)
//                        whether a creature's step (never the dog's) is blocked, given whether it
//                        meets Layer0 and the top y it would reach; it may also act (move the
//                        creature, reset the score).
//   allowed(id, c)       whether creature id may take step c (an index of steps; 0 is no step).
//   contacts(dog)        the dog's box {x, y, w, h} against the creatures, after every tick and
//                        key; sets hit = true when that costs a life. Returns nothing.
//   revive()             puts the dog back after a lost life that leaves lives (loselife).
//   aaaa(event)          the page's key press handler.
//   newgame()            the page's "Start New Game" button.

// The board: sprites are absolutely placed elements whose places and sizes are read back from
// their styles on every use and written as plain numbers of pixels.

var movers = ["Layer2", "Layer3", "Layer4", "Layer5", "Layer6", "Layer7", "Layer8", "Layer9",
              "Layer10", "Layer11", "Layerdino1", "Layerdino2"];

// The one step choice that every draw shares (0: none, 1: right, 2: left, 3: down, 4: up). A draw
// of 101 keeps it, so the first draw of a page makes no step when it is a 101.
var choice = 0;
var steps = [[0, 0], [50, 0], [-50, 0], [0, 50], [0, -50]];

// Set by a contact that costs the dog a life.
var hit = false;

// The creatures' start places, sizes and pictures, taken from the page as it was declared.
var start = {};

function sprite(id) {
    return document.all[id];
}

function pixels(text) {
    var n = parseInt(text, 10);
    return isNaN(n) ? 0 : n;
}

function boxof(id) {
    var s = sprite(id).style;
    return {x: pixels(s.left), y: pixels(s.top), w: pixels(s.width), h: pixels(s.height)};
}

function place(id, x, y) {
    sprite(id).style.left = x;
    sprite(id).style.top = y;
}

function picture(id, name) {
    sprite(id).style.backgroundImage = "url(" + name + ")";
}

function isdino(id) {
    return id == "Layerdino1" || id == "Layerdino2";
}

function overlap(x, y, w, h, x1, y1, w1, h1) {
    return x + w > x1 && x < x1 + w1 && y + h > y1 && y < y1 + h1;
}

function touches(box, id) {
    var other = boxof(id);
    return overlap(box.x, box.y, box.w, box.h, other.x, other.y, other.w, other.h);
}

function rememberstart() {
    for (var i = 0; i < movers.length; i++) {
        var box = boxof(movers[i]);
        box.picture = sprite(movers[i]).style.backgroundImage;
        start[movers[i]] = box;
    }
}
document.addEventListener("DOMContentLoaded", rememberstart, false);

// Puts every creature back where the page started it, visible; withsize also restores its size.
function restorecreatures(withsize) {
    for (var i = 0; i < movers.length; i++) {
        var id = movers[i];
        var s = sprite(id).style;
        s.visibility = "visible";
        place(id, start[id].x, start[id].y);
        if (withsize) {
            s.width = start[id].w;
            s.height = start[id].h;
        }
        s.backgroundImage = start[id].picture;
    }
}

// Every step of every sprite goes through here.
function clicked(id, dx, dy) {
    if (levelcomplete()) {
        eatenit("1");
    }
    if (id != "Layer1") {
        var faces = facing(id);
        if (dx > 15) {
            picture(id, faces[0]);
        } else if (dx < -15) {
            picture(id, faces[1]);
        }
    }
    var box = boxof(id);
    box.x += dx;
    box.y += dy;
    var blocked = touches(box, "Layer0");
    if (id != "Layer1") {
        blocked = guard(id, blocked, box.y);
    }
    if (!blocked) {
        if (box.x > 1 && box.x < screen.width - 50) {
            sprite(id).style.left = box.x;
        }
        if (box.y > 1 && box.y < screen.height - 100) {
            sprite(id).style.top = box.y;
        }
    }
}

function draw() {
    var r = Math.round(Math.random() * 100) + 1;
    if (r <= 20) {
        choice = 0;
    } else if (r <= 40) {
        choice = 1;
    } else if (r <= 60) {
        choice = 2;
    } else if (r <= 80) {
        choice = 3;
    } else if (r <= 100) {
        choice = 4;
    }
    return choice;
}

function randmove() {
    var dog = boxof("Layer1");
    hit = false;
    for (var i = 0; i < movers.length; i++) {
        var c = draw();
        if (allowed(movers[i], c)) {
            clicked(movers[i], steps[c][0], steps[c][1]);
        }
    }
    contacts(dog);
    if (hit) {
        loselife();
    }
}

// The dog turns on a and d even when it cannot move; a step earns its point before it is tried.
function dogstep(key, score) {
    var c = 0;
    if (key == 119) {
        c = 4;
    } else if (key == 97) {
        picture("Layer1", "Dogl");
        c = 2;
    } else if (key == 115) {
        c = 3;
    } else if (key == 100) {
        picture("Layer1", "Dogr");
        c = 1;
    }
    if (c != 0 && readfield("lifes") > 0) {
        writescore(score + 1);
        clicked("Layer1", steps[c][0], steps[c][1]);
    }
}

// What follows every key press: contacts with the dog at its declared size, then the award.
function afterkey(dogsize) {
    var dog = boxof("Layer1");
    dog.w = dogsize;
    dog.h = dogsize;
    hit = false;
    contacts(dog);
    if (Math.abs(boxof("Layeraward").x - dog.x) < 25 && Math.abs(boxof("Layeraward").y - dog.y) < 25) {
        takeaward();
    }
    if (hit) {
        loselife();
    }
}
