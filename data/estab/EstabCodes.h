#pragma once

#include "foundation/KSNameTable.h"

#include <cstdint>

// The codes that establishment templates classify forces and equipment by, with their display
// names. Templates store them as single bytes; the tables say which values are known.

enum ForceBranch : int32_t {
    kBranchInfantry = 0,
    kBranchArmour = 1,
    kBranchArtillery = 2,
    kBranchLogistics = 3,
};
inline constexpr KSNameTable<4> kForceBranchNames{{"Infantry", "Armour", "Artillery", "Logistics"}};

enum Echelon : int32_t {
    kEchelonArmyGroup = 0,
    kEchelonArmy = 1,
    kEchelonCorps = 2,
    kEchelonDivision = 3,
    kEchelonBrigade = 4,
    kEchelonBattalion = 5,
    kEchelonCompany = 6,
    kEchelonPlatoon = 7,
    kEchelonSection = 8,
};
inline constexpr KSNameTable<9> kEchelonNames{
    {"Army Group", "Army", "Corps", "Division", "Brigade", "Battalion", "Company", "Platoon", "Section"}};

enum CombatClass : int32_t {
    kCombatLine = 0,
    kCombatLineSupport = 1,
    kCombatSupport = 2,
    kCombatHQ = 3,
    kCombatBase = 4,
    kCombatStatic = 5,
};
inline constexpr KSNameTable<6> kCombatClassNames{
    {"Line", "Line Support", "Support", "HQ", "Base", "Static"}};

enum TargetClass : int32_t {
    kTargetHard = 0,
    kTargetMixed = 1,
    kTargetSoft = 2,
};
inline constexpr KSNameTable<3> kTargetClassNames{{"Hard", "Mixed", "Soft"}};

// Half-tracked, tracked and wheeled forces are motorised; air, sea and sub are named but no
// template uses them.
enum MovementClass : int32_t {
    kMovementBicycle = 0,
    kMovementFoot = 1,
    kMovementHalfTracked = 2,
    kMovementHorse = 3,
    kMovementTracked = 4,
    kMovementWheeled = 5,
    kMovementAir = 6,
    kMovementSea = 7,
    kMovementSub = 8,
};
inline constexpr KSNameTable<9> kMovementClassNames{
    {"Bicycle", "Foot", "Half-Tracked", "Horse", "Tracked", "Wheeled", "Air", "Sea", "Sub"}};

enum UnitType : int32_t {
    kUnitArmoured = 0,
    kUnitAssaultGun = 1,
    kUnitLightArmoured = 2,
    kUnitArmouredCar = 3,
    kUnitArtillery = 4,
    kUnitAntiTankGun = 5,
    kUnitHeavyFlak = 6,
    kUnitLightFlak = 7,
    kUnitRocket = 8,
    kUnitSelfPropelledArtillery = 9,
    kUnitEngineer = 10,
    kUnitBridgingEngineer = 11,
    kUnitMechanisedInfantry = 12,
    kUnitMotorisedInfantry = 13,
    kUnitInfantry = 14,
    kUnitParachuteInfantry = 15,
    kUnitHQ = 16,
    kUnitHeavyMachineGun = 17,
    kUnitMortar = 18,
    kUnitBase = 19,
};
// "Assult Gun" is spelt as the game has always shown it.
inline constexpr KSNameTable<20> kUnitTypeNames{{
    "Armoured",
    "Assult Gun",
    "Light Armoured",
    "Armoured Car",
    "Artillery",
    "Anti Tank Gun",
    "Heavy Flak",
    "Light Flak",
    "Rocket",
    "Self Propelled Artillery",
    "Engineer",
    "Bridging Engineer",
    "Mechanised Infantry",
    "Motorised Infantry",
    "Infantry",
    "Parachute Infantry",
    "HQ",
    "Heavy Machine Gun",
    "Mortar",
    "Base",
}};

// Mortars, guns and rocket launchers fire indirectly.
enum WeaponType : int32_t {
    kWeaponSmallArm = 0,
    kWeaponRPG = 1,
    kWeaponMortar = 2,
    kWeaponGun = 3,
    kWeaponRocketLauncher = 4,
    kWeaponOther = 5,
};
inline constexpr KSNameTable<6> kWeaponTypeNames{
    {"Small Arm", "RPG", "Mortar", "Gun", "Rocket Launcher", "Other"}};

// The index of a weapon's fire entry. Direct fire uses the anti-armour and anti-personnel entries,
// bombardment the bombard entry.
enum FireType : int32_t {
    kFireAntiAircraft = 0,
    kFireAntiArmour = 1,
    kFireAntiPersonnel = 2,
    kFireBombard = 3,
    kFireSmoke = 4,
};
inline constexpr KSNameTable<5> kFireTypeNames{
    {"Anti Aircraft", "Anti Armour", "Anti Personnel", "Bombard", "Smoke"}};

// Types 1 to 6 are combat vehicles.
enum VehicleType : int32_t {
    kVehicleDummy = 0,
    kVehicleTank = 1,
    kVehicleTankDestroyer = 2,
    kVehicleAssaultGun = 3,
    kVehicleSelfPropelledArtillery = 4,
    kVehicleArmouredCar = 5,
    kVehicleOther = 6,
    kVehicleTruck = 7,
    kVehicleCar = 8,
    kVehicleMotorCycle = 9,
    kVehicleConstruction = 10,
};
inline constexpr KSNameTable<11> kVehicleTypeNames{{
    "Dummy",
    "AFV Tank",
    "AFV Tank Destroyer",
    "AFV Aslt Gun",
    "AFV SP Arty",
    "AFV Arm Car",
    "Other",
    "Truck",
    "Car",
    "Motor Cycle",
    "Construction Vehicle",
}};
