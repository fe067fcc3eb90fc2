#pragma once

#include "data/estab/Estab.h"
#include "data/estab/EstabChildList.h"
#include "data/estab/EstabImages.h"
#include "data/estab/EstabRank.h"
#include "foundation/KSImage.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepVector.h"

#include <cstdint>

class EstabForce;
class EstabNation;

// A service of a nation (an army, a guard corps): the owner of force templates and of the ranks
// its commanders hold.
class EstabService : public Estab {
    KEP_DECLARE_PERSISTENT(EstabService)

public:
    static constexpr int32_t kClassID = 54;

    EstabService() = default;

    void Serialize(CKepArchive& archive) override;
    // Leaves its nation's service list, removes both images, deletes every force template of the
    // service and discards the ranks.
    void Delete() override;
    bool References(int32_t objectID) const override;

    // Null when the link is not set or names nothing the database holds.
    EstabNation* GetNation() const;
    const CKepIDPtr<EstabNation>& GetNationLink() const { return m_nation; }
    void SetNation(EstabNation* nation);
    // Clears the nation link only when it names that nation (a null nation matches a null link),
    // then counts a change.
    void ClearNationIf(const EstabNation* nation);

    const EstabChildList<EstabForce>& GetForces() const { return m_forces; }
    // Appends the force template and makes this its service.
    void AddForce(EstabForce* force);
    // Erases the first entry naming the template and clears the template's service link when it
    // names this service; both count a change.
    void RemoveForce(EstabForce* force);

    const EstabImagePair& GetImages() const { return m_images; }
    void SetImages(KSImage* first, KSImage* second);

    const CKepVector<EstabRank>& GetRanks() const { return m_ranks; }
    void AddRank(const EstabRank& rank);

private:
    CKepIDPtr<EstabNation> m_nation;
    EstabChildList<EstabForce> m_forces;
    EstabImagePair m_images;
    CKepVector<EstabRank> m_ranks;
};
