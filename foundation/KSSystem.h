#pragma once

#include "foundation/KSInstallList.h"

#include <filesystem>
#include <string>

// The operating-system services the logic needs: pumping the window messages that wait during long
// work, waking the interface thread (the process's main thread) so that it delivers the notifications
// other threads queued for it, and the program's folder. The implementation made last is the
// process-wide system object; Win32System makes itself that object at static initialisation.
class KSSystem {
public:
    KSSystem();
    virtual ~KSSystem();
    KSSystem(const KSSystem&) = delete;
    KSSystem& operator=(const KSSystem&) = delete;

    virtual void PumpPendingMessages() = 0;

    // Null only while no implementation exists.
    static KSSystem* Instance();

    // May be called from any thread.
    static void WakeInterfaceThread();
    // Called first in every idle call of the interface thread: delivers the queued notifications when
    // a wake asked for it.
    static void OnIdle();

    // The folder of the program file; empty when the system cannot tell it. Data paths are built from
    // it, so that no thread needs to change the current directory to reach them.
    static std::filesystem::path GetProgramFolder();

    // The open dialog of a data folder kind (KSDataFolders.h) without an initial name; true with the
    // chosen full path in result.
    static bool ChooseFile(std::string& result, const std::string& title, int kind);

private:
    KSInstallList<KSSystem>::Entry m_installed;
};

// The platform's implementation.
class Win32System : public KSSystem {
public:
    // Gives up the time slice, then handles the messages that wait, through the application object's
    // PumpMessage when there is one. A quit message is posted again for the loop that owns it.
    void PumpPendingMessages() override;
};

// Lets the interface thread handle the window messages that wait, so that windows paint and stay
// responsive during long work on it.
void PumpPendingMessages();
