/*
 * Runs the program's message loop with its idle work, and holds the application-wide state around
 * it: the current application, the wait cursor count, the command line and the way to the settings
 * store. Run calls OnIdle while the queue is empty, then lets PumpMessage fetch each message into
 * m_msgCur, offer it to PreTranslateMessage and, if nobody took it, dispatch it. IsIdleMessage and
 * ExitInstance read that same m_msgCur afterwards. The profile functions go through Profile, which
 * opens a store on demand when SetRegistryKey has not done so.
 */
#include "platform/framework/CWinApp.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "platform/settings/ProfileStore.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

// The object constructed last; AfxGetApp answers null before the first one and after that object
// is gone.
CWinApp* application = nullptr;

constexpr const char* kFallbackMaker = "Corvane";

// Only the space character outside quotes separates, and the quotes themselves are dropped: a "b
// c" d"e f" gives a, b c and de f. A quote left open runs to the end of the line.
std::vector<std::string> SplitArguments(const std::string& line) {
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    bool inArgument = false;
    for (char character : line) {
        if (character == '"') {
            quoted = !quoted;
            // A quote alone starts an argument, so "" yields an empty one, while a run of spaces
            // yields none.
            inArgument = true;
        } else if (character == ' ' && !quoted) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += character;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

} // namespace

// The first non-empty name wins; later names change nothing. Flags are ignored here and left to an
// override.
void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
    if (!flag && m_strFileName.IsEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

CWinApp::CWinApp(LPCTSTR appName) : m_appName(appName ? appName : program_invocation_short_name) {
    // Points into m_appName, so it stays good only while that string is unchanged.
    m_pszAppName = m_appName;
    application = this;
}

CWinApp::~CWinApp() {
    // An object that a later one has replaced must not clear the later one's registration.
    if (application == this)
        application = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

// The temporary wrappers FromHandle made since the last idle time go.
BOOL CWinApp::OnIdle(LONG count) {
    // Count 0 comes once per idle period, when no message is being dispatched by Run, so a pointer
    // from FromHandle must not be kept beyond the message it was fetched in.
    if (count == 0) {
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
    }
    return FALSE;
}

int CWinApp::ExitInstance() {
    // The last message fetched is then WM_QUIT, whose wParam carries the code given to
    // PostQuitMessage.
    return static_cast<int>(m_msgCur.wParam);
}

// As the framework routes it: each window from the message's own up its parents (and owners) to the
// main window, so that a modeless dialog gets its dialog keys; then the main window when the message
// is for a window that neither lies in it nor is owned by it.
BOOL CWinApp::PreTranslateMessage(MSG* message) {
    const HWND mainWindow = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (AfxWalkPreTranslateTree(mainWindow, message))
        return TRUE;
    // When the root owner is the main window, the walk has already reached it, and asking again
    // would offer the message twice.
    return mainWindow && GetAncestor(message->hwnd, GA_ROOTOWNER) != mainWindow
               ? m_pMainWnd->PreTranslateMessage(message)
               : FALSE;
}

BOOL CWinApp::PumpMessage() {
    if (!GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        // Must precede the dispatch: it posts the WM_CHAR for a key press. A message taken by
        // PreTranslateMessage gets neither step.
        TranslateMessage(&m_msgCur);
        DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

// Mouse moves that do not move, and the paint and timer messages the idle work itself causes, do not
// restart idle processing.
BOOL CWinApp::IsIdleMessage(MSG* message) {
    if (message->message == WM_MOUSEMOVE || message->message == WM_NCMOUSEMOVE) {
        // With the start value (-1, -1), a first move to (10, 10) counts as a move; a second at
        // (10, 10) does not.
        const bool same = message->pt.x == m_lastMousePoint.x && message->pt.y == m_lastMousePoint.y;
        m_lastMousePoint = message->pt;
        return same ? FALSE : TRUE;
    }
    return message->message != WM_PAINT && message->message != WM_TIMER ? TRUE : FALSE;
}

int CWinApp::Run() {
    bool idle = true;
    LONG idleCount = 0;
    MSG peeked{};
    for (;;) {
        // PM_NOREMOVE leaves the message in the queue for PumpMessage. Once OnIdle answers FALSE,
        // the loop falls through and GetMessage blocks until something arrives.
        while (idle && !PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++))
                idle = false;
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// An end without a begin, and a restore while no wait cursor shows, change nothing.
void CWinApp::DoWaitCursor(int code) {
    // Begin, begin, end, end takes the count through 1, 2, 1, 0: the first saves the old cursor,
    // the last puts it back.
    const int previousCount = m_waitCursorCount;
    m_waitCursorCount = std::max(0, m_waitCursorCount + code);
    if (m_waitCursorCount > 0) {
        const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        // Later calls would get the wait cursor itself back as the previous one.
        if (previousCount == 0)
            m_cursorBeforeWait = previous;
    } else if (previousCount > 0) {
        SetCursor(m_cursorBeforeWait);
    }
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
    // A null key becomes an empty string, so m_pszRegistryKey is non-null from here on and the
    // fallback in Profile no longer applies.
    m_registryKey = key ? key : "";
    m_pszRegistryKey = m_registryKey;
    ProfileStore::Open(m_pszRegistryKey, m_pszAppName);
}

ProfileStore& CWinApp::Profile() {
    // A store already open is used whatever the two names say now.
    if (ProfileStore* current = ProfileStore::Current())
        return *current;
    return ProfileStore::Open(m_pszRegistryKey ? m_pszRegistryKey : kFallbackMaker, m_pszAppName);
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
    return Profile().GetProfileInt(section, entry, defaultValue);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
    return Profile().GetProfileString(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
    return Profile().WriteProfileInt(section, entry, value);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
    return Profile().WriteProfileString(section, entry, value);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    const std::vector<std::string> arguments = SplitArguments(m_lpCmdLine ? m_lpCmdLine : "");
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // "-x" arrives as "x" with flag TRUE, and a lone "-" as an empty flag. The text passed
        // lives only for the call.
        const bool flag = !argument.empty() && (argument[0] == '-' || argument[0] == '/');
        const std::string param = flag ? argument.substr(1) : argument;
        info.ParseParam(param.c_str(), flag ? TRUE : FALSE, index + 1 == arguments.size() ? TRUE : FALSE);
    }
}

CWinApp* AfxGetApp() {
    return application;
}
