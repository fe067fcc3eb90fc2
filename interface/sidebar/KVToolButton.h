#pragma once

// The orders tab's buttons. A tool button picks a map tool and shows itself pressed while its tool
// is current; its icon and caption take the colour of its state. The icons come from two pictures
// kept for the program's life.

#include "foundation/KSObserver.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGRadioButtonControl.h"

#include <cstdint>
#include <string>

class MaskedImage;
class ScenSide;

namespace ToolButtonArt {
// The two pictures as bitmap resources of the program.
void RegisterResources();
} // namespace ToolButtonArt

// The colours of a tool button's icon and caption.
inline constexpr COLORREF kToolSelectedColour = RGB(255, 255, 0);
inline constexpr COLORREF kToolEnabledColour = RGB(64, 64, 0);
inline constexpr COLORREF kToolDisabledColour = RGB(120, 117, 97);
inline constexpr COLORREF kCancelIconColour = RGB(96, 0, 0);

COLORREF ToolButtonColour(bool enabled, bool selected);
// The key's name, " - " and the name; the name alone for a key without a name.
std::string ToolButtonTip(int32_t key, const char* name);

// A push-like radio button of the "GAMETOOL" group for a map tool: its icon, then its label.
class KVToolButton : public WGRadioButtonControl {
public:
    static constexpr const char* kGroupName = "GAMETOOL";

    // The tooltip names the tool, the drawn label is its short form.
    KVToolButton(int32_t toolId, const char* name, const char* label);

    // At the rectangle inside the parent with the button's id.
    void Create(CRect rect, WGContainerControl* parent, UINT id);
    int32_t GetToolId() const { return m_toolId; }
    const char* GetToolTipText() override;
    void DrawContent(CDC* dc) override;

protected:
    KVToolButton(int32_t toolId, std::string toolTip, const char* label);
    // The state's colour.
    COLORREF StateColour() const;
    const char* GetLabel() const { return m_label; }

private:
    int32_t m_toolId;
    std::string m_toolTip;
    const char* m_label;
};

// A new-task button: its tool id holds the task type, its id is -1, and it shows the type's small
// icon centred.
class KVTaskToolButton : public KVToolButton {
public:
    // Told the parent when the button is pressed while disabled, so that the refusal can be said.
    static const int kNotifyRefused;

    explicit KVTaskToolButton(int32_t taskType);

    void DrawContent(CDC* dc) override;
    void OnDisabledLButtonDown() override;
};

// The air-strike button: the aircraft, the number of strikes the side has at hand and its caption.
// It redraws when the side's air support changes.
class KVAirStrikeButton : public KVToolButton, public KSObserver {
public:
    KVAirStrikeButton();
    ~KVAirStrikeButton() override;

    // Follows the side's air support; null shows no strikes.
    void SetSide(ScenSide* side);
    void DrawContent(CDC* dc) override;
    void ReceiveNotification(int32_t code, void* data) override;

private:
    ScenSide* m_side = nullptr;
};

// Back to the arrow tool: a plain push button with the red cross.
class KVCancelToolButton : public WGButtonControl {
public:
    const char* GetToolTipText() override { return "Esc - Cancel"; }
    void DrawContent(CDC* dc) override;
};
