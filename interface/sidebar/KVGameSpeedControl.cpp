/*
 * Draws the game speed buttons from one shared picture, keeps them in step with the game, and
 * shows the game's time as text. A click records the requested speed and notifies the parent; the
 * game's speed is not set here. The document's notifications then report the requested and the
 * effective speed, which are tracked apart because they can differ. When the game stops, the
 * buttons go to the first speed and are disabled.
 */
#include "interface/sidebar/KVGameSpeedControl.h"

#include "game/GameDocument.h"
#include "game/GameEventThread.h"
#include "game/GameSpeedManager.h"
#include "game/GameTime.h"
#include "interface/sidebar/SideBarArtFiles.h"
#include "interface/sidebar/SideBarPictures.h"
#include "platform/framework/CDC.h"
#include "platform/window/UserInput.h"
#include "scenario/core/ScenScenario.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/image/BetterBitmap.h"

namespace {

// The widths serve both as the buttons' places in the control and as the columns of the picture,
// so they must match the artwork. The last button starts at 15 + 15 + 16 = 46.
constexpr int kSpeedButtonWidths[KVGameSpeedControl::kButtonCount] = {15, 15, 16, 18};
constexpr int kSpeedButtonHeight = 19;
// One above the last button's speed: it has no button of its own and is reached with Shift.
constexpr int kFastestSpeed = 4;

// Loaded on the first drawing and kept until exit; a missing file is tried once.
BetterBitmap* SpeedButtonPicture() {
    static BetterBitmap picture;
    static const bool loaded = SideBarPictures::LoadPlain(picture, SideBarArtFiles::kSpeed);
    return loaded ? &picture : nullptr;
}

int SpeedButtonLeft(int index) {
    int left = 0;
    for (int button = 0; button < index; ++button)
        left += kSpeedButtonWidths[button];
    return left;
}

// Null when there is no current document or when it is not a game; the control then keeps its
// initial speeds and follows nothing.
GameDocument* SpeedCurrentGame() {
    return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
}

} // namespace

const int KVGameSpeedControl::kSpeedChosen = WGAllocateNotificationCode();

// The row after the idle or chosen one is the same look with the effective mark. The disabled row
// is only for buttons not chosen, so the chosen one keeps its look after the game has stopped.
int KVGameSpeedRadioButton::GetImageRow() const {
    const bool chosen = GetRadioButtonState() == WGRadioButtonSelected;
    if (!IsEnabled() && !chosen)
        return kRowDisabled;
    return (chosen ? kRowChosen : kRowIdle) + (m_effective ? 1 : 0);
}

void KVGameSpeedRadioButton::Draw(CDC* dc) {
    BetterBitmap* picture = SpeedButtonPicture();
    if (!picture)
        return;
    CDC source;
    if (!source.CreateCompatibleDC(dc))
        return;
    CBitmap* previous = source.SelectObject(picture);
    dc->BitBlt(0, 0, kSpeedButtonWidths[m_index], kSpeedButtonHeight, &source, SpeedButtonLeft(m_index),
               GetImageRow() * kRowHeight, SRCCOPY);
    // The picture outlives this drawing, so it is taken out of the temporary device context before
    // that is destroyed.
    source.SelectObject(previous);
}

// A click on the button already selected must still count. The last button stands for speeds 3 and
// 4, so after a Shift-click a plain click on it asks for 3 although the selection does not move.
void KVGameSpeedRadioButton::OnLButtonDown(CPoint local) {
    if (IsSelected() && IsEnabled() && GetParent()) {
        Notify(kWGNotify_RadioButtonSelected);
        return;
    }
    WGRadioButtonControl::OnLButtonDown(local);
}

// Attaches before the buttons exist, which is why the document's notifications are ignored until
// Create has made them.
KVGameSpeedControl::KVGameSpeedControl() : m_document(SpeedCurrentGame()) {
    if (!m_document)
        return;
    m_requested = m_document->GetGameSpeed();
    m_effective = m_document->GetEffectiveSpeed();
    m_document->Attach(this);
}

// Clamps a speed to a button: 4 goes to button 3, and a negative speed to button 0.
int KVGameSpeedControl::ButtonOfSpeed(int speed) {
    return speed >= kButtonCount ? kButtonCount - 1 : speed < 0 ? 0 : speed;
}

void KVGameSpeedControl::Create(int x, int y, WGContainerControl* parent) {
    WGContainerControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
    for (int index = 0; index < kButtonCount; ++index) {
        const int left = SpeedButtonLeft(index);
        auto* button = new KVGameSpeedRadioButton(index);
        button->Create(CRect(left, 0, left + kSpeedButtonWidths[index], kSpeedButtonHeight), this, kGroupName,
                       "", kFirstButton + UINT(index));
        m_buttons[std::size_t(index)] = button;
    }
    // Needs the whole row of buttons, as it repaints every one of them.
    SelectRequested();
    KVGameSpeedRadioButton* effective = GetButton(ButtonOfSpeed(m_effective));
    effective->SetEffective(true);
    effective->Invalidate();
}

void KVGameSpeedControl::ReceiveNotification(int code, WGControl* sender) {
    const UINT id = sender ? sender->GetControlID() : 0;
    if (code == kWGNotify_RadioButtonSelected && id >= kFirstButton && id < kFirstButton + kButtonCount) {
        // Shift on any button asks for the fastest speed; otherwise the button's index is the
        // speed.
        m_requested = (GetKeyState(VK_SHIFT) & 0x8000) ? kFastestSpeed : int(id - kFirstButton);
        // A Shift-click may have selected another button, so the selection is moved to the last
        // one. After a plain click the right button is already selected.
        if (m_requested == kFastestSpeed)
            SelectRequested();
        Notify(kSpeedChosen);
        return;
    }
    WGContainerControl::ReceiveNotification(code, sender);
}

void KVGameSpeedControl::ReceiveNotification(int32_t code, void* data) {
    // The subject arrives as an untyped pointer, so the document is cast to its KSSubject base
    // before the addresses are compared. Dropping the pointer makes this and later notifications
    // end at the next check.
    if (code == kSubjectGoingAway && data == static_cast<KSSubject*>(m_document))
        m_document = nullptr;
    if (!m_document || !m_buttons[0])
        return;
    if (code == GameDocument::kRequestedSpeedChanged) {
        const int requested = m_document->GetGameSpeed();
        // The speed chosen by a click here is already in m_requested, so its echo from the
        // document changes nothing.
        if (requested != m_requested) {
            m_requested = requested;
            SelectRequested();
        }
    } else if (code == GameSpeedManager::kEffectiveSpeedChanged) {
        const int effective = m_document->GetEffectiveSpeed();
        if (effective != m_effective)
            MoveEffective(effective);
    } else if (code == GameDocument::kGameStopped) {
        StopForGood();
    }
}

// Names the same codes that the handler above acts on, except for kSubjectGoingAway.
bool KVGameSpeedControl::TakesQueued(int32_t code) const {
    return code == GameDocument::kRequestedSpeedChanged || code == GameSpeedManager::kEffectiveSpeedChanged ||
           code == GameDocument::kGameStopped;
}

void KVGameSpeedControl::SelectRequested() {
    KVGameSpeedRadioButton* button = GetButton(ButtonOfSpeed(m_requested));
    button->Select(true);
    for (KVGameSpeedRadioButton* each : m_buttons)
        each->Invalidate();
}

// m_effective must still hold the old speed while the old mark is removed, so it is set last.
// Going from 3 to 4 unmarks and marks the same button.
void KVGameSpeedControl::MoveEffective(int speed) {
    KVGameSpeedRadioButton* old = GetButton(ButtonOfSpeed(m_effective));
    old->SetEffective(false);
    old->Invalidate();
    KVGameSpeedRadioButton* now = GetButton(ButtonOfSpeed(speed));
    now->SetEffective(true);
    now->Invalidate();
    m_effective = speed;
}

// Nothing here enables the buttons again. The first one stays drawn as chosen and effective, the
// others take the disabled row.
void KVGameSpeedControl::StopForGood() {
    m_requested = 0;
    SelectRequested();
    MoveEffective(0);
    for (KVGameSpeedRadioButton* button : m_buttons)
        button->Enable(false);
}

// Attaches to whichever scenario document is current, not only a game, and shows the time at once
// instead of waiting for the next minute.
void KVGameTimeControl::Create(int x, int y, WGContainerControl* parent) {
    WGStaticTextControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
    SetFlags(kWGStaticTextCentred);
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->Attach(this);
    ShowTime();
}

void KVGameTimeControl::ReceiveNotification(int32_t code, void*) {
    if (code == GameEventThread::kAfterMinute)
        ShowTime();
}

bool KVGameTimeControl::TakesQueued(int32_t code) const {
    return code == GameEventThread::kAfterMinute;
}

void KVGameTimeControl::ShowTime() {
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    // The formatted string is a temporary that lives until the call ends, so its characters must
    // not be kept beyond this statement. Without a document or scenario the text is empty.
    SetControlText(scenario ? FormatGameTime(scenario->GetCurrentTime()).c_str() : "");
    Invalidate();
}
