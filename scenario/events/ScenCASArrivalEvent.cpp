/*
 * Passes a due sortie to the side it belongs to: Execute calls that side's OnCASArrival with the
 * event itself, so SetSide must come before the due time or nothing arrives.
 */
#include "scenario/events/ScenCASArrivalEvent.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenSide.h"

KEP_IMPLEMENT_PERSISTENT(ScenCASArrivalEvent, ScenCASArrivalEvent::kClassID, ScenEvent::kClassID)

void ScenCASArrivalEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_side);
}

ScenSide* ScenCASArrivalEvent::GetSide() const {
    return m_side.Get();
}

void ScenCASArrivalEvent::SetSide(ScenSide* side) {
    StoreField(m_side, side);
}

void ScenCASArrivalEvent::Execute() {
    if (ScenSide* side = GetSide())
        side->OnCASArrival(this);
}
