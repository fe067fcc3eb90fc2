/*
 * Takes the game program from start to exit and holds what must live as long as it does.
 * InitInstance makes the factories first, then the framework, sockets and display, and only then
 * reads the command line and builds the controller; the first step that fails ends the start with
 * FALSE. While the game runs, the keyboard hook watches this thread's keys and AfterMessage does
 * the work between messages. ExitInstance takes the hook, the controller and the pictures down
 * before the framework ends. The hook handle, the window layout and the working window are kept
 * outside the object, shared through this code.
 */
#include "interface/frontend/GameApplication.h"

#include "datawindows/DataWindowArt.h"
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/PercentageLevelCtrl.h"
#include "datawindows/Win32EndGameDialog.h"
#include "foundation/KSAnimation.h"
#include "game/GameStepper.h"
#include "game/ProgramVersionResource.h"
#include "game/TestFile.h"
#include "interface/KVGameWindow.h"
#include "interface/ToolSelections.h"
#include "interface/Win32ToolFactory.h"
#include "interface/frontend/CGameControl.h"
#include "interface/frontend/GameStartupOptionsDialog.h"
#include "interface/frontend/IntroWindow.h"
#include "interface/frontend/KVAboutBox.h"
#include "interface/frontend/KVWorkingWindow.h"
#include "mapview/CreateAnimationFactory.h"
#include "mapview/Win32WindowFactory.h"
#include "mapview/icons/GameArtFiles.h"
#include "mapview/media/DirectDraw.h"
#include "mapview/media/GameAnimSequenceRepository.h"
#include "mapview/media/Win32GameAnimSequenceFactory.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/MultiplayerGameSetupDialog.h"
#include "network/dialogs/PlayerConfigDialog.h"
#include "network/dialogs/SinglePlayerSetupDialog.h"
#include "network/events/NetEvent.h"
#include "platform/base/NamedMutex.h"
#include "platform/base/Shell.h"
#include "platform/base/ThreadId.h"
#include "platform/framework/CSocket.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "wgui/layout/WGSavedWindowParamSet.h"
#include "wgui/replacement/WGControlReplacement.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Null while no hook is installed, which HasKeyboardHook and ExitInstance rely on. It stands
// outside the class because Windows calls the hook procedure without any pointer to the
// application.
HHOOK g_keyboardHook = nullptr;

// StartSocketsAndDisplay hands out the address of this object, and the static storage keeps that
// address valid until the program ends.
WGSavedWindowParamSet& SavedWindowLayout() {
    static WGSavedWindowParamSet layout;
    return layout;
}

KVWorkingWindow& GameWorkingWindow() {
    static KVWorkingWindow window;
    return window;
}

// Bit 29 of a keyboard message's data is its context code, set while Alt is down.
constexpr LPARAM kAltHeld = LPARAM(1) << 29;

// Alt+Tab and Alt+Escape minimise the game (and with it give the desktop its mode back); the keys
// go on to the system all the same.
LRESULT GameKeyboardHook(int code, WPARAM key, LPARAM data) {
    // A code other than HC_ACTION goes straight to the next hook. The controller may be missing or
    // have no window yet, so both are checked before it is minimised.
    if (code == HC_ACTION && (data & kAltHeld) && (key == VK_TAB || key == VK_ESCAPE))
        if (CGameControl* controller = CGameControl::GetInstance(); controller && controller->GetSafeHwnd())
            controller->ShowWindow(SW_MINIMIZE);
    return CallNextHookEx(g_keyboardHook, code, key, data);
}

// The buffer starts zeroed, so a string that cannot be loaded gives an empty text; one longer than
// 255 characters is cut.
std::string ResourceString(UINT id) {
    char text[256] = {};
    LoadString(platform::ProgramModule(), id, text, sizeof text);
    return text;
}

} // namespace

int& ProfileEventId() {
    static int id = -1;
    return id;
}

GameApplication::GameApplication() : Win32ToolApplication("Corvane Ridge") {}

GameApplication::~GameApplication() = default;

// Has to run before anything is looked up by these ids, such as the sockets message that
// InitInstance may have to show. Being static, it needs no application object.
void GameApplication::RegisterResources() {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    table.AddString(platform::ProgramModule(), kSocketsFailedString,
                    "Windows sockets initialization failed.");
    table.AddBitmap(platform::ProgramModule(), 143, "Resources/143.bmp");
    table.AddIcon(platform::ProgramModule(), CGameControl::kIconId, {.path = "Resources/101.bmp"});
    table.AddIcon(platform::ProgramModule(), 128, {.path = "Resources/128.bmp"});
    GameArtFiles::RegisterResources();
    DataWindowArt::RegisterResources();
    DataWindowTemplates::Register();
    Win32EndGameDialog::RegisterResources();
    RegisterProgramVersionResource();
    GameStartupOptionsDialog::RegisterTemplate();
    KVWorkingWindowDialog::RegisterTemplate();
    KVAboutBox::RegisterTemplate();
    IntroWindow::RegisterResources();
    KVGameWindow::RegisterResources();
    GNScenarioSelectionDialog::RegisterTemplate();
    SinglePlayerSetupDialog::RegisterTemplate();
    MultiplayerHostConfigDialog::RegisterTemplate();
    MultiplayerSlaveConfigDialog::RegisterTemplate();
    MultiplayerGameSetupDialog::RegisterTemplate();
}

// Even positions hold names and odd ones their values. Pairs before a bad one have already been
// applied when it returns false.
bool GameApplication::InterpretParameters(const std::vector<std::string>& parameters, std::string& message) {
    for (std::size_t index = 0; index < parameters.size(); index += 2) {
        const std::string& name = parameters[index];
        // Catches an unknown name as well as a known one with no value after it: with
        // "/resolution", "800x600", "/profileeventid" the loop reaches index 2, finds no entry 3
        // and reports "/profileeventid".
        if (index + 1 >= parameters.size() || (name != "/resolution" && name != "/profileeventid")) {
            message = "bad command line parameter: " + name;
            return false;
        }
        const std::string& value = parameters[index + 1];
        if (name == "/resolution" && !ParseResolutionName(value, message))
            return false;
        if (name == "/profileeventid") {
            ProfileEventId() = std::atoi(value.c_str());
            GameStepper::SetProfileEventId(ProfileEventId());
        }
    }
    return true;
}

BOOL GameApplication::InitInstance() {
    CreateAnimationFactory();
    // A factory that is already set is kept; the default one is made only for a null pointer.
    if (!m_windowFactory)
        m_windowFactory = std::make_unique<Win32WindowFactory>();
    if (!m_sequenceFactory)
        m_sequenceFactory = std::make_unique<Win32GameAnimSequenceFactory>();
    // A second copy of the program is not refused; the mutex only marks that one runs.
    m_mutex = CreateMutex(nullptr, TRUE, kMutexName);
    if (!KSApplication::InitInstance())
        return FALSE;
    SetWorkingWindow(&GameWorkingWindow());
    if (!StartSocketsAndDisplay())
        return FALSE;
    RegisterPercentageLevelCtrlClass();
    // ParseCommandLine merely collects the parameters through ParseParam; their meaning is checked
    // afterwards in InterpretParameters, so an error ends the start before a controller exists.
    GameCommandLineOptionProcessor options;
    ParseCommandLine(options);
    std::string error;
    if (!InterpretParameters(options.GetParameters(), error)) {
        options.ShowErrorOnce(error);
        return FALSE;
    }
    TestFile::Instance();
    TestFile::InstallThreadExceptionHook();
    // Every tool switch asks the factory: without one no map tool, and so no click or key on the
    // map, would do anything.
    m_toolFactory = std::make_unique<Win32ToolFactory>();
    // Not held by a smart pointer: ExitInstance deletes what CGameControl::GetInstance() returns.
    auto* controller = new CGameControl;
    m_pMainWnd = controller;
    if (!controller->Create())
        return FALSE;
    // A null module with this thread's id limits the hook to this thread's keys and lets the
    // procedure live in the program itself.
    g_keyboardHook = SetWindowsHookEx(WH_KEYBOARD, &GameKeyboardHook, nullptr, GetCurrentThreadId());
    controller->ShowIntro();
    return TRUE;
}

bool GameApplication::StartSocketsAndDisplay() {
    if (!AfxSocketInit()) {
        ::MessageBox(nullptr, ResourceString(kSocketsFailedString).c_str(), GetTitle(), MB_OK);
        return false;
    }
    // A saved layout is optional: when the file does not load, nothing is registered and the start
    // goes on. Sockets and DirectDraw, by contrast, are required.
    if (SavedWindowLayout().Load(kLayoutFile))
        WGControlReplacement::RegisterSavedWindowParams(&SavedWindowLayout());
    DirectDraw& directDraw = GetDirectDraw();
    if (!directDraw.Create()) {
        char text[512];
        // An error text too long for the buffer is cut, still with its closing null.
        std::snprintf(text, sizeof text, "Could not initialise DirectDraw: %s\n",
                      directDraw.ErrorText().c_str());
        ::MessageBox(nullptr, text, GetTitle(), MB_OK);
        return false;
    }
    return true;
}

bool GameApplication::HasKeyboardHook() const {
    return g_keyboardHook != nullptr;
}

// Queued calls come last, so that those the pumps queue are run in the same pass and need not wait
// for another message.
void GameApplication::AfterMessage() {
    ToolSelections::NotifyChanged();
    RunPumps();
    RunMainThreadCalls();
}

// The hook goes first, because its procedure reaches for the controller that is deleted next.
int GameApplication::ExitInstance() {
    if (g_keyboardHook) {
        UnhookWindowsHookEx(g_keyboardHook);
        g_keyboardHook = nullptr;
    }
    CGameControl* controller = CGameControl::GetInstance();
    // Cleared before the delete, so that KSApplication::ExitInstance does not find a pointer to a
    // destroyed window. When there is no controller, the delete does nothing.
    if (m_pMainWnd == controller)
        m_pMainWnd = nullptr;
    delete controller;
    m_toolFactory.reset();
    // The effects' pictures hold drawing surfaces, which must go before the window system does.
    GameAnimSequenceRepository::Instance().Clear();
    GetAnimation().ReleaseAllSounds();
    // Calls still queued get their last chance here, before the framework closes down.
    RunMainThreadCalls();
    // The code is taken before the survey runs, so the survey's outcome cannot change it.
    const int exitCode = KSApplication::ExitInstance();
    RunSurveyUnlessSent();
    return exitCode;
}

// The survey program is started by its path beside this one, never looked up along PATH; one that
// cannot be started is passed over in silence.
void GameApplication::RunSurveyUnlessSent() {
    // The default 0 makes a profile without this entry count as not yet sent.
    if (GetProfileInt("Feedback", "Sent", 0) != 0)
        return;
    platform::RunProgramAndWait((std::filesystem::absolute(GetProgramFolder()) / kSurveyProgram).string(),
                                {});
}
