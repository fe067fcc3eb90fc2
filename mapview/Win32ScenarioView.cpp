#include "mapview/Win32ScenarioView.h"

#include "foundation/ThreadResource.h"
#include "game/Win32GameDocument.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32GameAnimRefreshContext.h"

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

void Win32ScenarioView::DrawMap(CDC* dc) {
    GameAnimManager& manager = GameAnimManager::Instance();
    ThreadResourceLock lock(manager.GetLock());
    Win32MapView::DrawMap(dc);
    const CPoint origin = GetMapOrigin();
    Win32GameAnimRefreshContext context(dc, -origin.x, -origin.y, this);
    manager.Refresh(context);
}
