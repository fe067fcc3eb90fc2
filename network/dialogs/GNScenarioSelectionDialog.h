#pragma once

#include "foundation/KSDuration.h"
#include "wgui/window/WGDialog.h"

#include <string>
#include <vector>

// Lets the player pick a scenario for a new game: every playable scenario of the scenarios folder by
// name, with the description and duration of the one selected. OK stays disabled until one is.
class GNScenarioSelectionDialog : public WGDialog {
public:
    static constexpr UINT kDialogId = 14016;
    static constexpr UINT kScenarioListId = 15038;
    static constexpr UINT kDescriptionId = 15002;
    static constexpr UINT kDurationId = 15045;
    static constexpr const char* kScenarioFolder = "Scenarios";

    // One playable scenario file.
    struct Entry {
        std::string path;
        std::string name;
        std::string description;
        KSDuration duration;
    };

    static void RegisterTemplate();
    // The playable scenarios of the folder ("*.CRS" in any letter case), sorted by name ignoring
    // letter case. Files that are no database, cannot be opened, fail the database's integrity check
    // or cannot be played are left out.
    static std::vector<Entry> ListScenarios(const std::string& folder);

    explicit GNScenarioSelectionDialog(CWnd* parent);

    const std::string& GetSelectedPath() const { return m_selectedPath; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    void OnInitDialog() override;
    void ReceiveNotification(int code, WGControl* sender) override;

private:
    void ShowSelection(int index);

    std::vector<Entry> m_entries;
    std::string m_selectedPath;
};
