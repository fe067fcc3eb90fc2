#pragma once

#include "foundation/CKepFloat.h"

#include <string>

// The platform side of the progress window that shows while the interface thread is busy. The
// working-message stack (KSWorkingWindowDisplay) drives the current one.
class KSWorkingWindow {
public:
    KSWorkingWindow() = default;
    // Stops being the current working window.
    virtual ~KSWorkingWindow();
    KSWorkingWindow(const KSWorkingWindow&) = delete;
    KSWorkingWindow& operator=(const KSWorkingWindow&) = delete;

    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void SetTitle(const std::string& title, const std::string& text) = 0;
    virtual void SetMessage(const std::string& message) = 0;
    // The message followed by " (n%)", n the whole part of fraction x 100.
    virtual void SetMessagePercent(const std::string& message, CKepFloat fraction);
};

// The message followed by " (n%)", n the whole part of fraction x 100 (20.12 multiply).
std::string MessageWithPercent(const std::string& message, CKepFloat fraction);

// Null until a working window is set; then the working-message stack shows nothing.
KSWorkingWindow* GetWorkingWindow();
void SetWorkingWindow(KSWorkingWindow* window);
