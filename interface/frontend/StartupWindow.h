#pragma once

// The start screen: an 800 x 600 picture centred in the controller, with a dial and six buttons
// (new, load, host, join, about, quit), a hover tick, a press click and random radio chatter. Its
// buttons are commands to the controller.

#include "interface/frontend/FrontEndWindow.h"
#include "mapview/DirectSoundBuffer.h"
#include "platform/base/CRect.h"
#include "wgui/image/BetterBitmap.h"

#include <array>
#include <memory>

class StartupWindow : public FrontEndWindow {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr UINT_PTR kRadioTimer = 13;
    static constexpr UINT kRadioPeriod = 200;
    static constexpr int kCaptionBitmapId = 143;
    static constexpr COLORREF kVersionColour = RGB(128, 128, 96);

    // Button indices; 5 is not used.
    enum Button { kNew = 0, kLoad = 1, kHost = 2, kJoin = 3, kAbout = 4, kQuit = 6, kButtons = 7 };
    // Sound indices: the five radio sounds, then the hover and the click.
    static constexpr int kRadioSounds = 5;
    static constexpr int kHoverSound = 5;
    static constexpr int kClickSound = 6;

    StartupWindow();
    ~StartupWindow() override;

    // Loads the pictures and sounds and makes the window as a visible child filling the parent.
    bool Create(CWnd* parent);
    // Stops the radio timer, then closes as every front-end window does.
    BOOL DestroyWindow() override;

    CPoint GetOrigin() const { return m_origin; }
    // The button's hot area relative to the origin; empty for button 5 and a missing picture.
    CRect GetHotArea(int button) const { return m_hotAreas[std::size_t(button)].rect; }
    // The hovered button; -1 for none.
    int GetHoveredButton() const { return m_hotArea ? int(m_hotArea - m_hotAreas.data()) : -1; }
    int GetBusyCount() const { return m_busy; }
    // The pressed picture shown (0 about, 2 quit); -1 for none.
    int GetPressedPicture() const;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // Plays the sound from its start at -10 dB when it was loaded.
    virtual void PlaySound(int sound);

private:
    struct Picture {
        BetterBitmap bitmap;
        CPoint position;
        bool loaded = false;
    };
    // The highlight is drawn at its own position, which about's and quit's larger areas do not start at.
    struct HotArea {
        CRect rect;
        const Picture* highlight = nullptr;
    };

    void LoadPictures();
    void LoadSounds();
    void ComputeHotAreas();
    void Click(int button);
    void ShowPressed(Picture* pressed);
    void DrawPicture(CDC& dc, CDC& source, const Picture& picture);
    void DrawBitmap(CDC& dc, CDC& source, const BetterBitmap& bitmap, CPoint position);

    CPoint m_origin;
    Picture m_background;
    Picture m_caption;
    std::array<Picture, 4> m_dials;
    std::array<Picture, 3> m_pressed;
    std::array<Picture, kButtons> m_highlights;
    std::array<HotArea, kButtons> m_hotAreas;
    HotArea* m_hotArea = nullptr;
    Picture* m_dial = nullptr;
    Picture* m_pressedPicture = nullptr;
    std::array<std::unique_ptr<DirectSoundBuffer>, 7> m_sounds;
    bool m_timerCreated = false;
    int m_busy = 0;
    bool m_radioPlayed = false;
    bool m_destroyed = false;
};
