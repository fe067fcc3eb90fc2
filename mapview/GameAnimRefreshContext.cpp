/*
 * Builds the selection brackets from single lines and shifts a context's draw offset for the
 * length of a scope.
 */
#include "mapview/GameAnimRefreshContext.h"

void GameAnimRefreshContext::DrawSelectionFrame(const KSRect<int32_t>& mapRect) {
    const KSColor yellow(255, 255, 0);
    const int32_t left = mapRect.GetLeft();
    const int32_t top = mapRect.GetTop();
    const int32_t right = mapRect.GetRight();
    const int32_t bottom = mapRect.GetBottom();
    // Whole-number division: a width of 31 gives arms of 10, and a side under 3 gives arms without
    // length.
    const int32_t dx = (right - left) / 3;
    const int32_t dy = (bottom - top) / 3;
    const std::pair<KSPoint<int32_t>, KSPoint<int32_t>> lines[] = {
        {{left, top}, {left + dx, top}},         {{left, top}, {left, top + dy}},
        {{right, top}, {right - dx, top}},       {{right, top}, {right, top + dy}},
        {{left, bottom}, {left + dx, bottom}},   {{left, bottom}, {left, bottom - dy}},
        {{right, bottom}, {right - dx, bottom}}, {{right, bottom}, {right, bottom - dy}},
    };
    for (const auto& [from, to] : lines)
        DrawLine(from, to, yellow, 0);
}

GameAnimSetDrawOffset::GameAnimSetDrawOffset(GameAnimRefreshContext& context, int dx, int dy)
    : m_context(context) {
    m_context.GetDrawOffset(m_savedX, m_savedY);
    // Added to the offset in force, so nested scopes add up: 5 inside -7 gives -2. They must end
    // innermost first, as each puts back what it found.
    m_context.SetDrawOffset(m_savedX + dx, m_savedY + dy);
}

GameAnimSetDrawOffset::~GameAnimSetDrawOffset() {
    m_context.SetDrawOffset(m_savedX, m_savedY);
}
