/*
 * Builds the column of controls and passes their commands on. When the window is ready, the font
 * is made first and the controls after it, each positioned from the rectangles of earlier ones.
 * Notifications then travel upwards: a chosen speed goes straight to the game document, other
 * button commands go to the parent window, and the rest is left to the base class.
 */
#include "interface/sidebar/KVSideBar.h"

#include "game/GameDocument.h"
#include "interface/panes/KVDataSummaryControl.h"
#include "interface/sidebar/KVGameSpeedControl.h"
#include "interface/sidebar/KVStratMapControl.h"
#include "interface/sidebar/KVToolPalette.h"
#include "interface/sidebar/KVVictoryMeterControl.h"
#include "interface/sidebar/KVWeatherControl.h"
#include "interface/sidebar/KVZoomLevelControl.h"
#include "platform/window/User.h"
#include "wgui/controls/WGNotification.h"

namespace {

constexpr int kMargin = 4;

} // namespace

KVSideBar::~KVSideBar() {
    // The window goes before its font.
    Destroy();
}

void KVSideBar::OnInitChildWindow() {
    CreateFont();
    ModifyNonClientFlags(0, kWGNonClientFrame);
    CreateControls();
}

void KVSideBar::CreateSideBarFont(CFont& font) {
    // A negative height asks for characters 11 units high, not counting the internal leading; a
    // positive one would set the whole cell.
    font.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                    "Microsoft Sans Serif");
}

void KVSideBar::CreateFont() {
    CreateSideBarFont(m_font);
    // The window receives only the handle, so m_font has to stay alive as long as the window uses
    // it.
    if (CWnd* window = GetWindow())
        window->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), TRUE);
}

// Each control is placed from those made before it.
void KVSideBar::CreateControls() {
    m_miniMap = new KVStratMapControl;
    m_miniMap->Create(kMargin, kMargin, this);
    const CRect map = m_miniMap->GetControlRect();
    m_zoom = new KVZoomLevelControl;
    m_zoom->Create(kMargin, map.bottom, this);
    m_weather = new KVWeatherControl;
    m_weather->Create(map.right + kMargin, kMargin, this);
    const CRect weather = m_weather->GetControlRect();
    m_victoryMeter = new KVVictoryMeterControl;
    m_victoryMeter->Create(weather.left, weather.bottom + 2, this);
    m_gameTime = new KVGameTimeControl;
    // The time is 72 wide and the speed buttons 64, so starting 4 pixels further left centres both
    // on the same line, 32 pixels right of weather.left.
    m_gameTime->Create(weather.left - kMargin, m_victoryMeter->GetControlRect().bottom + kMargin, this);
    m_gameSpeed = new KVGameSpeedControl;
    m_gameSpeed->Create(weather.left, m_gameTime->GetControlRect().bottom + kMargin, this);
    m_toolPalette = new KVToolPalette;
    // Back at the left margin: the palette is placed below the zoom control, not below the speed
    // buttons.
    m_toolPalette->Create(kMargin, m_zoom->GetControlRect().bottom + kMargin, this);
    m_dataSummary = new KVDataSummaryControl;
    m_dataSummary->Create(kMargin, m_toolPalette->GetControlRect().bottom + kMargin, this);
}

void KVSideBar::ReceiveNotification(int code, WGControl* sender) {
    const UINT id = sender ? sender->GetControlID() : 0;
    // The id test also rules out a null sender, whose id would be 0, before the cast below.
    if (code == KVGameSpeedControl::kSpeedChosen && id == UINT(-1)) {
        if (auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent()))
            game->SetGameSpeed(static_cast<KVGameSpeedControl*>(sender)->GetRequested());
    } else if (code == kWGNotify_Command && id != IDOK && id != IDCANCEL) {
        // IDOK and IDCANCEL are left to the base class and do not reach the parent from here.
        SendCommand(id);
    } else {
        WGChildWindow::ReceiveNotification(code, sender);
    }
}

void KVSideBar::OnRButtonDown(CPoint) {
    SendCommand(kRightClickCommand);
}

void KVSideBar::SendCommand(UINT id) {
    CWnd* window = GetWindow();
    CWnd* parent = window ? window->GetParent() : nullptr;
    // SendMessage returns only after the parent has handled the command, so the handler runs
    // inside the button's own notification.
    if (parent)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
