#include "framework/win_app.h"

#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/frame_wnd.h"

#include <cstdio>

namespace marrowbay {

namespace {

CWinApp* theApp = nullptr;

void DispatchEvent(GdkEvent* event, gpointer) {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->PreTranslateMessage(event)) {
        return;
    }
    gtk_main_do_event(event);
}

} // namespace

CWinApp* AfxGetApp() {
    return theApp;
}

CWinApp::CWinApp(const ResourceSet& resources)
    : resources_(resources),
      appName_(resources.strings.Find(AFX_IDS_APP_TITLE).value_or(std::string_view())) {
    theApp = this;
    MapCommand(ID_APP_EXIT, [this] { OnAppExit(); });
}

CWinApp::~CWinApp() {
    CloseAllDocuments();
    if (theApp == this) {
        theApp = nullptr;
    }
}

bool CWinApp::InitInstance() {
    return true;
}

int CWinApp::Run() {
    if (mainWnd_ != nullptr) {
        gtk_main();
    }
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    return 0;
}

bool CWinApp::PreTranslateMessage(GdkEvent* event) {
    return mainWnd_ != nullptr && mainWnd_->PreTranslateMessage(event);
}

void CWinApp::OnMainWindowDestroyed() {
    mainWnd_ = nullptr;
    if (gtk_main_level() > 0) {
        gtk_main_quit();
    }
}

void CWinApp::SetCommandLine(int argc, char** argv) {
    arguments_.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    argumentPointers_.clear();
    for (const std::string& argument : arguments_) {
        argumentPointers_.push_back(argument.c_str());
    }
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
    templates_.push_back(std::move(docTemplate));
}

CSingleDocTemplate* CWinApp::GetFirstDocTemplate() const {
    return templates_.empty() ? nullptr : templates_.front().get();
}

void CWinApp::CloseAllDocuments() {
    mainWnd_ = nullptr;
    templates_.clear();
}

void CWinApp::OnFileNew() {
    if (CSingleDocTemplate* docTemplate = GetFirstDocTemplate()) {
        docTemplate->OpenDocumentFile(nullptr);
    }
}

void CWinApp::OnAppExit() {
    if (mainWnd_ != nullptr) {
        mainWnd_->OnClose();
    }
}

bool AfxWinInit(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        return false;
    }
    if (CWinApp* app = AfxGetApp()) {
        app->SetCommandLine(argc, argv);
    }
    gdk_event_handler_set(DispatchEvent, nullptr, nullptr);
    return true;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return 1;
    }
    if (const auto exitCode = AfxHandleInformationRequests(argc, argv)) {
        return *exitCode;
    }
    if (!AfxWinInit(argc, argv)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argc > 0 ? argv[0] : "marrowbay");
        return 1;
    }
    int exitCode = 1;
    if (app->InitInstance()) {
        exitCode = app->Run();
    } else {
        app->ExitInstance();
    }
    app->CloseAllDocuments();
    return exitCode;
}

} // namespace marrowbay
