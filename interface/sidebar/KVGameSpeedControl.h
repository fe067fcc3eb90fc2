#pragma once

#include "foundation/KSObserver.h"
#include "wgui/controls/WGContainerControl.h"
#include "wgui/controls/WGRadioButtonControl.h"
#include "wgui/controls/WGStaticTextControl.h"

#include <array>

class GameDocument;

// One speed button, drawn from its column of the shared speed picture in the row of its state:
// chosen or not, in effect or not, or disabled.
class KVGameSpeedRadioButton : public WGRadioButtonControl {
public:
    // The picture's rows.
    static constexpr int kRowIdle = 0;
    static constexpr int kRowInEffect = 1;
    static constexpr int kRowChosen = 2;
    static constexpr int kRowChosenInEffect = 3;
    static constexpr int kRowDisabled = 4;
    static constexpr int kRowHeight = 20;

    // The button's column in the picture is that of its index, 0 to 3.
    explicit KVGameSpeedRadioButton(int index) : m_index(index) {}

    void SetEffective(bool effective) { m_effective = effective; }
    bool IsEffective() const { return m_effective; }
    // The picture row the button's state draws from.
    int GetImageRow() const;

    void Draw(CDC* dc) override;
    // A press on the chosen button chooses again: Shift may turn it into the fastest speed, and the
    // last button, chosen for the fastest, may ask for its own.
    void OnLButtonDown(CPoint local) override;

private:
    int m_index;
    bool m_effective = false;
};

// Four speed buttons with which the player requests a game speed (Shift: the fastest), showing
// both the speed requested and the one in effect, which in a game for two may be lower. Choosing
// tells the parent with kSpeedChosen; the buttons' own notifications end here.
class KVGameSpeedControl : public WGContainerControl, public KSObserver {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 18;
    static constexpr UINT kFirstButton = 1001;
    static constexpr int kButtonCount = 4;
    static constexpr const char* kGroupName = "GAMESPEED";
    // The code with which the control tells its parent that the player chose a speed.
    static const int kSpeedChosen;

    // Reads both speeds from the current game document and follows it.
    KVGameSpeedControl();

    void Create(int x, int y, WGContainerControl* parent);

    void ReceiveNotification(int code, WGControl* sender) override;
    void ReceiveNotification(int32_t code, void* data) override;
    bool TakesQueued(int32_t code) const override;

    int GetRequested() const { return m_requested; }
    int GetEffective() const { return m_effective; }
    KVGameSpeedRadioButton* GetButton(int index) const { return m_buttons[std::size_t(index)]; }
    // Speeds 0 to 3 have their own button; 4 shares the last.
    static int ButtonOfSpeed(int speed);

private:
    void SelectRequested();
    void MoveEffective(int speed);
    void StopForGood();

    GameDocument* m_document = nullptr;
    int m_requested = 0;
    int m_effective = 0;
    std::array<KVGameSpeedRadioButton*, kButtonCount> m_buttons{};
};

// The game time, centred, as "Day 2, 15:00"; it changes once per processed game minute.
class KVGameTimeControl : public WGStaticTextControl, public KSObserver {
public:
    static constexpr int kWidth = 72;
    static constexpr int kHeight = 12;

    void Create(int x, int y, WGContainerControl* parent);
    void ReceiveNotification(int32_t code, void* data) override;
    bool TakesQueued(int32_t code) const override;

private:
    void ShowTime();
};
