// SPDX-License-Identifier: MIT

#include "shell/marrowbay_app.h"

#include "framework/build_config.h"
#include "framework/command_ids.h"
#include "framework/command_line_info.h"
#include "framework/doc_template.h"
#include "host/marrowbay_doc.h"
#include "host/marrowbay_view.h"
#include "host/resource_address.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/about_box.h"
#include "shell/main_frame.h"
#include "shell/splash_window.h"

namespace marrowbay {

CMarrowbayApp::CMarrowbayApp() : CWinApp(ProgramResources()) {
    SetRegistryKey(kSettingsFolderName);
    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
}

bool CMarrowbayApp::InitInstance() {
    // The program file's path is taken now, while it still names this program: the file may be
    // replaced or deleted while the game runs, and every address uses this path.
    OwnProgramFilePath();
    // The command line is read once: its splash switch now, its shell command once the document
    // template is there.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    CSplashWindow::EnableSplashWindow(cmdInfo.m_bShowSplash);

    LoadStdProfileSettings(4);

    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, RUNTIME_CLASS<CMarrowbayDoc>(), RUNTIME_CLASS<CMainFrame>(),
        RUNTIME_CLASS<CMarrowbayView>()));

    if (!ProcessShellCommand(cmdInfo) || GetMainWnd() == nullptr) {
        return false;
    }

    // Whatever show state the program was started with, it ends maximized.
    GetMainWnd()->ShowWindow(ShowCommand::Maximized);
    GetMainWnd()->UpdateWindow();
    return true;
}

CommandLineHelp CMarrowbayApp::GetCommandLineHelp() const {
    CommandLineHelp help = CWinApp::GetCommandLineHelp();
    help.about =
        "Play Marrowbay. With FILE, that file becomes the game's document (nothing is read\n"
        "from it) and the game starts as usual.\n";
    return help;
}

bool CMarrowbayApp::PreTranslateMessage(GdkEvent* event) {
    // The key or click that dismisses the splash screen does nothing else.
    if (CSplashWindow::FilterAppMessage(event)) {
        return true;
    }
    return CWinApp::PreTranslateMessage(event);
}

void CMarrowbayApp::OnAppAbout() {
    CAboutBox aboutBox;
    aboutBox.DoModal();
}

} // namespace marrowbay
