/*
 * Moves a tracer along the line from firer to target. Step advances the tail's place on that line
 * and ends the tracer, and Refresh has GetEnds turn the place into two map points and joins them.
 * The start of the line follows the firer's icon while it lives, so the tracer stays attached to a
 * gliding unit.
 */
#include "mapview/GameAnimFiring.h"

#include "mapview/GameAnimRefreshContext.h"

#include <algorithm>

namespace {
int32_t TracerWidth(int32_t widthKind) {
    return widthKind == 2 ? 4 : widthKind == 1 ? 3 : 2;
}

KSColor TracerColour(int32_t kind) {
    switch (kind) {
    case 0:
    case 1:
    case 9:
        return KSColor(238, 206, 23);
    case 2:
    case 3:
        return KSColor(255, 0, 0);
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return KSColor(125, 125, 125);
    default:
        return KSColor(0, 0, 0);
    }
}
} // namespace

GameAnimFiring::GameAnimFiring(GameAnimForce* source, const KSPoint<int32_t>& target, int32_t widthKind,
                               int32_t kind)
    : m_target(target), m_widthKind(widthKind), m_kind(kind), m_width(TracerWidth(widthKind)),
      m_colour(TracerColour(kind)) {
    if (source) {
        m_source = source->GetHandle();
        m_lastSourcePosition = source->GetDrawPosition();
        m_sourceSeen = true;
    }
}

void GameAnimFiring::Step() {
    if (WaitsToBeSeen())
        return;
    const bool beforeMiddle = m_t.GetRaw() < kMiddleRaw;
    // The raw place runs -1637, -818, 1, 820, and so on to 4096; the eighth move gives 4915, past
    // the end. The third move, from 1 to 820, crosses the middle and makes the tracer wait.
    m_t += CKepFloat::FromRaw(kStepRaw);
    if (m_t.GetRaw() > kEndRaw)
        SetDead();
    else if (beforeMiddle && m_t.GetRaw() >= kMiddleRaw)
        StopToBeSeen();
}

void GameAnimFiring::GetEnds(KSPoint<int32_t>& from, KSPoint<int32_t>& to) {
    if (GameAnimForce* source = GetSource())
        m_lastSourcePosition = source->GetDrawPosition();
    // Both ends are kept on the line: at raw -818 the tail stays at 0 while the head is at 820,
    // and at 4096 both stand on the target.
    const CKepFloat tail = std::max(m_t, CKepFloat());
    const CKepFloat head = std::min(m_t + CKepFloat::FromRaw(kLengthRaw), CKepFloat(1));
    from = GameAnimForce::PointAlong(m_lastSourcePosition, m_target, tail);
    to = GameAnimForce::PointAlong(m_lastSourcePosition, m_target, head);
}

void GameAnimFiring::Refresh(GameAnimRefreshContext& context) {
    // A firer never seen has no place to fire from.
    if (!m_sourceSeen)
        return;
    KSPoint<int32_t> from;
    KSPoint<int32_t> to;
    GetEnds(from, to);
    context.DrawLine(from, to, m_colour, m_width);
}
