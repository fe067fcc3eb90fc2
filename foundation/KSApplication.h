#pragma once

#include "platform/framework/CWinApp.h"

#include <filesystem>
#include <vector>

class CWnd;

// Something that runs once after every message the application handles, until it says it has
// finished. Its owner keeps it alive while it is in the application's list.
class KSPump {
public:
    virtual ~KSPump() = default;
    virtual void Run() = 0;

    bool m_finished = false;
};

// The foundation's application object: the common start-up steps, the message loop with a hook
// after every message, and idle processing that delivers notifications queued for this thread.
class KSApplication : public CWinApp {
public:
    // A null name is the program file's name.
    explicit KSApplication(LPCTSTR appName = nullptr);
    ~KSApplication() override;

    static KSApplication* Instance();

    // The program's folder becomes the current directory; a screen of fewer than 16 bits per pixel
    // ends the start-up (false) unless the user changes it while told so; then the profile key, the
    // text filter of the database archives and the C random seed.
    BOOL InitInstance() override;
    // The folder the data folders and the programs beside this one are found in: the program file's
    // own unless a test gives another before the start.
    void SetProgramFolder(const std::filesystem::path& folder) { m_programFolder = folder; }
    std::filesystem::path GetProgramFolder() const;
    int Run() override;
    BOOL OnIdle(LONG count) override;

    virtual const char* GetTitle() const = 0;
    // Called after every message the loop handles; runs the pumps.
    virtual void AfterMessage();
    // Runs every pump once and drops the finished ones.
    virtual void RunPumps();

    void AddPump(KSPump* pump);
    void SetMainWindow(CWnd* window);
    CWnd* GetMainWindow() const;

private:
    CWnd* m_mainWindow = nullptr;
    std::vector<KSPump*> m_pumps;
    std::filesystem::path m_programFolder;
};

// The owner for boxes and progress windows: the application's main window, or null when there is no
// application object or it has no main window yet.
CWnd* GetMainWindow();
// Stores the main window in the application object; does nothing without one.
void SetMainWindow(CWnd* window);
