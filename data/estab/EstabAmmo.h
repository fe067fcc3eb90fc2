#pragma once

#include "data/estab/Estab.h"

#include <cstdint>

// An ammunition template. The game uses it as an identity: which weapons fire it and how much a
// force carries; its two values are stored and carried.
class EstabAmmo : public Estab {
    KEP_DECLARE_PERSISTENT(EstabAmmo)

public:
    static constexpr int32_t kClassID = 56;

    struct Figures {
        int32_t ammoValue = 0;
        int32_t ammoTypeCode = 0;

        bool operator==(const Figures&) const = default;
    };

    EstabAmmo() = default;

    void Serialize(CKepArchive& archive) override;
    // Empties the fire entries of every weapon that fire it, and every force template drops its
    // ammunition line for it.
    void Delete() override;

    const Figures& GetFigures() const { return m_figures; }
    void SetFigures(const Figures& figures);

private:
    Figures m_figures;
};
