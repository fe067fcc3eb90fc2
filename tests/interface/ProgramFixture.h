#pragma once

// The program as it starts: its controller, the main window, showing the intro and then the start
// window at 800 x 600, in the front end's headless session.

#include "interface/frontend/CGameControl.h"
#include "interface/frontend/IntroWindow.h"
#include "tests/interface/FrontEndFixture.h"

class ProgramFixture : public FrontEndFixture {
protected:
    ProgramFixture() {
        ChosenScreenResolution() = ScreenResolution{800, 600};
        controller = new CGameControl;
        application.m_pMainWnd = controller;
        EXPECT_TRUE(controller->Create());
        controller->ShowIntro();
        // The player skips the opening sequence with a key.
        if (IntroWindow* intro = controller->GetIntroWindow())
            intro->SendMessage(WM_CHAR, ' ');
        Pump();
    }
    ~ProgramFixture() override {
        CloseProgram();
        application.m_pMainWnd = nullptr;
        Pump();
    }

    // The controller and every window of the program go, as when it quits.
    void CloseProgram() {
        if (controller == nullptr)
            return;
        if (CGameControl::GetInstance()) {
            if (controller->GetSafeHwnd())
                controller->DestroyWindow();
            delete controller;
        }
        controller = nullptr;
        Pump();
    }

    void Command(UINT id) { controller->SendMessage(WM_COMMAND, id); }

    CGameControl* controller = nullptr;
};
