#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenSide;
class ScenStrikeEvent;

// A side's call for an air strike on a map point: the player's from the map, the staff's from
// the doctrines. The side turns it into a strike event from its flights or its sorties of the day.
class ScenStrikeRequest : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenStrikeRequest)

public:
    static constexpr int32_t kClassID = 89;
    // Close air support from the side's flights, or sorties of the day's air availability.
    enum Kind : int32_t { kCloseAirSupport = 2, kSorties = 3 };
    // The sub-records of a day's air availability that a request may name.
    static constexpr int32_t kAirAvailabilityEntries = 3;

    ScenStrikeRequest() = default;

    // The air-availability index and the kind are stored as one byte each and read back whole.
    void Serialize(CKepArchive& archive) override;

    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    KSPoint<int32_t> GetTargetPoint() const { return m_target; }
    void SetTargetPoint(const KSPoint<int32_t>& target);
    int32_t GetAirAvailabilityIndex() const { return m_airAvailabilityIndex; }
    void SetAirAvailabilityIndex(int32_t index);
    int32_t GetStrikeKind() const { return m_strikeKind; }
    void SetStrikeKind(int32_t kind);
    int32_t GetCount() const { return m_count; }
    void SetCount(int32_t count);
    KSDateTime GetTime() const { return m_time; }
    void SetTime(const KSDateTime& time);
    // Set, the strike draws on the staff's air support; clear, on the player's.
    bool GetStaffFlag() const { return m_staffFlag; }
    void SetStaffFlag(bool staff);

    // A request names a strike only with an index 0-2 and a kind 2 or 3; a damaged one strikes
    // nothing.
    bool IsValid() const;
    // A request is never due before the side's strike delay has passed from now; the side then
    // makes the strike event it can, null when it can make none.
    ScenStrikeEvent* CheckDue();

private:
    CKepIDPtr<ScenSide> m_side;
    KSPoint<int32_t> m_target;
    int32_t m_airAvailabilityIndex = 0;
    int32_t m_strikeKind = kCloseAirSupport;
    int32_t m_count = 1;
    KSDateTime m_time;
    bool m_staffFlag = true;
};
