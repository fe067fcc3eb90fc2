#pragma once

// The demo's drawn dialog: the "Convoy Orders" template converted, with tooltips on a few controls
// (made by the dialog itself in place of the template's), its lists, tabs and option cycler filled
// when it initialises, and every notification it receives written to its log.

#include "wgui/window/WGDialog.h"

#include <functional>

class DemoDialog : public WGDialog {
public:
    DemoDialog();

    // Called at the end of the dialog's initialisation.
    void SetInitialisedHandler(std::function<void()> handler) { m_initialised = std::move(handler); }

    bool CreateReplacementControl(UINT controlId, WGControl** result) override;
    void OnInitDialog() override;
    void ReceiveNotification(int code, WGControl* sender) override;

    template <class Control>
    Control* Find(UINT id) {
        return static_cast<Control*>(GetControl(id));
    }

private:
    void FillPages();
    void Log(const char* line);

    std::function<void()> m_initialised;
};
