#include "framework/win_app.h"
#include "shell/marrowbay_app.h"

int main(int argc, char** argv) {
    // The one application object, made here so that nothing runs before main: its constructor
    // reads the resource tables, which are then surely there.
    marrowbay::CMarrowbayApp theApp;
    return marrowbay::AfxWinMain(theApp, argc, argv);
}
