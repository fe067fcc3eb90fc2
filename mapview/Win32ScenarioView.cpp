#include "mapview/Win32ScenarioView.h"

#include "game/Win32GameDocument.h"

namespace {
constexpr int16_t kWidestZoomShift = 6;
} // namespace

void Win32ScenarioView::AttachDocument(Win32GameDocument* document) {
    m_document = document;
    SetCache(&document->GetOffscreenCache());
    SetZoomShift(kWidestZoomShift);
}

void Win32ScenarioView::CloseFrame() {
    if (Win32GameDocument* document = m_document) {
        m_document = nullptr;
        document->RemoveMapView(this);
    }
}
