#pragma once

// The force data window: a modeless property sheet with everything the player may know about one
// force. One window exists per force, kept in a process-wide list in the order of opening; asking
// again for the same force brings its window forward. It refreshes after every game minute, closes
// when its force is deleted, and every one closes when the scenario document closes.

#include "datawindows/DataToolBar.h"
#include "datawindows/ForceDataRecord.h"
#include "datawindows/KSPropertySheet.h"
#include "foundation/KSObserver.h"

#include <vector>

class ScenBaseForce;

class ForceDataWindow : public KSPropertySheet, public KSObserver {
public:
    static constexpr int kToolBarAnchorId = 5008;
    static constexpr int kButtonWidth = 20;
    static constexpr int kButtonHeight = 16;

    // Opens the force's window, or brings the one open forward. Nothing shows when the dialog cannot
    // be made.
    static void ShowForForce(ScenBaseForce* force, CWnd* owner);
    static void CloseAll();
    // The open windows, in the order of opening.
    static const std::vector<ForceDataWindow*>& GetOpenWindows();

    ~ForceDataWindow() override;

    ScenBaseForce& GetForce() const { return *m_force; }
    const ForceDataRecord& GetRecord() const { return m_record; }
    ForceDataRecord& GetRecord() { return m_record; }
    const DataToolBar& GetToolBar() const { return m_toolBar; }
    // Whether the pages may write back into the record.
    virtual bool IsEditable() const = 0;

    void Refresh();
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    void ReceiveNotification(std::int32_t code, void* data) override;

protected:
    ForceDataWindow(ScenBaseForce* force, CWnd* owner);

    void OnPageChanged(KSPropertyPage* previous) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    void UpdateCurrentPage();
    void ReloadRecord();

    ScenBaseForce* m_force;
    CWnd* m_owner;
    ForceDataRecord m_record;
    DataToolBar m_toolBar;
};

// The window of the game: read-only, with the Summary, Strength and Commander pages.
class ForceDataViewWindow : public ForceDataWindow {
public:
    ForceDataViewWindow(ScenBaseForce* force, CWnd* owner);
    bool IsEditable() const override { return false; }
};
