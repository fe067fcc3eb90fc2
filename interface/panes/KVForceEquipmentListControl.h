#pragma once

#include "wgui/controls/WGListBoxControl.h"
#include "wgui/replacement/WGControlReplacement.h"

#include <string>
#include <vector>

class GameAnimForceData;

// The "Equip" tab's list: a force's vehicles, weapons, ammunition, basic supplies and fuel, each
// with its small icon, name and count.
class KVForceEquipmentListControl : public WGListBoxControl {
public:
    // The kinds of an entry, which are also the small icons drawn for it.
    static constexpr int kVehicle = 0;
    static constexpr int kAmmunition = 1;
    static constexpr int kWeapon = 2;
    static constexpr int kBasics = 3;
    static constexpr int kFuel = 4;

    struct Entry {
        int kind = 0;
        std::string name;
        int count = 0;
    };

    // Forgets the old entries and lists the holdings of the data that are not 0.
    void Fill(const GameAnimForceData& data);
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // The icon, the name on the left and the count on the right.
    void DrawItemContent(CDC* dc, CRect rect, int index) override;

private:
    void AddEntry(int kind, const std::string& name, int count);

    std::vector<Entry> m_entries;
};

// Supplies the equipment list for the list of the force summary's "Equip" tab.
class KVForceDataControlReplacer : public WGControlReplacement {
public:
    static constexpr int kEquipmentListId = 5086;

    bool CreateReplacementControl(CWnd* win32Control, WGControl** result) override;
};
