/*
 * Starts the application, runs its message loop and keeps the list of pumps. After each dispatched
 * message the loop calls AfterMessage, which runs the pumps; when the queue is empty it gives time
 * to OnIdle. The free functions at the end reach the main window through the one registered
 * application object.
 */
#include "foundation/KSApplication.h"

#include "foundation/ColorDepthCheck.h"
#include "foundation/InstallSettings.h"
#include "foundation/KSSystem.h"
#include "foundation/KSTextFilter.h"
#include "persistence/CKepTextFilter.h"
#include "platform/base/FileSystem.h"

#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

KSApplication* g_application = nullptr;

constexpr const char* kMaker = "Quillon Works";

// The data folders are relative to the program's folder.
void MakeProgramFolderCurrent(const std::filesystem::path& folder) {
    if (!folder.empty())
        SetCurrentDirectory(folder.c_str());
}

void InstallTextFilter(const std::filesystem::path& programFolder) {
    const TextFilterLetters letters = ReadTextFilterLetters(programFolder / kInstallSettingsFile);
    KSTextFilter& filter = KSTextFilter::Instance();
    // The letters are set before the filter is installed, so no archive can meet it without them.
    filter.SetLetters(letters.first, letters.second);
    SetTextFilter(&filter);
}

} // namespace

KSApplication::KSApplication(LPCTSTR appName) : CWinApp(appName) {
    g_application = this;
}

KSApplication::~KSApplication() {
    // A later application object may have taken the place, and must keep it when this one goes.
    if (g_application == this)
        g_application = nullptr;
}

KSApplication* KSApplication::Instance() {
    return g_application;
}

// The framework's three-dimensional dialog controls need no enabling here: the platform's controls
// always look that way.
BOOL KSApplication::InitInstance() {
    const std::filesystem::path programFolder = GetProgramFolder();
    MakeProgramFolderCurrent(programFolder);
    // A refusal ends the start-up here, before the registry key, the text filter and the random
    // seed are set.
    if (!CheckColorDepth(GetTitle()))
        return FALSE;
    SetRegistryKey(kMaker);
    InstallTextFilter(programFolder);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return TRUE;
}

std::filesystem::path KSApplication::GetProgramFolder() const {
    return m_programFolder.empty() ? KSSystem::GetProgramFolder() : m_programFolder;
}

// The framework's loop with the per-message hook after every message.
int KSApplication::Run() {
    bool idle = true;
    LONG idleCount = 0;
    MSG waiting;
    for (;;) {
        // Peeking leaves the message in the queue for PumpMessage. Once OnIdle reports no more
        // work, the loop moves on and PumpMessage waits for the next message.
        while (idle && !PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++))
                idle = false;
        do {
            // PumpMessage returns false on the quit message, so the pumps do not run after it.
            if (!PumpMessage())
                return ExitInstance();
            AfterMessage();
            // Other messages leave the idle state as it is, so they do not start another round of
            // idle work.
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL KSApplication::OnIdle(LONG count) {
    KSSystem::OnIdle();
    return CWinApp::OnIdle(count);
}

void KSApplication::AfterMessage() {
    RunPumps();
}

// A finished pump leaves the list (its owner deletes it); the pump that moves up into its place is
// looked at next.
void KSApplication::RunPumps() {
    // The size is read again on each turn, so a pump added by another pump's Run gets its first
    // run in the same pass.
    for (std::size_t index = 0; index < m_pumps.size();) {
        KSPump* pump = m_pumps[index];
        if (pump->m_finished) {
            m_pumps.erase(m_pumps.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            // A pump that finishes in this call stays listed until the next pass reads its flag,
            // so its owner must not delete it before then.
            pump->Run();
            ++index;
        }
    }
}

void KSApplication::AddPump(KSPump* pump) {
    m_pumps.push_back(pump);
}

void KSApplication::SetMainWindow(CWnd* window) {
    m_mainWindow = window;
}

CWnd* KSApplication::GetMainWindow() const {
    return m_mainWindow;
}

CWnd* GetMainWindow() {
    return g_application ? g_application->GetMainWindow() : nullptr;
}

void SetMainWindow(CWnd* window) {
    if (g_application)
        g_application->SetMainWindow(window);
}
