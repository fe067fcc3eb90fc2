#pragma once

// The game application in a headless window system with a fake clock, its settings in a folder of
// the test's own and the program's folder as the current one, so that the front end finds the
// pictures and sounds beside the program. No program is started: the survey program's runs are kept.

#include "interface/frontend/GameApplication.h"
#include "interface/frontend/ParseResolutionName.h"
#include "mapview/media/DirectDraw.h"
#include "platform/base/Shell.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/MessagePump.h"
#include "tests/fixtures/ScopedEnvironment.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class FrontEndFixture : public ::testing::Test {
protected:
    FrontEndFixture() {
        std::filesystem::current_path(CORVANE_DATA_DIR);
        std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
        GameApplication::RegisterResources();
        application.SetRegistryKey("Quillon Works");
        application.SetProgramFolder(CORVANE_DATA_DIR);
        GetDirectDraw().Create();
        ChosenScreenResolution() = ScreenResolution{};
        ProfileEventId() = -1;
        previousRunner = platform::SetProgramRunner(
            [this](const std::string& path, const std::vector<std::string>& arguments) {
                programsRun.push_back(path);
                programArguments.push_back(arguments);
                return std::optional<int>(0);
            });
    }
    ~FrontEndFixture() override {
        platform::SetProgramRunner(previousRunner);
        GetDirectDraw().RestoreDisplayMode();
        std::filesystem::current_path(previousFolder);
    }

    platform::test::PumpResult Pump() { return platform::test::MessagePump::UntilIdle(); }

    std::filesystem::path previousFolder = std::filesystem::current_path();
    TempDir settings;
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", settings.Path().c_str()};
    platform::test::HeadlessSession session{1024, 768, 32};
    GameApplication application;
    platform::ProgramRunner previousRunner;
    std::vector<std::string> programsRun;
    std::vector<std::vector<std::string>> programArguments;
};
