#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSObserver.h"
#include "platform/framework/CDialog.h"

#include <cstdint>

// Lets the player pick a game time and have the game run fast until then. Modeless, at most one
// at a time; while open it follows the game clock, so that its target never lies in the past. The
// object deletes itself once its window is gone.
class RunUntilDialog : public CDialog, public KSObserver {
public:
    static constexpr UINT kDialogId = 115;
    static constexpr int kTimeField = 1016;
    static constexpr int kMinusMinute = 1017;
    static constexpr int kPlusMinute = 1018;
    static constexpr int kMinusTenMinutes = 1019;
    static constexpr int kPlusTenMinutes = 1020;
    static constexpr int kMinusHour = 1021;
    static constexpr int kPlusHour = 1022;
    static constexpr int kRunNow = 3;
    // The game document's notification that a game minute has been processed.
    static constexpr int32_t kMinuteProcessed = 9003;

    static void RegisterTemplate();
    // The open dialog; null when none is.
    static RunUntilDialog* GetCurrent();
    // The dialog belongs to the game it was opened in: it goes when that game's document closes.
    static void CloseCurrent();

    // The target starts at the scenario's time; the window is made at once, owned by the owner.
    explicit RunUntilDialog(CWnd* owner);
    ~RunUntilDialog() override;

    const KSDateTime& GetTarget() const { return m_target; }
    bool IsValid() const { return m_valid; }
    bool IsEditing() const { return m_editing; }

    // A processed minute pulls a target that lies behind the game's time up to it.
    void ReceiveNotification(int32_t code, void* data) override;

    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void PostNcDestroy() override;

private:
    // A step button moves the target by the minutes, when it is valid.
    void Step(int32_t minutes);
    // The field from the target, unless the player is typing.
    void ShowTarget();
    void ReadField();
    void EnableRunButtons();

    KSDateTime m_target;
    bool m_valid = true;
    bool m_editing = false;
    // The dialog writes the field itself: the field's change notices are not the player's typing.
    bool m_writingField = false;
};

// Brings the dialog up, making it first when none is open, and makes it the active window.
void ShowRunUntilDialog();

// Moves a date and time between a text field and a time. Saving tests the text and takes the time
// only from a valid one; loading, only while the time is valid, leaves a text that already says that
// time as the player typed it.
void ExchangeDateTimeField(CDataExchange* exchange, int id, KSDateTime& time, bool& valid);
