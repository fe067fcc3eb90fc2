#pragma once

#include "mapview/Win32MapView.h"

class Win32GameDocument;

// The map view in which the map tools work, bound to the document it shows. Its window, tools and
// drawing come with the map display.
class Win32ScenarioView : public Win32MapView {
public:
    // The view draws the document's map through the document's cache, at the widest zoom.
    void AttachDocument(Win32GameDocument* document);
    Win32GameDocument* GetDocument() const { return m_document; }
    // The view leaves its document, as when its frame window is destroyed.
    void CloseFrame() override;

private:
    Win32GameDocument* m_document = nullptr;
};
