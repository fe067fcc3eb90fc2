#pragma once

#include "data/estab/EstabEquipment.h"
#include "foundation/CKepFloat.h"

#include <cstdint>

// A radio template. Its codes and figures are stored and carried; force templates name radios
// for their four nets.
class EstabRadio : public EstabEquipment {
    KEP_DECLARE_PERSISTENT(EstabRadio)

public:
    static constexpr int32_t kClassID = 52;

    struct RadioFigures {
        int32_t netType = 1;
        int32_t frequencyType = 1;
        int32_t radioFigure1 = 5000;
        CKepFloat radioFigure2 = CKepFloat(30);

        bool operator==(const RadioFigures&) const = default;
    };

    EstabRadio() = default;

    void Serialize(CKepArchive& archive) override;
    // Empties every force template's radio slots that name it, then as any equipment.
    void Delete() override;
    const char* GetKindName() const override { return "Radio"; }

    const RadioFigures& GetRadioFigures() const { return m_radioFigures; }
    void SetRadioFigures(const RadioFigures& figures);

private:
    RadioFigures m_radioFigures;
};
