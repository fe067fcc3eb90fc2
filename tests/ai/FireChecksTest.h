#pragma once

// The staff fixture on open ground, where every force sees the others, with an Axis company that
// fires rifles reaching 1000 m and the Axis battery whose guns reach 5000 m, both stocked with
// ammunition and in full heart, so that their weapon lists round nothing away.

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabWeapon.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/OpenGroundMap.h"

class FireChecksTest : public StaffTest {
protected:
    static constexpr int32_t kRifleRange = 1000;
    static constexpr int32_t kGunRange = 5000;

    FireChecksTest() {
        EstabFireValueRow values;
        values.soft[0] = 10;
        values.bombardValue = 10;
        estab = fixture.AddTemplate(EstabForce::Figures());
        estab->SetFireValues(0, values);
        estab->SetFireValues(1, values);
        bullets = fixture.AddEstab<EstabAmmo>();
        shells = fixture.AddEstab<EstabAmmo>();
        rifle = fixture.AddWeapon(kWeaponSmallArm);
        EstabFireEntry entry = rifle->GetFireEntry(kFireAntiPersonnel);
        entry.ammo = bullets;
        entry.steps[0].range = kRifleRange;
        rifle->SetFireEntry(kFireAntiPersonnel, entry);
        gun = fixture.AddWeapon(kWeaponGun, shells, kGunRange);
        Arm(shooter, rifle, bullets);
        Arm(battery, gun, shells);
        axis.hq->GetSideIntel()->SetSize(20, 20);
    }

    void Arm(ScenRealForce* force, EstabWeapon* weapon, EstabAmmo* ammo) {
        force->SetEstabForce(estab);
        force->SetGunRatio(CKepFloat(1));
        force->SetCohesion(CKepFloat(1));
        force->SetTraining(CKepFloat(1));
        force->SetExperience(CKepFloat(1));
        force->AddEquipment(ScenUnitEquipment(weapon, 4));
        force->AddAmmo(ScenUnitAmmo(ammo, 100));
    }

    // The force's own task of the type at the point.
    ScenTask* TaskFor(ScenRealForce* force, int32_t type, const KSPoint<int32_t>& at) {
        ScenTask* task = fixture.AddTask(type, force);
        task->SetLocation(at);
        task->SetStartMinutes(StaffFixture::AtMinute(0));
        task->SetEndMinutes(StaffFixture::AtMinute(60));
        return task;
    }

    void SetReadyTime(int32_t taskType, int32_t minutes) {
        EstabCapability capability = *estab->GetCapability(taskType);
        capability.readyTime = KSDuration(minutes);
        estab->SetCapability(taskType, capability);
    }

    void AddToLayer(int32_t layer, const KSPoint<int32_t>& at) {
        axis.hq->GetSideIntel()->AddAt(layer, GridLoc(at), 50);
    }

    OpenGroundMap ground{20, 20};
    ScopedScenarioMap played{fixture.GetRoot(), ground.GetMap()};
    EstabForce* estab = nullptr;
    EstabAmmo* bullets = nullptr;
    EstabAmmo* shells = nullptr;
    EstabWeapon* rifle = nullptr;
    EstabWeapon* gun = nullptr;
    ScenRealForce* shooter = axis.companies[0];
    ScenRealForce* battery = axis.battery;
};
