/*
 * Keeps one node of the tree of commands, with links to its head force, side, player, parent and
 * sub-commands, and saves and loads them. Simple setters go through StoreField; AddSubCommand
 * extends the parent's list and sets the child's parent together, so that both ends of the link
 * agree. Deleting a command passes its sub-commands and forces up to the parent before the
 * observers are told, so they find the tree already rearranged.
 */
#include "scenario/core/ScenCommand.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenCommand, ScenCommand::kClassID, kKepDirectPersistentParent)

namespace {
// Two commands of the shipped scenarios are always drawn in these colours, which the scenarios
// rely on.
constexpr int32_t kGreyCommandID = 961;
constexpr int32_t kBlueCommandID = 960;
constexpr uint32_t kGreyCommandColour = 0xC0C0C0;
constexpr uint32_t kBlueCommandColour = 0x5CB0E9;
} // namespace

void ScenCommand::Serialize(CKepArchive& archive) {
    // The same calls write and read, so their order is the stored layout; moving one would misread
    // existing files.
    archive.SerializeStorable(m_force);
    archive.SerializeStorable(m_side);
    archive.SerializeStorable(m_player);
    archive.SerializeStorable(m_parentCommand);
    archive.SerializeStorable(m_subCommands);
    archive.SerializeStorable(m_firstColour);
    archive.SerializeStorable(m_secondColour);
    if (archive.IsStoring())
        return;
    if (GetObjectID() == kGreyCommandID) {
        m_firstColour = KSColor(kGreyCommandColour);
        m_secondColour = KSColor(KSColor::kBlack);
    } else if (GetObjectID() == kBlueCommandID) {
        m_firstColour = KSColor(kBlueCommandColour);
        m_secondColour = KSColor(KSColor::kBlack);
    }
}

void ScenCommand::Delete() {
    ScenCommand* parent = GetParentCommand();
    // The loop runs over a copy of the list, so changes to the links meanwhile cannot upset it.
    // Without a parent, the sub-commands become top commands themselves.
    for (const CKepIDPtr<ScenCommand>& entry : CKepVector<CKepIDPtr<ScenCommand>>(m_subCommands)) {
        ScenCommand* sub = entry.Get();
        if (!sub)
            continue;
        if (parent)
            AddSubCommand(parent, sub);
        else
            sub->SetParentCommand(nullptr);
    }
    ScenRealForce* head = GetForce();
    // A head force that already answers to another command is left alone, with everything below
    // it.
    if (head && head->GetCommand() == this) {
        for (const CKepIDPtr<ScenRealForce>& subUnit : head->GetSubUnits())
            ReassignForces(subUnit.Get(), parent);
        head->SetCommand(parent);
    }
    // Observers are told while the command can still be read; leaving the database comes last.
    Notify(kCommandDeleted, this);
    DeleteFromDatabase();
}

void ScenCommand::SetForce(ScenRealForce* force) {
    StoreField(m_force, force);
}

void ScenCommand::SetSide(ScenSide* side) {
    StoreField(m_side, side);
}

void ScenCommand::SetPlayer(ScenPlayer* player) {
    StoreField(m_player, player);
}

void ScenCommand::SetParentCommand(ScenCommand* parent) {
    StoreField(m_parentCommand, parent);
}

void ScenCommand::AddSubCommand(ScenCommand* parent, ScenCommand* child) {
    // The list is edited in place, without StoreField, so Changed is called for the parent by
    // hand.
    parent->m_subCommands.emplace_back(child);
    parent->Changed();
    child->SetParentCommand(parent);
}

void ScenCommand::SetFirstColour(const KSColor& colour) {
    StoreField(m_firstColour, colour);
}

void ScenCommand::SetSecondColour(const KSColor& colour) {
    StoreField(m_secondColour, colour);
}

std::string ScenCommand::GetForceName() const {
    const ScenRealForce* force = GetForce();
    return force ? force->GetFullName() : "No Force";
}

void ScenCommand::ReassignForces(ScenRealForce* force, ScenCommand* to) {
    ReassignForces(force, to, 0);
}

// The walk down stops where a damaged file makes the force tree a cycle.
void ScenCommand::ReassignForces(ScenRealForce* force, ScenCommand* to, int32_t depth) {
    // Depths from 0 up to and including kParentWalkLimit are handled. A force of another command
    // ends the descent, even if a force further down belongs to this one.
    if (!force || force->GetCommand() != this || depth > ScenRealForce::kParentWalkLimit)
        return;
    for (const CKepIDPtr<ScenRealForce>& subUnit : force->GetSubUnits())
        ReassignForces(subUnit.Get(), to, depth + 1);
    force->SetCommand(to);
}

ScenRealForce* ScenCommand::GetForce() const {
    return m_force.Get();
}

ScenSide* ScenCommand::GetSide() const {
    return m_side.Get();
}

ScenPlayer* ScenCommand::GetPlayer() const {
    return m_player.Get();
}

ScenCommand* ScenCommand::GetParentCommand() const {
    return m_parentCommand.Get();
}
