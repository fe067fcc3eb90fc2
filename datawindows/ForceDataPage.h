#pragma once

// The pages of the force data window: Summary, Strength and Commander. Each shows the window's
// record; what the record does not hold (the weapon values, the superior and the bridge count's
// visibility) is read from the force itself whenever the page is shown. Every page is display-only.

#include "datawindows/ForceDisplayControls.h"
#include "datawindows/ForceIconCtrl.h"
#include "datawindows/KSPropertySheet.h"
#include "datawindows/UnitHoldingsListCtrl.h"
#include "foundation/CKepFloat.h"

#include <string>

class ForceDataWindow;
class KSBandTable;
struct ForceDataRecord;
class ScenBaseForce;

class ForceDataPage : public KSPropertyPage {
public:
    using KSPropertyPage::KSPropertyPage;

    BOOL OnInitDialog() override;
    // Shows the record of the window.
    void Update();
    // A 20.12 value as a decimal number of up to 15 significant digits ("%.15g").
    static std::string DecimalText(CKepFloat value);

protected:
    // Once, when the page's dialog is made.
    virtual void SetUpControls() {}
    virtual void Load(const ForceDataRecord& record, const ScenBaseForce& force) = 0;

    ForceDataWindow& GetWindow() const;
    void SetText(int id, const std::string& text);
    void SetDecimal(int id, CKepFloat value) { SetText(id, DecimalText(value)); }
    void SetLevel(int id, CKepFloat value);
    void SetLevelTable(int id, const KSBandTable& table);
    void OnOK() override {}
    void OnCancel() override {}

private:
    ForceIconCtrl m_symbol;
};

class ForceDataPageSummary : public ForceDataPage {
public:
    static constexpr int kRemoveFromMapId = 5345;
    // The status names by map status; another status (a damaged file) shows an empty text.
    static const char* StatusName(int32_t mapStatus);

    ForceDataPageSummary();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void SetUpControls() override;
    void Load(const ForceDataRecord& record, const ScenBaseForce& force) override;

private:
    void ShowStatus(int32_t mapStatus);

    EstabForceBox m_establishment;
    ForceIconCtrl m_superior;
    DeploymentCtrl m_deployment;
};

class ForceDataPageStrength : public ForceDataPage {
public:
    ForceDataPageStrength();

protected:
    void SetUpControls() override;
    void Load(const ForceDataRecord& record, const ScenBaseForce& force) override;

private:
    UnitEquipmentListCtrl m_equipment;
    UnitAmmoListCtrl m_ammunition;
};

class ForceDataPageCommander : public ForceDataPage {
public:
    ForceDataPageCommander();

protected:
    void SetUpControls() override;
    void Load(const ForceDataRecord& record, const ScenBaseForce& force) override;

private:
    RankComboBox m_rank;
};
