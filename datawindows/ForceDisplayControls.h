#pragma once

// Three of the read-only controls of the force data pages: the name of the force's establishment,
// the deployment of the force, one of six postures, and the rank of its commander among the ranks of
// his service. A value outside them (a damaged file) selects nothing.

#include "foundation/controls/EnumComboBoxCtrl.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CStatic.h"

#include <cstdint>

class EstabForce;
class EstabService;

class EstabForceBox : public CStatic {
public:
    static constexpr const char* kNone = "<NONE>";

    // Shows the establishment's name, or "<NONE>" without one.
    void SetEstablishment(const EstabForce* establishment);
    const EstabForce* GetEstablishment() const { return m_establishment; }

protected:
    void PreSubclassWindow() override;

private:
    void ShowName();

    const EstabForce* m_establishment = nullptr;
};

class DeploymentCtrl : public EnumComboBoxCtrl {
public:
    DeploymentCtrl();
};

class RankComboBox : public CComboBox {
public:
    // Lists the service's ranks when it is another than the one listed, then selects the rank;
    // nothing is selected without a service or for an index outside its ranks.
    void SetRanks(const EstabService* service, int32_t rankIndex);

private:
    const EstabService* m_service = nullptr;
};
