// SPDX-License-Identifier: MIT

#include "framework/win_app.h"

#include "framework/build_config.h"
#include "framework/command_ids.h"
#include "framework/command_line_info.h"
#include "framework/doc_template.h"
#include "framework/file_access.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/glib_callbacks.h"
#include "framework/gobject_ptr.h"
#include "framework/message_box.h"
#include "framework/settings_store.h"
#include "framework/trace.h"
#include "framework/window_system.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <glib-unix.h>
#include <sys/stat.h>

namespace marrowbay {

namespace {

// The application object while it lives; it registers itself when it is constructed in main.
CWinApp* currentApp = nullptr;

// The session ending (SIGTERM, then SIGHUP) and Ctrl+C in a terminal (SIGINT) close the program as
// File > Exit does, so that its settings are written.
constexpr std::array kCloseSignals{SIGTERM, SIGHUP, SIGINT};

gboolean OnCloseSignal(gpointer) {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->GetMainWnd() != nullptr) {
        app->GetMainWnd()->CloseOverModalWindows();
    } else if (gtk_main_level() > 0) {
        gtk_main_quit();
    }
    return G_SOURCE_CONTINUE;
}

// Installed by AfxWinInit as GDK's event handler. An event that PreTranslateMessage consumes never
// reaches a widget; with no application object, every event goes straight to GTK.
void DispatchEvent(GdkEvent* event, gpointer) {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->PreTranslateMessage(event)) {
        return;
    }
    gtk_main_do_event(event);
}

// What Unregister did, in words: the settings were removed only when a file was deleted.
std::string UnregisterMessage(const Result<CSettingsStore::RemoveResult>& result,
                              const std::filesystem::path& file) {
    const std::string path = DisplayPath(file.string());
    if (!result) {
        return "The settings file " + path + " could not be deleted: " + result.GetError().what +
               ".";
    }
    switch (*result) {
    case CSettingsStore::RemoveResult::Deleted:
        break;
    case CSettingsStore::RemoveResult::Missing:
        return "There were no saved settings to remove: " + path + " does not exist.";
    case CSettingsStore::RemoveResult::NotAFile: {
        struct stat info {};
        // lstat does not follow links, so a symbolic link to a folder is reported as "not a
        // settings file" and not as a folder.
        const bool folder = lstat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        return "Nothing was removed: " + path +
               (folder ? " is a folder, not a settings file" : " is not a settings file") +
               ", and was left as it is.";
    }
    }
    return "System registry entries have been removed and the INI file (if any) was deleted.";
}

} // namespace

CWinApp* AfxGetApp() {
    return currentApp;
}

ModalScope::ModalScope() {
    if (currentApp != nullptr) {
        currentApp->EnableModeless(false);
    }
}

ModalScope::~ModalScope() {
    if (currentApp != nullptr) {
        currentApp->EnableModeless(true);
    }
}

const StringTable& AppStringTable() {
    // Static because the function returns a reference, which must stay valid after the call.
    static constexpr StringTable kNone{{}};
    return currentApp != nullptr ? currentApp->Resources().strings : kNone;
}

// resources_ is a reference, so the resource set must outlive the application. The name is copied
// from the title string and is empty when the table has none.
CWinApp::CWinApp(const ResourceSet& resources)
    : resources_(resources),
      appName_(resources.strings.Find(AFX_IDS_APP_TITLE).value_or(std::string_view())) {
    currentApp = this;
    MapCommand(ID_APP_EXIT, [this] { OnAppExit(); });
}

CWinApp::~CWinApp() {
    // Done while currentApp is still set, so that code run by the closing documents and frames can
    // reach the application through AfxGetApp.
    CloseAllDocuments();
    if (currentApp == this) {
        currentApp = nullptr;
    }
}

bool CWinApp::InitInstance() {
    return true;
}

int CWinApp::Run() {
    if (mainWnd_ != nullptr) {
        std::array<MainLoopSource, kCloseSignals.size()> sources;
        for (std::size_t i = 0; i < kCloseSignals.size(); ++i) {
            sources[i] =
                MainLoopSource(g_unix_signal_add(kCloseSignals[i], OnCloseSignal, nullptr));
        }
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
    // The window can also go while no loop is running, for instance during start-up, and
    // gtk_main_quit is only valid inside one.
    if (gtk_main_level() > 0) {
        gtk_main_quit();
    }
}

void CWinApp::EnableModeless(bool enable) {
    if (mainWnd_ == nullptr) {
        return;
    }
    if (enable) {
        mainWnd_->EndModalState();
    } else {
        mainWnd_->BeginModalState();
    }
}

void CWinApp::SetCommandLine(int argc, char** argv) {
    // Skips the program's name: argc 3 copies argv[1] and argv[2], and argc 0 gives an empty range
    // instead of starting past the end.
    arguments_.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    argumentPointers_.clear();
    // The pointers refer to the strings in arguments_, so they are collected only once that vector
    // is complete. Another SetCommandLine invalidates any span handed out earlier.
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
    // Cleared first, since destroying the templates destroys the frame it points to. A second
    // call, as from the destructor after AfxWinMain, finds nothing left to do.
    mainWnd_ = nullptr;
    templates_.clear();
}

void CWinApp::OnFileNew() {
    if (CSingleDocTemplate* docTemplate = GetFirstDocTemplate()) {
        docTemplate->OpenDocumentFile(nullptr);
    }
}

void CWinApp::OnFileOpen() {
    const auto chosen = RunFileDialog(false, {});
    if (chosen) {
        OpenDocumentFile(chosen->c_str());
    }
}

// A null path asks the template for a new document. Otherwise the path is prepared before it is
// compared, so the comparison and the opening use the same form of it.
CDocument* CWinApp::OpenDocumentFile(const char* path) {
    CSingleDocTemplate* docTemplate = GetFirstDocTemplate();
    if (docTemplate == nullptr) {
        return nullptr;
    }
    if (path == nullptr) {
        return docTemplate->OpenDocumentFile(nullptr);
    }
    const std::string full = PrepareOpenPath(path);
    // The document's own file again: its window comes forward, the page goes on.
    CDocument* current = docTemplate->GetDocument();
    // A document without a path, such as a new one, never counts as the same file.
    if (current != nullptr && !current->GetPathName().empty() &&
        SamePathIgnoringCase(current->GetPathName(), full)) {
        if (CFrameWnd* frame = docTemplate->GetFrame()) {
            frame->ActivateFrame();
        }
        return current;
    }
    return docTemplate->OpenDocumentFile(full.c_str());
}

void CWinApp::OnAppExit() {
    if (mainWnd_ != nullptr) {
        mainWnd_->OnClose();
    }
}

void CWinApp::LoadStdProfileSettings(unsigned maxMRU) {
    std::filesystem::path folder = profileFolder_;
    if (folder.empty()) {
        folder = CSettingsStore::DefaultConfigFolder();
    }
    // The key, the folder and the name are read here, so SetRegistryKey and SetProfileFolder must
    // come before this call. Calling it again replaces the profile already loaded.
    profile_.emplace(std::move(folder), registryKey_, appName_);
    profile_->LoadStdProfileSettings(static_cast<int>(maxMRU));
    if (const auto& problem = profile_->Store().LoadProblem()) {
        // Nothing is lost yet: the file is kept aside at exit, never overwritten.
        DebugLine("Settings not read from " + DisplayPath(profile_->Store().FilePath().string()) +
                  ": " + problem->what);
    }
}

void CWinApp::SaveStdProfileSettings() {
    // A run that never loaded its settings has none to save, so ExitInstance can call this in
    // every case.
    if (!profile_) {
        return;
    }
    const auto saved = profile_->SaveStdProfileSettings();
    if (saved) {
        return;
    }
    // The game itself goes on without its settings; what goes is this run's recent-file list.
    // Said on standard error, where a player who started the game from a terminal sees it.
    const std::string path = DisplayPath(profile_->Store().FilePath().string());
    const std::string& why = saved.GetError().what;
    DebugLine("Failed to save settings to " + path + ": " + why);
    std::fprintf(
        stderr,
        "%s could not save its settings to %s: %s; the recent-file list of this run is lost\n",
        appName_.c_str(), path.c_str(), why.c_str());
}

void CWinApp::AddToRecentFileList(std::string_view path) {
    if (profile_) {
        profile_->AddToRecentFileList(path);
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    ParseCommandLineArguments(info, CommandLineArguments());
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // OnFileNew returns nothing, so success is judged by whether there is a main window.
        return GetMainWnd() != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::AppUnregister:
        // Unregister works on a loaded profile, so one is made when start-up has not come that
        // far.
        if (!profile_) {
            LoadStdProfileSettings();
        }
        {
            // Nothing is written at exit from here on, whatever was found.
            const auto result = profile_->Unregister();
            if (!info.m_bRunEmbedded) {
                AfxMessageBox(UnregisterMessage(result, profile_->Store().FilePath()));
            }
            // False even when the removal succeeded: no document was opened, so there is nothing
            // to go on with.
            return false;
        }
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FileDDE:
        // Nothing here can print, and no shell ever sends this program a request to wait for:
        // the request ends the program at once instead of leaving it running unseen.
        return false;
    }
    return false;
}

CommandLineHelp CWinApp::GetCommandLineHelp() const {
    CommandLineHelp help;
    if (!registryKey_.empty()) {
        help.settingsFile = SettingsFilePath("$XDG_CONFIG_HOME", registryKey_, appName_).string();
    }
    return help;
}

std::optional<int> AfxHandleInformationRequests(const CWinApp& app, int argc, char** argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    CCommandLineInfo info;
    ParseCommandLineArguments(info, std::span<const char* const>(argv + 1, argv + argc));
    std::string text;
    // Help wins when both options are given.
    if (info.m_bShowHelp) {
        GCharPtr name(g_path_get_basename(argv[0] ? argv[0] : "marrowbay"));
        text = CommandLineHelpText(name.get(), app.GetCommandLineHelp());
    } else if (info.m_bShowVersion) {
        text = CommandLineVersionText(app.AppName(), kProgramVersion);
    } else {
        return std::nullopt;
    }
    // Output is buffered, so a write error such as a full disk may show only at the flush; either
    // failure makes the exit code 1.
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

Result<> AfxWinInit(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        return Error{"cannot open the display"};
    }
    if (CWinApp* app = AfxGetApp()) {
        app->SetCommandLine(argc, argv);
    }
    gdk_event_handler_set(DispatchEvent, nullptr, nullptr);
    NameTopLevelWindows(kApplicationId.data());
    return {};
}

int AfxWinMain(CWinApp& app, int argc, char** argv) {
    if (const auto exitCode = AfxHandleInformationRequests(app, argc, argv)) {
        return *exitCode;
    }
    if (const auto display = AfxWinInit(argc, argv); !display) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "marrowbay",
                     display.GetError().what.c_str());
        return 1;
    }
    int exitCode = 1;
    if (app.InitInstance()) {
        exitCode = app.Run();
    } else {
        app.ExitInstance();
    }
    app.CloseAllDocuments();
    return exitCode;
}

} // namespace marrowbay
