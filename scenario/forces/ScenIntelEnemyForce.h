#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "persistence/CKepIDPtr.h"
#include "scenario/forces/ScenBaseForce.h"

#include <cstdint>
#include <string>
#include <vector>

class ScenSide;

// How old a side's belief about an enemy force is.
enum class IntelAgeState : int32_t {
    Fresh = 0,
    Stale = 1,
    Expired = 2,
};

// What a side believes about one enemy force: a force of its own kind, so that everything that
// works on a force works on the believed picture as on an own unit. Sightings refresh the belief,
// spoiled by their quality; every rebuild of the side's influence grid lets it decay and age, and a
// belief not renewed within twice its time-out is forgotten.
class ScenIntelEnemyForce : public ScenBaseForce {
    KEP_DECLARE_PERSISTENT(ScenIntelEnemyForce)

public:
    static constexpr int32_t kClassID = 94;
    // Quality bands.
    static constexpr CKepFloat kGoodQuality = CKepFloat::FromRaw(3277);
    static constexpr CKepFloat kPoorQuality = CKepFloat::FromRaw(2048);
    static constexpr CKepFloat kQualityFloor = CKepFloat::FromRaw(410);
    // The estimate error stays within about -0.3 to +0.3.
    static constexpr CKepFloat kLeastError = CKepFloat::FromRaw(-1228);
    static constexpr CKepFloat kMostError = CKepFloat::FromRaw(1229);

    ScenIntelEnemyForce() = default;

    // The base part, then the record's own fields. Values out of range are held in range on
    // reading.
    void Serialize(CKepArchive& archive) override;
    bool IsIntelForce() const override { return true; }
    // Names, history and commander while identified; the nation and service from a poor belief
    // up, the command from a good one. Unidentified names are empty.
    char* CopyName(char* buffer, size_t size) const override;
    std::string GetName() const override;
    // Unidentified: the template's unit type and echelon.
    std::string GetFullName() const override;
    std::string GetHistory() const override;
    ScenCommander* GetCommander() const override;
    EstabService* GetService() const override;
    EstabNation* GetNation() const override;
    // The enemy force's side, not the observing side.
    ScenSide* GetSide() const override;
    ScenCommand* GetCommand() const override;
    int32_t GetTaskType() const override { return m_apparentTaskType; }
    CKepFloat GetLevelValue() const override;

    // Estimates from the shown template and the believed ratios.
    int32_t GetEquipmentQuantity(const EstabEquipment* item) const override;
    void ListEquipment(std::vector<ScenUnitEquipment>& lines) const override;
    int32_t GetAfvCount() const override;
    int32_t GetOtherVehicleCount() const override;
    int32_t GetGunCount() const override;
    int32_t GetSmallArmsCount() const override;
    int32_t GetAmmoTotal() const override;
    int32_t GetAmmoQuantity(const EstabAmmo* item) const override;
    void ListAmmo(std::vector<ScenUnitAmmo>& lines) const override;
    CKepFloat GetBasics() const override;
    CKepFloat GetFuel() const override;

    ScenRealForce* GetFirstSibling() const override { return nullptr; }
    ScenRealForce* GetPreviousSibling() const override { return nullptr; }
    ScenRealForce* GetNextSibling() const override { return nullptr; }
    ScenRealForce* GetLastSibling() const override { return nullptr; }
    ScenRealForce* GetSuperiorInCommand() const override { return nullptr; }
    ScenRealForce* GetFirstSubordinate() const override { return nullptr; }
    // 0 moving, 1 firing, 2 otherwise, as far as the side can tell.
    int32_t GetActivity() const override;
    // Where the force was at the last refresh, and where it is believed to be now.
    KSPoint<int32_t> GetLocationPoint() const override { return m_previousLocation; }
    KSPoint<int32_t> GetDestination() const override { return GetLocation(); }
    int32_t GetHeadingDirection() const override;
    KSColor GetPrimaryColour() const override { return CommandColour(GetCommand(), true); }
    KSColor GetSecondaryColour() const override { return CommandColour(GetCommand(), false); }
    int32_t GetFacingDirection() const override { return FacingOctant(GetFacing()); }
    int32_t GetSuperiorTaskType() const override { return GetTaskType(); }
    int32_t GetRecentEventTaskType() const override;

    // The record's own fields.
    // Null when unset or not loadable.
    ScenRealForce* GetRealForce() const;
    void SetRealForce(ScenRealForce* force);
    ScenSide* GetObservingSide() const;
    void SetObservingSide(ScenSide* side);
    bool IsIdentified() const { return m_identified; }
    // Identified, the record shows the real force's own template.
    void SetIdentified(bool identified);
    CKepFloat GetQuality() const { return m_quality; }
    CKepFloat GetEstimateError() const { return m_estimateError; }
    KSDateTime GetLastSeenTime() const { return m_lastSeen; }
    KSDuration GetTimeout() const { return m_timeout; }
    KSPoint<int32_t> GetPreviousLocation() const { return m_previousLocation; }
    // Whether the record stands for a force the passes can work on: its real force loads.
    bool IsValid() const { return GetRealForce() != nullptr; }

    // A sighting of the quality; 0 or less: the force was looked for and is not there.
    void UpdateFromObservation(CKepFloat quality);
    // Decay, ageing and map status for one rebuild of the side's grid.
    void Refresh();
    // How old the belief is; an expired belief is forgotten. Game thread only.
    IntelAgeState GetAgeState();
    // The same answer without forgetting anything, for the interface.
    IntelAgeState PeekAgeState() const;
    // "Current", "Recent", "1 Hour" or "n Hours" since the last sighting.
    std::string GetAgeText() const;
    // "Excellent", "Good", "Poor" or "Vague".
    std::string GetQualityText() const;
    // Makes the record a perfect picture of its real force. Game thread only.
    void CopyFromRealForce();

private:
    void Forget();
    void PickTemplate();
    void ApplyActivity(const ScenRealForce& force, CKepFloat quality);
    void ApplyQuality(CKepFloat quality);
    void ApplyEstimateError(CKepFloat quality);
    void ApplyStrengths(const ScenRealForce& force);
    // The template's full figure times a ratio; 0 for nothing, else at least 1.
    static int32_t Estimate(int32_t full, CKepFloat ratio);
    // A template line's quantity times the ratio that goes with its kind of equipment.
    int32_t EstimateEquipment(const EstabEquipment* item, int32_t full) const;
    // Minutes since the last sighting; 0 when it lies ahead.
    int32_t GetAgeMinutes() const;

    CKepIDPtr<ScenRealForce> m_realForce;
    CKepIDPtr<ScenSide> m_observingSide;
    bool m_identified = false;
    int32_t m_apparentTaskType = 13;
    CKepFloat m_quality;
    CKepFloat m_estimateError;
    KSDateTime m_lastSeen = KSDateTime::FromMinutes(0);
    KSDuration m_timeout = KSDuration(0);
    KSPoint<int32_t> m_previousLocation = kNullLocation;
};
