#pragma once

// The program at its start window, and games begun and left from it as a player does: "New", a
// scenario of the list, its options as offered; "Leave Game" from the Game tab. The map tools come
// from the program's tool factory. The game's event
// thread runs in fast mode; it steps only while the test pumps the messages.

#include "game/TestFile.h"
#include "game/Win32GameDocument.h"
#include "interface/KVEndGameConfirmationDialog.h"
#include "interface/KVGameWindow.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/GameAnimForce.h"
#include "mapview/Win32GameView.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/game/GNNetwork.h"
#include "platform/testing/InputInjector.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/QueueOnCreation.h"
#include "tests/interface/ProgramFixture.h"
#include "tests/interface/WGDialogInput.h"

#include <gtest/gtest.h>

class ProgramGameFixture : public ProgramFixture {
protected:
    ProgramGameFixture() { TestFile::Instance().SetFastMode(true); }
    ~ProgramGameFixture() override {
        CloseProgram();
        TestFile::Instance().SetFastMode(false);
    }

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

    // Made at the program's start, as the application makes it: every tool switch asks it.
    Win32ToolFactory toolFactory;
    ModalDialogDriver driver;
};
