#include "mapview/Win32ScenarioView.h"

#include "game/Win32GameDocument.h"

void Win32ScenarioView::AttachDocument(Win32GameDocument* document) {
    m_document = document;
    SetCache(&document->GetOffscreenCache());
    SetZoomAndScroll(kWidestShift, 0, 0);
}

void Win32ScenarioView::CloseFrame() {
    if (Win32GameDocument* document = m_document) {
        m_document = nullptr;
        document->RemoveMapView(this);
    }
    Win32MapView::CloseFrame();
}
