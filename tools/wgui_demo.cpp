// Shows WGUI's drawn dialog in a real window: the "Convoy Orders" template, converted into drawn
// controls after a saved layout of its own has resized it, run modally on the SDL2 back end.
//
//   wgui_demo [--smoke] [--screenshots <folder>]
//
// --smoke plays the dialog by injected input (see SmokeScript.h) and exits 0 only when the dialog
// was closed with ok; --screenshots saves pictures of the screen along the way.

#include "platform/backend/Backend.h"
#include "platform/base/FileSystem.h"
#include "platform/window/User.h"
#include "tools/wguidemo/DemoDialog.h"
#include "tools/wguidemo/DemoTemplate.h"
#include "tools/wguidemo/SmokeScript.h"
#include "wgui/layout/WGSavedWindowParamSet.h"
#include "wgui/replacement/WGControlReplacement.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

struct Options {
    bool smoke = false;
    std::filesystem::path screenshots;
};

std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--smoke") == 0)
            options.smoke = true;
        else if (std::strcmp(argv[index], "--screenshots") == 0 && index + 1 < argc)
            options.screenshots = argv[++index];
        else
            return std::nullopt;
    }
    return options;
}

// As the program does: its data lie beside it (the slider picture among them).
void WorkInProgramFolder() {
    char program[MAX_PATH] = {};
    GetModuleFileName(nullptr, program, MAX_PATH);
    std::filesystem::current_path(std::filesystem::path(program).parent_path());
}

// The demo's own layout file, read back as the program reads CR.wnd at start-up and registered only
// when it was read completely.
bool RegisterLayout(WGSavedWindowParamSet& layouts) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("wgui_demo-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "CR.wnd").string();
    const bool loaded = DemoTemplate::WriteLayout(file.c_str()) && layouts.Load(file.c_str());
    std::filesystem::remove_all(folder);
    if (loaded)
        WGControlReplacement::RegisterSavedWindowParams(&layouts);
    return loaded;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: wgui_demo [--smoke] [--screenshots <folder>]\n");
        return 2;
    }
    const std::shared_ptr<platform::Backend> backend = platform::CreateBackend("sdl");
    if (!backend) {
        std::fprintf(stderr, "wgui_demo: no display for the SDL2 back end\n");
        return 2;
    }
    platform::SetBackend(backend);
    WorkInProgramFolder();
    DemoTemplate::Register();
    WGSavedWindowParamSet layouts;
    if (!RegisterLayout(layouts))
        std::fprintf(stderr, "wgui_demo: the layout was not read; the template keeps its own\n");
    DemoDialog dialog;
    std::unique_ptr<SmokeScript> script;
    if (options->smoke) {
        script = std::make_unique<SmokeScript>(dialog, options->screenshots);
        dialog.SetInitialisedHandler([&script] { script->Start(); });
    }
    const bool accepted = dialog.DoModal();
    WGControlReplacement::RegisterSavedWindowParams(nullptr);
    platform::SetBackend(nullptr);
    if (!options->smoke)
        return 0;
    return accepted && script->Succeeded() ? 0 : 1;
}
