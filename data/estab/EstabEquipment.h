#pragma once

#include "data/estab/Estab.h"
#include "data/estab/EstabEquipmentSize.h"
#include "data/estab/EstabImages.h"
#include "data/estab/EstabQuantityLine.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSImage.h"

#include <cstdint>
#include <string>

// The template of an item a force template lists: a weapon, a radio or a vehicle. An item may
// carry other items (the guns of a tank) as sub-equipment lines.
class EstabEquipment : public Estab {
    KEP_DECLARE_PERSISTENT(EstabEquipment)

public:
    static constexpr int32_t kClassID = 47;

    struct Figures {
        EstabEquipmentSize size{};
        // Men per item; direct fire on open-topped combat vehicles counts them.
        int32_t crew = 0;
        // Stored and carried.
        CKepFloat reliability = CKepFloat(1);

        bool operator==(const Figures&) const = default;
    };

    void Serialize(CKepArchive& archive) override;
    // Removes its image, and every force template drops its equipment line for the item.
    void Delete() override;
    bool References(int32_t objectID) const override;
    // "Weapon", "Radio" or "Vehicle".
    virtual const char* GetKindName() const = 0;

    const EstabOwnedImage& GetImage() const { return m_image; }
    void SetImage(KSImage* image);
    // Stored and carried.
    const std::string& GetSecondText() const { return m_secondText; }
    void SetSecondText(std::string text);
    const Figures& GetFigures() const { return m_figures; }
    void SetFigures(const Figures& figures);

    const EstabQuantityLines<EstabEquipment>& GetSubEquipment() const { return m_subEquipment; }
    void SetSubEquipmentQuantity(EstabEquipment* equipment, int32_t quantity);

protected:
    EstabEquipment() = default;

private:
    EstabOwnedImage m_image;
    std::string m_secondText;
    Figures m_figures;
    EstabQuantityLines<EstabEquipment> m_subEquipment;
};
