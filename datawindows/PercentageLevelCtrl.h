#pragma once

// The percentage level control: a rating between 0 and 1 shown as the name of its band and a
// percentage side by side. Unless read-only, a press on the name opens a list of the bands (choosing
// one sets the middle of its band) and a press on the percentage opens a small edit in which a whole
// percentage from 0 to 100 may be typed. Dialog templates place it by its window class.

#include "datawindows/CustomCtrl.h"
#include "foundation/CKepFloat.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CListBox.h"

class CDataExchange;
class KSBandTable;

inline constexpr const char* kPercentageLevelCtrlClass = "PercentageLevelCtrl";

class PercentageLevelCtrl : public CustomCtrl {
public:
    // The control's own window styles.
    static constexpr DWORD kPercentOnLeft = 0x0001;
    static constexpr DWORD kReadOnly = 0x0002;
    static constexpr int kListHeight = 67;

    // The table is not owned; nothing is drawn until one is set.
    void SetBandTable(const KSBandTable* table) { m_table = table; }
    const KSBandTable* GetBandTable() const { return m_table; }
    void SetValue(CKepFloat value);
    CKepFloat GetValue() const { return m_value; }

    // The rating as the control prints it: "%3d%%" of the value in whole percent, rounded.
    static CString PercentText(CKepFloat value);
    // The area of the band name and the area of the percentage, in client coordinates.
    void GetAreas(RECT& text, RECT& percent) const;

    // From the band list: the middle of the chosen band becomes the value.
    void PickBand(int index);
    // From the percentage edit: a whole number from 0 to 100 becomes the value; others change nothing.
    void EnterPercent(const char* text);

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    bool IsReadOnly() const { return (GetStyle() & kReadOnly) != 0; }
    void OpenBandList();
    void OpenPercentEdit(const RECT& percent);

    CKepFloat m_value;
    const KSBandTable* m_table = nullptr;
};

// The band list that drops from the control: it holds the mouse until a press ends it, and a release
// away from where it opened picks too, so that a drag from the control to a band chooses it.
class PercentageLevelListBox : public CListBox {
public:
    explicit PercentageLevelListBox(PercentageLevelCtrl* owner) : m_owner(owner) {}
    // The list under the owner (above it near the screen's bottom), the press point in list coordinates.
    BOOL Open(CPoint pressPoint);

protected:
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnCaptureChanged(CWnd* window) override;
    void PostNcDestroy() override;

private:
    bool IsInside(CPoint point) const;
    void SelectAt(CPoint point);
    void Pick();

    PercentageLevelCtrl* m_owner;
    CPoint m_pressPoint;
    bool m_stillPressed = false;
};

// The in-place edit over the percentage: Enter or leaving it hands its text to the owner, and it goes.
class PercentageLevelTextBox : public CEdit {
public:
    explicit PercentageLevelTextBox(PercentageLevelCtrl* owner) : m_owner(owner) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void Finish();

    PercentageLevelCtrl* m_owner;
    bool m_finished = false;
};

// Registers the class "PercentageLevelCtrl": double clicks, redrawn when resized, the arrow cursor.
// False when it cannot be registered (registered already included).
bool RegisterPercentageLevelCtrlClass();

// Loading shows the value, saving reads it back. Nothing happens without such a control.
void DDX_PercentageLevel(CDataExchange* exchange, int id, CKepFloat& value);
