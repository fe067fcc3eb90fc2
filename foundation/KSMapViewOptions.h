#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// How map symbols are drawn: military symbols or plain ones, and which value the symbol shows.
struct KSSymbolOptions {
    uint8_t militarySymbols = 0;
    int32_t symbolType = 13;
};

// The open game document keeps the symbol settings of the map views; it installs itself here
// while it is open, so that the views can tell it of a change without knowing the document.
class KSSymbolSettingsKeeper {
public:
    virtual ~KSSymbolSettingsKeeper() = default;
    virtual void SetSymbolFlag(uint8_t flag) = 0;
    virtual void SetSymbolType(int32_t value) = 0;

    // Installs the keeper (not owned; null removes it) and returns the previous one.
    static KSSymbolSettingsKeeper* Install(KSSymbolSettingsKeeper* keeper);
    static KSSymbolSettingsKeeper* GetCurrent();
};

// The display options every map view carries. The views override OptionsChanged to redraw.
class KSMapViewOptions {
public:
    static constexpr int kFlagCount = 13;
    static constexpr int kGridFlag = 0;
    // The display flags the view tab's check boxes set, each on after construction.
    static constexpr int kTasksFlag = 5;
    static constexpr int kObjectivesFlag = 6;
    static constexpr int kUnitsFlag = 7;
    static constexpr int kLinesOfCommandFlag = 8;
    static constexpr int kEliminatedUnitsFlag = 9;
    // The last display flag, off after construction: only a view command flips it.
    static constexpr int kSpareFlag = 12;
    static constexpr int16_t kDefaultZoomShift = 6;

    virtual ~KSMapViewOptions() = default;

    virtual void OptionsChanged() {}

    // Flips the military-symbols flag and tells the open document.
    void ToggleOption();
    // Sets the value the symbols show and tells the open document.
    void SetLevel(int32_t value);

    int16_t GetZoomShift() const { return m_zoomShift; }
    void SetZoomShift(int16_t shift) { m_zoomShift = shift; }
    bool GetFlag(int index) const { return m_flags[static_cast<size_t>(index)] != 0; }
    void SetFlag(int index, bool on) { m_flags[static_cast<size_t>(index)] = on ? 1 : 0; }
    bool IsGridOn() const { return GetFlag(kGridFlag); }
    bool ShowsTasks() const { return GetFlag(kTasksFlag); }
    void SetShowsTasks(bool on) { SetFlag(kTasksFlag, on); }
    bool ShowsObjectives() const { return GetFlag(kObjectivesFlag); }
    void SetShowsObjectives(bool on) { SetFlag(kObjectivesFlag, on); }
    bool ShowsUnits() const { return GetFlag(kUnitsFlag); }
    void SetShowsUnits(bool on) { SetFlag(kUnitsFlag, on); }
    bool ShowsLinesOfCommand() const { return GetFlag(kLinesOfCommandFlag); }
    void SetShowsLinesOfCommand(bool on) { SetFlag(kLinesOfCommandFlag, on); }
    bool ShowsEliminatedUnits() const { return GetFlag(kEliminatedUnitsFlag); }
    void SetShowsEliminatedUnits(bool on) { SetFlag(kEliminatedUnitsFlag, on); }
    const KSSymbolOptions& GetSymbolOptions() const { return m_symbolOptions; }
    bool GetFootprintFlag() const { return m_footprintFlag != 0; }
    void SetFootprintFlag(bool on) { m_footprintFlag = on ? 1 : 0; }
    int32_t GetPerspective() const { return m_perspective; }
    void SetPerspective(int32_t perspective) { m_perspective = perspective; }
    bool GetLastFlag() const { return m_lastFlag != 0; }
    void SetLastFlag(bool on) { m_lastFlag = on ? 1 : 0; }

private:
    int16_t m_zoomShift = kDefaultZoomShift;
    std::array<uint8_t, kFlagCount> m_flags = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0};
    KSSymbolOptions m_symbolOptions;
    uint8_t m_footprintFlag = 1;
    int32_t m_perspective = 0;
    uint8_t m_lastFlag = 0;
};
