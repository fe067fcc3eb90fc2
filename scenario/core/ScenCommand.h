#pragma once

#include "foundation/KSColor.h"
#include "foundation/KSSubject.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <string>

class ScenPlayer;
class ScenRealForce;
class ScenSide;

// What one player commands: a head force with the forces below it, on one side, with the two
// colours its forces are drawn in, in a tree of commands. Through its player a force learns whether
// a person commands it.
class ScenCommand : public CKepPersistent, public KSSubject {
    KEP_DECLARE_PERSISTENT(ScenCommand)

public:
    static constexpr int32_t kClassID = 80;
    // Told to the command's observers, with the command, as it is deleted.
    static constexpr int32_t kCommandDeleted = 8001;
    // Told to the command's observers, with the command, when its head force is renamed.
    static constexpr int32_t kForceRenamed = 8002;

    ScenCommand() = default;

    // The seven members in order. Read back, two commands of the shipped scenarios take fixed
    // colours whatever their stored ones.
    void Serialize(CKepArchive& archive) override;
    // Hands the sub-commands and the forces of the command to its parent, tells the observers and
    // leaves the database. The player stays as it is.
    virtual void Delete();

    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    // Null when the command has no player or it cannot be loaded.
    ScenPlayer* GetPlayer() const;
    void SetPlayer(ScenPlayer* player);
    // Null for a top command.
    ScenCommand* GetParentCommand() const;
    const CKepVector<CKepIDPtr<ScenCommand>>& GetSubCommands() const { return m_subCommands; }
    // Makes the child a sub-command of the parent; neither is null.
    static void AddSubCommand(ScenCommand* parent, ScenCommand* child);

    const KSColor& GetFirstColour() const { return m_firstColour; }
    const KSColor& GetSecondColour() const { return m_secondColour; }
    void SetFirstColour(const KSColor& colour);
    void SetSecondColour(const KSColor& colour);

    // The head force's designation, or "No Force" when it cannot be loaded.
    std::string GetForceName() const;
    // Gives the force, and below it every force of this command, to the other command (null for
    // none). Forces of other commands keep theirs, with everything below them.
    void ReassignForces(ScenRealForce* force, ScenCommand* to);

private:
    void ReassignForces(ScenRealForce* force, ScenCommand* to, int32_t depth);
    void SetParentCommand(ScenCommand* parent);

    CKepIDPtr<ScenRealForce> m_force;
    CKepIDPtr<ScenSide> m_side;
    CKepIDPtr<ScenPlayer> m_player;
    CKepIDPtr<ScenCommand> m_parentCommand;
    CKepVector<CKepIDPtr<ScenCommand>> m_subCommands;
    KSColor m_firstColour{KSColor::kWhite};
    KSColor m_secondColour{KSColor::kBlack};
};
