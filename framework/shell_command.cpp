// The application's command line: reading it into the record, and running its shell command.

#include "framework/command_line_info.h"
#include "framework/win_app.h"

namespace marrowbay {

void CWinApp::ParseCommandLine(CCommandLineInfo&) {
    // The arguments are not read yet: every start keeps the record's defaults, a new document
    // with the splash screen.
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return GetMainWnd() != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    default:
        return false;
    }
}

} // namespace marrowbay
