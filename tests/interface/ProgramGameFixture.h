#pragma once

// The program started as it starts (the application object's start with "/resolution 800x600", the
// intro skipped with a key) at its start window, and games begun and left from it as a player does:
// "New", a scenario of the list, its options as offered; "Leave Game" from the Game tab. The game's
// event thread runs in fast mode; it steps only while the test pumps the messages.

#include "game/TestFile.h"
#include "game/Win32GameDocument.h"
#include "interface/KVEndGameConfirmationDialog.h"
#include "interface/KVGameWindow.h"
#include "interface/frontend/CGameControl.h"
#include "mapview/GameAnimForce.h"
#include "mapview/Win32GameView.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/game/GNNetwork.h"
#include "platform/testing/InputInjector.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/QueueOnCreation.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/WGDialogInput.h"

#include <gtest/gtest.h>

class ProgramGameFixture : public FrontEndFixture {
protected:
    ProgramGameFixture() {
        TestFile::Instance().SetFastMode(true);
        application.m_lpCmdLine = "/resolution 800x600";
        EXPECT_TRUE(application.InitInstance());
        platform::test::InputInjector::PressKey(VK_SPACE);
        Pump();
        controller = CGameControl::GetInstance();
    }
    ~ProgramGameFixture() override {
        EndProgram();
        TestFile::Instance().SetFastMode(false);
    }

    // The program's end, as after its loop: every window, the controller and the game go.
    void EndProgram() {
        if (controller == nullptr)
            return;
        application.ExitInstance();
        controller = nullptr;
        Pump();
    }
    void Command(UINT id) { controller->SendMessage(WM_COMMAND, id); }

    // "New", the scenario in the row of the list, OK, and OK to its options.
    void StartNewGame(int row = 0) {
        QueueOnCreation onCreation(driver);
        driver.Then([row](HWND window) {
            WGDialog* selection = DialogOf(window);
            if (selection == nullptr) {
                ADD_FAILURE() << "no scenario list but " << ModalDialogDriver::Caption(window);
                SendMessage(window, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            platform::test::InputInjector::Click(
                PointIn(*selection, GNScenarioSelectionDialog::kScenarioListId, 10, 5 + row * 13));
            platform::test::MessagePump::UntilIdle();
            platform::test::InputInjector::Click(PointIn(*selection, IDOK));
        });
        onCreation.Add("New Game Options", [](HWND window) { SendMessage(window, WM_COMMAND, IDOK, 0); });
        Command(CGameControl::kNewGameCommand);
        Pump();
    }

    // The Game tab's "Leave Game", answered "Leave Game".
    void LeaveGame() {
        driver.Then(
            [](HWND dialog) { SendMessage(dialog, WM_COMMAND, KVEndGameConfirmationDialog::kLeaveId, 0); });
        GameCommand(KVGameWindow::kLeaveGameCommand);
        Pump();
    }

    void GameCommand(UINT id) { GameWindow()->SendMessage(WM_COMMAND, id); }
    KVGameWindow* GameWindow() const { return controller->GetGameWindow(); }
    Win32GameView& View() const { return *GameWindow()->GetGameView(); }
    Win32GameDocument* Document() const {
        return controller->GetNetwork() ? controller->GetNetwork()->GetDocument() : nullptr;
    }

    // Where the map point lies on the screen.
    POINT OnScreen(const KSPoint<int32_t>& map) const {
        CPoint point = View().MapToClient(map);
        View().ClientToScreen(&point);
        return POINT{point.x, point.y};
    }
    // The view centred on the force at the nearest zoom; then a click on its icon.
    void ClickOn(const GameAnimForce& force) {
        View().ShowAt(1, force.GetPosition());
        Pump();
        platform::test::InputInjector::Click(OnScreen(force.GetPosition()));
        Pump();
    }

    CGameControl* controller = nullptr;
    ModalDialogDriver driver;
};
