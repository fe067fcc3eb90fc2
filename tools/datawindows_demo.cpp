// Opens the sample scenario on the headless back end and pictures the data windows: the force data
// window of one of the first side's forces on each of its three pages, that of an enemy record, the
// task data window of a task, and a percentage level control with its band list open. Each is saved
// as a .png file in the folder given.
//
//   datawindows_demo --screenshots <folder>

#include "datawindows/DataWindowArt.h"
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/ForceDataWindow.h"
#include "datawindows/PercentageLevelCtrl.h"
#include "datawindows/TaskDataWindow.h"
#include "game/ScenarioValidation.h"
#include "game/Win32GameDocument.h"
#include "mapview/icons/GameArtFiles.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "persistence/CKepObjectCursor.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::test::ScreenCapture;

// Gives the object the cursor meets first for the class, or null when the database holds none. The
// cast also gives null if the loaded object is not of the type asked for, so callers must test the
// result.
template <class Object>
Object* FirstOf(CKepDatabase& database) {
    CKepObjectCursor cursor(&database);
    cursor.First(Object::kClassID);
    if (cursor.IsAtEnd())
        return nullptr;
    return dynamic_cast<Object*>(database.LoadByID(Object::kClassID, cursor.GetObjectID()));
}

// Pending messages are handled first, so that paints still waiting in the queue reach the picture.
// With wholeScreen set the window handle is not used.
bool Save(HWND window, const fs::path& file, bool wholeScreen = false) {
    platform::test::MessagePump::UntilIdle();
    const bool saved = wholeScreen ? ScreenCapture::SaveScreen(file.string())
                                   : ScreenCapture::SaveWindow(window, file.string());
    if (!saved)
        std::fprintf(stderr, "datawindows_demo: cannot write %s\n", file.string().c_str());
    return saved;
}

// Saves one picture for each page, named after the force and the page, such as
// force_data_strength.png. The page names limit pages to three; a larger count would read past the
// array. All force windows are closed at the end, so the next call starts from an empty list.
bool PictureForce(ScenBaseForce& force, const fs::path& folder, const char* name, int pages) {
    ForceDataWindow::ShowForForce(&force, nullptr);
    if (ForceDataWindow::GetOpenWindows().empty())
        return false;
    ForceDataWindow& window = *ForceDataWindow::GetOpenWindows().back();
    const char* pageNames[] = {"summary", "strength", "commander"};
    bool saved = true;
    for (int page = 0; page < pages; ++page) {
        window.SetActivePage(page);
        // The &= still runs Save after an earlier failure, so one unwritable picture does not stop
        // the rest.
        saved &= Save(window, folder / (std::string(name) + "_" + pageNames[page] + ".png"));
    }
    ForceDataWindow::CloseAll();
    return saved;
}

// Returns false without a picture when no window opened, which makes the whole run end with exit
// code 1.
bool PictureTask(ScenTask& task, const fs::path& folder) {
    TaskDataWindow::ShowForTask(&task, nullptr);
    if (TaskDataWindow::GetOpenWindows().empty())
        return false;
    const bool saved = Save(*TaskDataWindow::GetOpenWindows().front(), folder / "task_data.png");
    TaskDataWindow::CloseAll();
    return saved;
}

// Builds a bare popup as the parent, puts the control in it and opens the list with a real click
// instead of a call into the control.
bool PictureBandList(const fs::path& folder) {
    const HWND parent = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 100, 100, 220, 120, nullptr,
                                       nullptr, nullptr, nullptr);
    const HWND window = CreateWindowEx(0, kPercentageLevelCtrlClass, "", WS_CHILD | WS_VISIBLE, 20, 20, 180,
                                       14, parent, nullptr, nullptr, nullptr);
    // The permanent map knows only windows already tied to a C++ object, so null here means that
    // creating the window did not attach a control.
    auto* control = dynamic_cast<PercentageLevelCtrl*>(CWnd::FromHandlePermanent(window));
    if (!control)
        return false;
    control->SetBandTable(&kForceMoraleBands);
    control->SetValue(CKepFloat::FromRaw(2070));
    // The point is inside the 180 x 14 control and is turned into screen coordinates for the
    // click. With the parent at 100, 100 and the control at 20, 20 in it, neither with a border,
    // it becomes 130, 126.
    POINT onName{10, 6};
    ClientToScreen(window, &onName);
    platform::test::InputInjector::Click(onName);
    // The whole screen is taken so that the open list shows even where it reaches beyond the
    // parent.
    const bool saved = Save(parent, folder / "percentage_band_list.png", true);
    // Destroying the parent destroys the child control with it.
    DestroyWindow(parent);
    return saved;
}

// The session is declared first, so it outlives the network and the windows. Resources, templates
// and the control's window class are registered before anything below creates a window that needs
// them.
int Run(const fs::path& program, const fs::path& folder) {
    platform::test::HeadlessSession session;
    fs::current_path(program);
    GameArtFiles::RegisterResources();
    DataWindowArt::RegisterResources();
    DataWindowTemplates::Register();
    RegisterPercentageLevelCtrlClass();
    const std::string file = (program / "Scenarios" / "Sample.crs").string();
    std::unique_ptr<GNSinglePlayerNetwork> network = GNSinglePlayerNetwork::Create();
    network->SetGameFileName(file);
    network->SetDocument(
        Win32GameDocument::CreateForKind(file, ScenarioValidation::kScenario, {program, {}, {}}));
    CKepDatabase& scenario = network->GetDocument()->GetScenarioDatabase();
    auto* own = FirstOf<ScenRealForce>(scenario);
    auto* record = FirstOf<ScenIntelEnemyForce>(scenario);
    if (!record) {
        // The scenario's records are made as the game runs; one unidentified record stands for them.
        record = new ScenIntelEnemyForce;
        // The record joins the opened database only; Run does not save the scenario.
        scenario.Add(record);
    }
    auto* task = FirstOf<ScenTask>(scenario);
    if (!own || !task) {
        std::fprintf(stderr, "datawindows_demo: %s has no force or no task\n", file.c_str());
        return 1;
    }
    fs::create_directories(folder);
    // The force has three pages pictured, the enemy record just its first, as
    // enemy_record_summary.png.
    bool saved = PictureForce(*own, folder, "force_data", 3);
    saved &= PictureForce(*record, folder, "enemy_record", 1);
    saved &= PictureTask(*task, folder);
    saved &= PictureBandList(folder);
    network->Shutdown();
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--screenshots") {
        std::fprintf(stderr, "usage: datawindows_demo --screenshots <folder>\n");
        return 2;
    }
    try {
        // Made absolute before Run changes the current folder; a relative path would otherwise end
        // up below the program's folder.
        const fs::path folder = fs::absolute(argv[2]);
        // On Linux this link leads to the running executable, so the scenario and art are looked
        // for beside the program wherever it was started from.
        return Run(fs::canonical("/proc/self/exe").parent_path(), folder);
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "datawindows_demo: %s\n", problem.what());
        return 1;
    }
}
