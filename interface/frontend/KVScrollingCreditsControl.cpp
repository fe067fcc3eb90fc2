/*
 * Builds and lays out the credits at the first draw, since the layout needs a device context and
 * the control's rectangle; later draws only paint.
 */
#include "interface/frontend/KVScrollingCreditsControl.h"

#include "datawindows/CreditsTable.h"

#include <utility>

KVScrollingCreditsControl::KVScrollingCreditsControl(std::string title, std::string subtitle)
    : m_title(std::move(title)), m_subtitle(std::move(subtitle)) {}

void KVScrollingCreditsControl::Draw(CDC* dc) {
    if (!m_built) {
        m_list.Build(m_title, m_subtitle, CreditsTable::kLines);
        m_list.Layout(dc, GetClientRect());
        m_built = true;
    }
    m_list.Draw(dc);
}
