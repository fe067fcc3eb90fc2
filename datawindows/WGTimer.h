#pragma once

// An invisible child window that takes the timer messages of a drawn dialog, which has no window of
// its own to receive them, and hands each timer id to the dialog.

#include "platform/framework/CStatic.h"

#include <functional>

class WGTimer : public CStatic {
public:
    explicit WGTimer(std::function<void(UINT_PTR)> onTimer);

    // An empty rectangle with the id 0xFFFF in the parent window; false when it cannot be made.
    bool Create(CWnd* parent);

protected:
    void OnTimer(UINT_PTR id) override;

private:
    std::function<void(UINT_PTR)> m_onTimer;
};
