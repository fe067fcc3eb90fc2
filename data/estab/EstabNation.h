#pragma once

#include "data/estab/Estab.h"
#include "data/estab/EstabChildList.h"
#include "data/estab/EstabImages.h"
#include "foundation/KSImage.h"
#include "persistence/CKepIDPtr.h"

#include <cstdint>
#include <string>

class EstabService;
class EstabSide;

// A nation of a side; it holds the services whose force templates a scenario's forces name.
class EstabNation : public Estab {
    KEP_DECLARE_PERSISTENT(EstabNation)

public:
    static constexpr int32_t kClassID = 50;

    EstabNation() = default;

    void Serialize(CKepArchive& archive) override;
    // Leaves its side's nation list, removes both images, then deletes every service of the
    // nation and with them their force templates.
    void Delete() override;
    bool References(int32_t objectID) const override;

    const std::string& GetNationality() const { return m_nationality; }
    void SetNationality(std::string nationality);

    // Null when the link is not set or names nothing the database holds.
    EstabSide* GetSide() const;
    const CKepIDPtr<EstabSide>& GetSideLink() const { return m_side; }
    void SetSide(EstabSide* side);
    // Clears the side link only when it names that side (a null side matches a null link), then
    // counts a change.
    void ClearSideIf(const EstabSide* side);

    const EstabChildList<EstabService>& GetServices() const { return m_services; }
    // Appends the service and makes this its nation.
    void AddService(EstabService* service);
    // Erases the first entry naming the service and clears the service's nation link when it
    // names this nation; both count a change.
    void RemoveService(EstabService* service);

    const EstabImagePair& GetImages() const { return m_images; }
    void SetImages(KSImage* first, KSImage* second);

private:
    std::string m_nationality;
    CKepIDPtr<EstabSide> m_side;
    EstabChildList<EstabService> m_services;
    EstabImagePair m_images;
};
