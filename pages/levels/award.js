// SPDX-License-Identifier: MIT
// The award and the loss of a life, the same on both pages.

function takeaward() {
    EvalSound("Take2.wav");
    writescore(readfield("score") + 1000);
    if (boxof("Layeraward").x == 100) {
        place("Layeraward", 700, 107);
    } else {
        place("Layeraward", 100, 60);
    }
    // This draw shares the creatures' step choice; a 0 leaves it, and a choice of 3 or 4 keeps
    // the picture.
    var r = Math.round(Math.random() * 60);
    if (r >= 1 && r <= 20) {
        choice = 0;
    } else if (r >= 21 && r <= 40) {
        choice = 1;
    } else if (r >= 41) {
        choice = 2;
    }
    if (choice == 0) {
        picture("Layeraward", "Hamburg");
    } else if (choice == 1) {
        picture("Layeraward", "Banana");
    } else if (choice == 2) {
        picture("Layeraward", "Berry");
    }
}

// The last life ends the game, and the display then shows 0 lives until a new game.
function loselife() {
    EvalSound("Eat2.wav");
    var lives = readfield("lifes");
    if (lives <= 1) {
        eatenit("0");
        if (lives > 0) {
            lives = lives - 1;
        }
        writelifes(lives);
    } else {
        writelifes(lives - 1);
        revive();
    }
}
