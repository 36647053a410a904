// The application's command line: reading it into the record, and running its shell command.

#include "framework/command_line_info.h"
#include "framework/file_access.h"
#include "framework/gobject_ptr.h"
#include "framework/message_box.h"
#include "framework/win_app.h"

#include <cstdio>
#include <sys/stat.h>

namespace marrowbay {

namespace {

// What Unregister did, in words: the settings were removed only when a file was deleted.
std::string UnregisterMessage(CSettingsStore::RemoveResult result, int error,
                              const std::filesystem::path& file) {
    const std::string path = DisplayPath(file.string());
    switch (result) {
    case CSettingsStore::RemoveResult::Deleted:
        break;
    case CSettingsStore::RemoveResult::Missing:
        return "There were no saved settings to remove: " + path + " does not exist.";
    case CSettingsStore::RemoveResult::NotAFile: {
        struct stat info {};
        const bool folder = lstat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        return "Nothing was removed: " + path +
               (folder ? " is a folder, not a settings file" : " is not a settings file") +
               ", and was left as it is.";
    }
    case CSettingsStore::RemoveResult::Failed:
        return "The settings file " + path + " could not be deleted: " + g_strerror(error) + ".";
    }
    return "System registry entries have been removed and the INI file (if any) was deleted.";
}

} // namespace

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    ParseCommandLineArguments(info, CommandLineArguments());
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return GetMainWnd() != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::AppUnregister:
        if (!profile_) {
            LoadStdProfileSettings();
        }
        {
            // Nothing is written at exit from here on, whatever was found.
            int error = 0;
            const auto result = profile_->Unregister(&error);
            if (!info.m_bRunEmbedded) {
                AfxMessageBox(UnregisterMessage(result, error, profile_->Store().FilePath()));
            }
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

std::optional<int> AfxHandleInformationRequests(int argc, char** argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    CCommandLineInfo info;
    ParseCommandLineArguments(info, std::span<const char* const>(argv + 1, argv + argc));
    std::string text;
    if (info.m_bShowHelp) {
        GCharPtr name(g_path_get_basename(argv[0] ? argv[0] : "marrowbay"));
        text = CommandLineHelpText(name.get());
    } else if (info.m_bShowVersion) {
        text = CommandLineVersionText(MARROWBAY_VERSION);
    } else {
        return std::nullopt;
    }
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

} // namespace marrowbay
