#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSColor.h"
#include "foundation/KSGeometry.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>

// A tracer that runs from a firing unit's icon to its target: 0.4 of the distance long, it grows
// out of the firer, runs along the line and shrinks into the target over 8 sub-steps.
class GameAnimFiring : public GameAnimObject {
public:
    // The tail's place along the line at the start, about -0.4, and its move per sub-step, 0.2.
    static constexpr int32_t kStartRaw = -1637;
    static constexpr int32_t kStepRaw = 819;
    // Past 1.1 the tracer has gone.
    static constexpr int32_t kEndRaw = 4506;
    // The tracer's length, 0.4.
    static constexpr int32_t kLengthRaw = 1638;
    // From here, a tail 0.2 along, the tracer waits to be drawn once before it goes on.
    static constexpr int32_t kMiddleRaw = 819;

    // The source icon is not owned and may go first; the tracer then runs from where it last saw
    // it. Made under the animation manager's lock, as it reads the icon. The width kind is 0 to 2,
    // the kind the weapon kind 0 to 11.
    GameAnimFiring(GameAnimForce* source, const KSPoint<int32_t>& target, int32_t widthKind, int32_t kind);

    // Null once the icon is gone.
    GameAnimForce* GetSource() const { return m_source ? *m_source : nullptr; }
    const KSPoint<int32_t>& GetTarget() const { return m_target; }
    int32_t GetWidthKind() const { return m_widthKind; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetWidth() const { return m_width; }
    KSColor GetColour() const { return m_colour; }
    // The tail's place along the line.
    CKepFloat GetT() const { return m_t; }
    // The tail and head of the tracer now, from the icon's draw position or the last one seen.
    void GetEnds(KSPoint<int32_t>& from, KSPoint<int32_t>& to);

    void Refresh(GameAnimRefreshContext& context) override;
    void Step() override;
    void MinuteDone() override {}

private:
    GameAnimForce::Handle m_source;
    KSPoint<int32_t> m_lastSourcePosition;
    bool m_sourceSeen = false;
    KSPoint<int32_t> m_target;
    int32_t m_widthKind;
    int32_t m_kind;
    int32_t m_width;
    KSColor m_colour;
    CKepFloat m_t = CKepFloat::FromRaw(kStartRaw);
};
