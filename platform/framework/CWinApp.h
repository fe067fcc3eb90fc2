#pragma once

// The framework's application object: one per program, made before start-up (AfxGetApp finds it).
// Run is the message loop with idle processing: OnIdle(count) is called with counts 0, 1, 2, ... while
// no message waits, until it answers FALSE; a message that IsIdleMessage accepts starts idle
// processing afresh at count 0. The profile functions use the settings store (ProfileStore.h) named
// by SetRegistryKey and the application name; before SetRegistryKey they use the maker name
// "Corvane" as a fallback, so that nothing is lost. A null application name gives the program's file
// name.

#include "platform/base/CString.h"
#include "platform/window/User.h"

class CWnd;
class ProfileStore;

// What ParseCommandLine finds: the first argument that is not a flag ("-x" or "/x") is the file name.
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    enum { FileNew, FileOpen, FileNothing = 7 } m_nShellCommand = FileNew;
    CString m_strFileName;
};

class CWinApp {
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL OnIdle(LONG count);
    virtual int ExitInstance();
    virtual BOOL PumpMessage();
    virtual BOOL IsIdleMessage(MSG* message);
    // Offers the message to the PreTranslateMessage of its window and each parent up to the main window,
    // then to the main window's; TRUE when one took it.
    virtual BOOL PreTranslateMessage(MSG* message);

    void SetRegistryKey(LPCTSTR key);
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

    // Splits m_lpCmdLine at blanks (double quotes group) and hands each argument to the info.
    void ParseCommandLine(CCommandLineInfo& info);

    // The wait cursor nests: it shows while more begins than ends were asked for, and the cursor from
    // before the first begin comes back with the last end. Restore shows it again after something
    // else (a box, say) changed the cursor meanwhile.
    void BeginWaitCursor() { DoWaitCursor(1); }
    void EndWaitCursor() { DoWaitCursor(-1); }
    void RestoreWaitCursor() { DoWaitCursor(0); }
    // code: 1 begins, -1 ends, 0 restores.
    virtual void DoWaitCursor(int code);

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};

private:
    ProfileStore& Profile();

    CString m_appName;
    CString m_registryKey;
    POINT m_lastMousePoint{-1, -1};
    int m_waitCursorCount = 0;
    HCURSOR m_cursorBeforeWait = nullptr;
};

CWinApp* AfxGetApp();
