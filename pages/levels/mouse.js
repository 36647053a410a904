// SPDX-License-Identifier: MIT
// The right button shows who made the game, and no context menu follows it.
// In this engine the right button reports 2, also when the left one is held with it.
var creditshown = false;

function click(e) {
    e = e || window.event;
    creditshown = false;
    if (e.button == 2) {
        alert("Marrowbay Game \n\n By www.marrowbay.example");
        window.focus();
        creditshown = true;
        return false;
    }
}

// The engine asks for its context menu after the press has been handled; the credit replaces it.
function nomenu() {
    if (creditshown) {
        creditshown = false;
        return false;
    }
}

document.onmousedown = click;
document.oncontextmenu = nomenu;
