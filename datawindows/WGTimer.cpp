/*
 * Passes each timer id to the callback, which must not be empty when a timer fires.
 */
#include "datawindows/WGTimer.h"

WGTimer::WGTimer(std::function<void(UINT_PTR)> onTimer) : m_onTimer(std::move(onTimer)) {}

bool WGTimer::Create(CWnd* parent) {
    return CStatic::Create("", WS_CHILD, CRect(0, 0, 0, 0), parent, 0xFFFF) != FALSE;
}

void WGTimer::OnTimer(UINT_PTR id) {
    m_onTimer(id);
}
