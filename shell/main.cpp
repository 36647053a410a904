#include "framework/win_app.h"
#include "shell/marrowbay_app.h"

// The one application object, constructed before start-up.
marrowbay::CMarrowbayApp theApp;

int main(int argc, char** argv) {
    return marrowbay::AfxWinMain(argc, argv);
}
