/*
 * Walks the stored objects of an establishment database, loads each one and collects readable
 * messages about what is wrong with it. CheckClass does the loading and catches read failures,
 * CheckObject picks the checks by the object's type, and these rest on a few shared helpers for
 * links, lists, codes and counts. Errors decide the result, while warnings are only collected.
 * Formation types are gathered along the way and compared with the full range at the end.
 */
#include "data/estab/EstabValidator.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "persistence/CKepClassLoop.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"

#include <vector>

namespace {
// Starts each message with the class name and object ID, and adds the name in quotes for an Estab:
// ID 7 named Axis ends in 7 "Axis". Other persistent objects have no such name, hence the cast.
std::string Describe(const CKepPersistent& object) {
    std::string text = object.GetClass().GetName();
    text.append(" ").append(std::to_string(object.GetObjectID()));
    if (const auto* named = dynamic_cast<const Estab*>(&object))
        text.append(" \"").append(named->GetName()).append("\"");
    return text;
}

// Numbers entries from 1 for the reader: index 0 of the nations becomes "nation 1".
std::string Entry(const char* what, size_t index) {
    return std::string(what) + " " + std::to_string(index + 1);
}
} // namespace

bool EstabValidator::Open(const std::string& path) {
    if (!m_database.Open(path, CKepDatabase::kReadOnly)) {
        // The failure is recorded as an error too, so a caller who gets false finds the reason in
        // GetErrors.
        m_errors.push_back("Cannot open " + path + " as a database file");
        return false;
    }
    return Check();
}

bool EstabValidator::Check() {
    for (CKepClassIterator kind(Estab::kClassID, m_database.GetRegistry()); !kind.AtEnd(); kind.Next())
        CheckClass(kind.GetID());
    // Formation effects get a pass of their own beside the Estab kinds. It must come before the
    // presence check, which reads the set of types this pass fills.
    CheckClass(EstabFormationEffects::kClassID);
    CheckFormationTypesPresent();
    // Warnings do not count here: a file with warnings alone passes.
    return m_errors.empty();
}

void EstabValidator::CheckClass(int32_t classID) {
    for (CKepClassLoop loop(&m_database, classID); !loop.IsFinished(); loop.Next()) {
        // Built from the class and the loop's ID rather than from the object, since it is needed
        // when the object cannot be loaded.
        const std::string identity = std::string(m_database.GetRegistry()->GetClassName(classID)) + " " +
                                     std::to_string(loop.GetObjectID());
        const CKepPersistent* object = nullptr;
        try {
            object = loop.GetObject();
        } catch (const CKepException& error) {
            m_errors.push_back(identity + " cannot be read: " + error.what());
            // One unreadable object does not end the check; the loop goes on, so a single run
            // reports as many problems as it can.
            continue;
        }
        if (!object) {
            m_errors.push_back(identity + " cannot be read");
            continue;
        }
        // Following a reference loads the object it names, which may itself be damaged.
        try {
            CheckObject(*object);
        } catch (const CKepException& error) {
            // The object itself did load, so Error can describe it. Its remaining checks are
            // skipped, and the loop moves on to the next object.
            Error(*object, std::string("refers to an object that cannot be read: ") + error.what());
        }
    }
}

void EstabValidator::CheckObject(const CKepPersistent& object) {
    // The equipment cast also catches weapons, vehicles and radios; CheckEquipment then tells the
    // first two apart. An object of none of these types has passed by being readable and gets no
    // further check.
    if (const auto* side = dynamic_cast<const EstabSide*>(&object))
        CheckSide(*side);
    else if (const auto* nation = dynamic_cast<const EstabNation*>(&object))
        CheckNation(*nation);
    else if (const auto* service = dynamic_cast<const EstabService*>(&object))
        CheckService(*service);
    else if (const auto* force = dynamic_cast<const EstabForce*>(&object))
        CheckForce(*force);
    else if (const auto* equipment = dynamic_cast<const EstabEquipment*>(&object))
        CheckEquipment(*equipment);
    else if (const auto* effects = dynamic_cast<const EstabFormationEffects*>(&object))
        CheckFormationEffects(*effects);
}

void EstabValidator::CheckSide(const EstabSide& side) {
    CheckChildren(side, "nation", side.GetNations());
    CheckLink(side, "first image", side.GetImages().first);
    CheckLink(side, "second image", side.GetImages().second);
}

void EstabValidator::CheckNation(const EstabNation& nation) {
    CheckLink(nation, "side", nation.GetSideLink());
    CheckChildren(nation, "service", nation.GetServices());
    CheckLink(nation, "first image", nation.GetImages().first);
    CheckLink(nation, "second image", nation.GetImages().second);
}

void EstabValidator::CheckService(const EstabService& service) {
    CheckLink(service, "nation", service.GetNationLink());
    CheckChildren(service, "force template", service.GetForces());
    CheckLink(service, "first image", service.GetImages().first);
    CheckLink(service, "second image", service.GetImages().second);
}

void EstabValidator::CheckForce(const EstabForce& force) {
    const EstabForce::Figures& figures = force.GetFigures();
    // Each code is held against the name table of its own field, so a table that gains a name
    // widens the accepted range with it.
    CheckCode(force, "branch", figures.branch, kForceBranchNames);
    CheckCode(force, "echelon", figures.echelon, kEchelonNames);
    CheckCode(force, "combat class", figures.combatClass, kCombatClassNames);
    CheckCode(force, "target class", figures.targetClass, kTargetClassNames);
    CheckCode(force, "movement class", figures.movementClass, kMovementClassNames);
    CheckCode(force, "unit type", force.GetIcon().unitType, kUnitTypeNames);
    CheckNotNegative(force, "personnel", figures.personnel);
    CheckNotNegative(force, "full stock", figures.fullStock);
    for (int32_t tally : figures.fullTallies)
        CheckNotNegative(force, "full-strength tally", tally);
    CheckLink(force, "service", force.GetServiceLink());
    CheckLines(force, "sub-force", force.GetSubForces());
    CheckLines(force, "equipment", force.GetEquipment());
    CheckLines(force, "ammunition", force.GetAmmo());
    // Nets count from 0 but are reported from 1, so net 0 appears as "radio 1".
    for (int32_t net = 0; net < EstabForce::kRadioCount; ++net)
        CheckLink(force, Entry("radio", static_cast<size_t>(net)), force.GetRadioLink(net));
    CheckCapabilities(force);
    CheckSubForceCycle(force);
}

void EstabValidator::CheckCapabilities(const EstabForce& force) {
    for (int32_t taskType = 0; taskType < kTaskTypeCount; ++taskType) {
        // The pointer is used without a test, so there must be a capability for each task type
        // below kTaskTypeCount.
        const EstabCapability& capability = *force.GetCapability(taskType);
        const std::string what = std::string("capability for \"") + kTaskTypeNames[taskType] + "\": ";
        // Doctrine types are themselves task types, so the table that names the capability also
        // bounds its two codes.
        CheckCode(force, what + "plan doctrine type", capability.planDoctrineType, kTaskTypeNames);
        CheckCode(force, what + "task doctrine type", capability.taskDoctrineType, kTaskTypeNames);
    }
}

// Anything that walks the organisation of a force would never end on a template that contains
// itself.
void EstabValidator::CheckSubForceCycle(const EstabForce& force) {
    // A depth-first walk with its own stack instead of recursion. The seen set lets each sub-force
    // in once, which ends the walk even on a loop that does not pass through this template. With D
    // holding A, and A, B and C holding each other in a ring, the walk from D ends without an
    // error, while A, B and C each report themselves.
    std::set<const EstabForce*> seen;
    std::vector<const EstabForce*> pending = {&force};
    while (!pending.empty()) {
        const EstabForce* current = pending.back();
        pending.pop_back();
        for (const EstabAssForce& line : current->GetSubForces()) {
            const EstabForce* sub = line.item.Get();
            // Tested before the seen set, so the starting template need not be in it, and a
            // template that lists itself directly is found in the first round.
            if (sub == &force) {
                Error(force, "contains itself through its sub-forces");
                return;
            }
            // A line that resolves to nothing is skipped here; CheckLines deals with it.
            if (sub && seen.insert(sub).second)
                pending.push_back(sub);
        }
    }
}

void EstabValidator::CheckEquipment(const EstabEquipment& equipment) {
    CheckLink(equipment, "image", equipment.GetImage());
    CheckNotNegative(equipment, "crew", equipment.GetFigures().crew);
    CheckLines(equipment, "sub-equipment", equipment.GetSubEquipment());
    if (const auto* weapon = dynamic_cast<const EstabWeapon*>(&equipment)) {
        CheckCode(equipment, "weapon type", weapon->GetWeaponFigures().weaponType, kWeaponTypeNames);
        for (int32_t fireType = 0; fireType < EstabWeapon::kFireEntryCount; ++fireType) {
            const EstabFireEntry& entry = weapon->GetFireEntry(fireType);
            // The slot's index names the entry in the message, while the code checked below is the
            // one stored inside the entry, which can differ from its slot.
            const std::string what = std::string("fire entry \"") + kFireTypeNames[fireType] + "\"";
            CheckCode(equipment, what + " fire type", entry.fireType, kFireTypeNames);
            CheckLink(equipment, what + " ammunition", entry.ammo);
        }
    } else if (const auto* vehicle = dynamic_cast<const EstabVehicle*>(&equipment)) {
        CheckCode(equipment, "vehicle type", vehicle->GetVehicleFigures().vehicleType, kVehicleTypeNames);
        CheckNotNegative(equipment, "troop capacity", vehicle->GetVehicleFigures().troopCapacity);
    }
}

void EstabValidator::CheckFormationEffects(const EstabFormationEffects& effects) {
    const int32_t type = effects.GetFormationType();
    // Only known types enter the set, and several records of one type count once. An unknown type
    // therefore cannot hide a gap from CheckFormationTypesPresent.
    if (kFormationTypeNames.Contains(type))
        m_formationTypes.insert(type);
    else
        Warning(effects,
                "formation type " + std::to_string(type) + " has no place among 0-12 and is ignored");
}

void EstabValidator::CheckFormationTypesPresent() {
    // The bound is inclusive: kFormationInSitu is itself looked for.
    for (int32_t type = 0; type <= kFormationInSitu; ++type)
        if (!m_formationTypes.contains(type))
            m_warnings.push_back(std::string("No formation effects for \"") + kFormationTypeNames[type] +
                                 "\"");
}

template <class T>
void EstabValidator::CheckLink(const CKepPersistent& owner, const std::string& what,
                               const CKepIDPtr<T>& link) {
    // An empty link is fine and stays silent; only one that is set and resolves to nothing is
    // reported. Get may load the target, and a CKepException from that is caught in CheckClass.
    if (!link.IsNull() && !link.Get())
        Warning(owner, what + " names nothing of its kind in the file and is taken as not set");
}

template <class List>
void EstabValidator::CheckChildren(const CKepPersistent& owner, const char* what, const List& children) {
    for (size_t index = 0; index < children.size(); ++index)
        CheckLink(owner, Entry(what, index), children[index]);
}

template <class T>
void EstabValidator::CheckLines(const CKepPersistent& owner, const char* what,
                                const EstabQuantityLines<T>& lines) {
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string line = Entry(what, index) + " line";
        // The two tests are independent, so one line can give both an error and a warning. A
        // quantity of 0 is accepted.
        if (lines[index].quantity < 0)
            Error(owner, line + " has the negative quantity " + std::to_string(lines[index].quantity));
        if (!lines[index].item.IsNull() && !lines[index].item.Get())
            Warning(owner, line + " names nothing of its kind in the file and is ignored");
    }
}

template <size_t N>
void EstabValidator::CheckCode(const CKepPersistent& owner, const std::string& what, int32_t code,
                               const KSNameTable<N>& names) {
    // The message derives the range from the table: with 5 names, code 5 is reported as outside
    // 0-4.
    if (!names.Contains(code))
        Error(owner,
              what + " " + std::to_string(code) + " is outside 0-" + std::to_string(names.GetCount() - 1));
}

void EstabValidator::CheckNotNegative(const CKepPersistent& owner, const char* what, int32_t value) {
    if (value < 0)
        Error(owner, std::string(what) + " is negative (" + std::to_string(value) + ")");
}

void EstabValidator::Error(const CKepPersistent& object, const std::string& text) {
    // An entry in this list is what makes Check return false; Warning differs only in the list it
    // fills.
    m_errors.push_back(Describe(object) + ": " + text);
}

void EstabValidator::Warning(const CKepPersistent& object, const std::string& text) {
    m_warnings.push_back(Describe(object) + ": " + text);
}
