#pragma once

#include "data/estab/Estab.h"
#include "data/estab/EstabChildList.h"
#include "data/estab/EstabImages.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSImage.h"
#include "persistence/CKepIDPtr.h"

#include <cstdint>

class EstabNation;

// One side of the battle in template form, at the top of the tree of nations, services and force
// templates. Its name is the side's name in the game; the name "Axis" selects that side's own
// resupply factors and end-of-game letters.
class EstabSide : public Estab {
    KEP_DECLARE_PERSISTENT(EstabSide)

public:
    static constexpr int32_t kClassID = 55;

    struct Figures {
        // Stored and carried.
        CKepFloat sideFactor = CKepFloat::FromRaw(CKepFloat::kOne * 5 / 2);
        // Influence thresholds of enemy forces whose template is not "Hard", and of "Hard" ones.
        int32_t softInfluenceThreshold = 0;
        int32_t hardInfluenceThreshold = 0;

        bool operator==(const Figures&) const = default;
    };

    EstabSide() = default;

    void Serialize(CKepArchive& archive) override;
    // Removes both images, then deletes every nation of the side and with them their services
    // and force templates.
    void Delete() override;
    bool References(int32_t objectID) const override;

    const EstabChildList<EstabNation>& GetNations() const { return m_nations; }
    // Appends the nation and makes this its side.
    void AddNation(EstabNation* nation);
    // Erases the first entry naming the nation and clears the nation's side link when it names
    // this side; both count a change.
    void RemoveNation(EstabNation* nation);

    const EstabImagePair& GetImages() const { return m_images; }
    void SetImages(KSImage* first, KSImage* second);

    const Figures& GetFigures() const { return m_figures; }
    void SetFigures(const Figures& figures);

private:
    EstabChildList<EstabNation> m_nations;
    EstabImagePair m_images;
    Figures m_figures;
};
