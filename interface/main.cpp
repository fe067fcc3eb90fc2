// The game program: the display's back end when a desktop is there, the application object's start,
// its message loop and its end. An exception that escapes them is shown and ends the program with 1.

#include "interface/frontend/GameApplication.h"
#include "platform/backend/Backend.h"
#include "platform/window/User.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

GameApplication application;

// Each argument quoted, so that the framework's splitting gives it back whole.
std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int index = 1; index < argc; ++index) {
        if (!line.empty())
            line += ' ';
        line += '"';
        line += argv[index];
        line += '"';
    }
    return line;
}

int ReportFatalError(const char* text) {
    std::fprintf(stderr, "corvane: %s\n", text);
    ::MessageBox(nullptr, text, "Error", MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    platform::PreferDisplayBackend();
    GameApplication::RegisterResources();
    const std::string commandLine = JoinArguments(argc, argv);
    application.m_lpCmdLine = commandLine.c_str();
    try {
        if (!application.InitInstance())
            return application.ExitInstance();
        return application.Run();
    } catch (const std::exception& exception) {
        return ReportFatalError(exception.what());
    }
}
