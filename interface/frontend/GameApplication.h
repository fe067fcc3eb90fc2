#pragma once

// The game program's application object: the start-up sequence (sound service, single-instance
// mutex, folders and profile, sockets, saved window layout, display modes and sound, window classes,
// command line, map tools' factory, game controller, keyboard hook), the game's own work after every message,
// and at the end the release of what it set up and the survey program, until the survey has been sent once.

#include "interface/frontend/GameCommandLineOptionProcessor.h"
#include "interface/frontend/Win32ToolApplication.h"

#include <memory>
#include <string>

class CGameControl;
class GameAnimSequenceFactory;
class ToolFactory;
class WindowFactory;

class GameApplication : public Win32ToolApplication {
public:
    static constexpr const char* kMutexName = "_oneapp_CorvaneRidge";
    static constexpr const char* kLayoutFile = "CR.wnd";
    static constexpr UINT kSocketsFailedString = 100;
    static constexpr const char* kSurveyProgram = "feedback";

    GameApplication();
    ~GameApplication() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    const char* GetTitle() const override { return "Corvane Ridge"; }
    // Selection changes, the pumps, then the network events queued for this thread.
    void AfterMessage() override;

    // Registers the program's own dialogs, pictures and strings.
    static void RegisterResources();
    // Applies the parameters in pairs; false, with the reason in message, at the first bad one.
    static bool InterpretParameters(const std::vector<std::string>& parameters, std::string& message);
    // The survey program beside this one, started with no arguments and waited for while the survey
    // has not been sent ("Feedback"/"Sent" 0).
    void RunSurveyUnlessSent();

    HANDLE GetMutex() const { return m_mutex; }
    bool HasKeyboardHook() const;
    // The map tools' factory, made at start; null before.
    ToolFactory* GetToolFactory() const { return m_toolFactory.get(); }

private:
    bool StartSocketsAndDisplay();

    HANDLE m_mutex = nullptr;
    std::unique_ptr<ToolFactory> m_toolFactory;
    // Made at start, before any window can ask for one, and kept to the end of the program.
    std::unique_ptr<WindowFactory> m_windowFactory;
    // The same for the battle effects' pictures: without it no explosion has a frame to show.
    std::unique_ptr<GameAnimSequenceFactory> m_sequenceFactory;
};

// The event id the profile of the game event thread names; -1 for none.
int& ProfileEventId();
