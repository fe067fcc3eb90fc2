#pragma once

#include "foundation/KSColor.h"
#include "foundation/KSSubject.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenPlayer;
class ScenRealForce;
class ScenSide;

// What one player commands: a head force with the forces below it, on one side, with the two
// colours its forces are drawn in. Through its player a force learns whether a person commands it.
class ScenCommand : public CKepPersistent, public KSSubject {
    KEP_DECLARE_PERSISTENT(ScenCommand)

public:
    static constexpr int32_t kClassID = 80;
    // Told to the command's observers, with the command, when its head force is renamed.
    static constexpr int32_t kForceRenamed = 8002;

    ScenCommand() = default;

    virtual void Delete() { DeleteFromDatabase(); }

    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    // Null when the command has no player or it cannot be loaded.
    ScenPlayer* GetPlayer() const;
    void SetPlayer(ScenPlayer* player);

    const KSColor& GetFirstColour() const { return m_firstColour; }
    const KSColor& GetSecondColour() const { return m_secondColour; }
    void SetFirstColour(const KSColor& colour);
    void SetSecondColour(const KSColor& colour);

private:
    CKepIDPtr<ScenRealForce> m_force;
    CKepIDPtr<ScenSide> m_side;
    CKepIDPtr<ScenPlayer> m_player;
    KSColor m_firstColour{KSColor::kWhite};
    KSColor m_secondColour{KSColor::kBlack};
};
