#pragma once

#include "foundation/KSMapViewOptions.h"
#include "mapview/Win32MapView.h"

class Win32GameDocument;

// The map view in which the map tools work, bound to the document it shows. It owns the display
// options it hands to the map view; its tools come with the map tools.
class Win32ScenarioView : public KSMapViewOptions, public Win32MapView {
public:
    Win32ScenarioView() : Win32MapView(this) {}

    using Win32MapView::GetZoomShift;
    using Win32MapView::SetZoomShift;

    // The view draws the document's map through the document's cache, at the widest zoom from the
    // map's top-left corner.
    void AttachDocument(Win32GameDocument* document);
    Win32GameDocument* GetDocument() const { return m_document; }
    // The view leaves its document, then its frame goes.
    void CloseFrame() override;
    // The view's grid follows the options.
    void OptionsChanged() override { SyncDisplayOption(); }
    // The map, then the animated objects over it, all under the animation manager's lock so that
    // the objects drawn are those of one moment of the game.
    void DrawMap(CDC* dc) override;

private:
    Win32GameDocument* m_document = nullptr;
};
