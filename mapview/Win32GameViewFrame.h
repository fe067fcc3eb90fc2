#pragma once

#include "mapview/Win32ScenarioViewFrame.h"

class Win32GameDocument;

// The frame the game document makes for itself: an undecorated frame showing an in-game view of
// the document.
class Win32GameViewFrame : public Win32ScenarioViewFrame {
public:
    explicit Win32GameViewFrame(Win32GameDocument& document) : m_document(document) {}

    Win32GameDocument& GetDocument() const { return m_document; }

    // A new in-game view.
    Win32MapView* CreateView() override;
    // No caption and no border: only visible, as a child of the frame's parent.
    BOOL PreCreateWindow(CREATESTRUCT& create) override;
    // The view made shows the document.
    int OnCreate(LPCREATESTRUCT create) override;

private:
    Win32GameDocument& m_document;
};
