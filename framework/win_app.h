// SPDX-License-Identifier: MIT

#pragma once

// The application object and its message loop. One GDK event handler takes every event from the
// queue and offers it to PreTranslateMessage first (the splash screen's filter, then the main
// frame's accelerators); only what nobody consumed goes on to GTK.

#include "framework/app_profile.h"
#include "framework/cmd_target.h"
#include "framework/command_line_info.h"
#include "framework/resource_set.h"
#include "framework/result.h"

#include <filesystem>
#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowbay {

class CDocument;
class CFrameWnd;
class CSingleDocTemplate;

class CWinApp : public CCmdTarget {
  public:
    // The application's name is the resources' string AFX_IDS_APP_TITLE.
    explicit CWinApp(const ResourceSet& resources);
    ~CWinApp() override;

    // Start-up; false ends the program at once.
    virtual bool InitInstance();
    // The message loop: runs until the main window is gone, then ExitInstance.
    virtual int Run();
    // The exit step; returns the program's exit code.
    virtual int ExitInstance();
    // Every event, before GTK dispatches it; true consumes it.
    virtual bool PreTranslateMessage(GdkEvent* event);

    const ResourceSet& Resources() const { return resources_; }
    const std::string& AppName() const { return appName_; }
    CFrameWnd* GetMainWnd() const { return mainWnd_; }
    void SetMainWnd(CFrameWnd* frame) { mainWnd_ = frame; }
    void OnMainWindowDestroyed();
    // false while a modal window runs over the main window, true again when it has gone: the
    // main frame is held meanwhile (CFrameWnd::BeginModalState). Calls pair up.
    void EnableModeless(bool enable);

    // The command line after the program's name, without the options GTK took for itself.
    void SetCommandLine(int argc, char** argv);
    std::span<const char* const> CommandLineArguments() const { return argumentPointers_; }

    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    CSingleDocTemplate* GetFirstDocTemplate() const;
    // Lets every document and frame go (after the loop, or when start-up fails).
    void CloseAllDocuments();

    // What --help says of the program: its own lines, and the settings file once the settings
    // key is set (in the constructor, for --help to name it).
    virtual CommandLineHelp GetCommandLineHelp() const;

    // Per-user settings.
    void SetRegistryKey(std::string_view key) { registryKey_ = key; }
    const std::string& RegistryKey() const { return registryKey_; }
    // The folder that holds the settings key's folder; $XDG_CONFIG_HOME as GLib found it at start
    // unless set before LoadStdProfileSettings.
    void SetProfileFolder(std::filesystem::path folder) { profileFolder_ = std::move(folder); }
    void LoadStdProfileSettings(unsigned maxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(std::string_view path);
    // nullptr until LoadStdProfileSettings.
    AppProfile* GetProfile() { return profile_ ? &*profile_ : nullptr; }

    // The command line.
    void ParseCommandLine(CCommandLineInfo& info);
    bool ProcessShellCommand(CCommandLineInfo& info);

    // The file becomes the document of the (single) template; nullptr when that fails.
    virtual CDocument* OpenDocumentFile(const char* path);

    // Handlers a derived application maps to its command ids.
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();

  private:
    const ResourceSet& resources_;
    std::string appName_;
    CFrameWnd* mainWnd_ = nullptr; // owned by its document template
    std::vector<std::string> arguments_;
    std::vector<const char*> argumentPointers_;
    std::vector<std::unique_ptr<CSingleDocTemplate>> templates_;
    std::string registryKey_;
    std::filesystem::path profileFolder_;
    std::optional<AppProfile> profile_;
};

// The one application object, from its construction to its end; nullptr outside that time.
CWinApp* AfxGetApp();

// Holds the main frame while a modal window runs: from its making to its end.
class ModalScope {
  public:
    ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope();
};

// The application's string table; an empty one before there is an application.
const StringTable& AppStringTable();

// "--help" and "--version" answered on standard output, before any display is needed; the exit
// code when the command line asked for one of them.
std::optional<int> AfxHandleInformationRequests(const CWinApp& app, int argc, char** argv);

// Opens the display and installs the event handler; an error when there is no display.
Result<> AfxWinInit(int argc, char** argv);

// The whole run of the program with its application object: set-up, InitInstance, the message
// loop, the exit step.
int AfxWinMain(CWinApp& app, int argc, char** argv);

} // namespace marrowbay
