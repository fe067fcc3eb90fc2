#include "game/GameDocument.h"

#include "foundation/KSRandom.h"
#include "game/GamePlan.h"
#include "persistence/CKepBlob.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"

#include <cstring>
#include <filesystem>
#include <system_error>

void GameDocument::BindLocalPlayer(ScenHumanPlayer* player) {
    m_localPlayer = player;
    m_localCommand = player ? player->GetCommand() : nullptr;
    m_localSide = m_localCommand ? m_localCommand->GetSide() : nullptr;
}

bool GameDocument::Save() {
    if (!m_savedGame) {
        return false;
    }
    StoreRandomState();
    CKepDatabase& database = GetScenarioDatabase();
    return ScenarioDocument::SaveAs(database.GetFileName());
}

bool GameDocument::SaveAs(const std::string& fileName) {
    if (m_scenarioFile.empty() && !m_savedGame) {
        m_scenarioFile = GetScenarioDatabase().GetFileName();
    }
    if (IsOwnScenarioFile(fileName)) {
        return false;
    }
    StoreRandomState();
    if (!ScenarioDocument::SaveAs(fileName)) {
        return false;
    }
    m_savedGame = true;
    return true;
}

bool GameDocument::IsOwnScenarioFile(const std::string& fileName) const {
    if (m_scenarioFile.empty()) {
        return false;
    }
    std::error_code error;
    return std::filesystem::weakly_canonical(fileName, error) ==
           std::filesystem::weakly_canonical(m_scenarioFile, error);
}

void GameDocument::StoreRandomState() {
    const int32_t state = KSRandom::GetState();
    CKepBlob blob;
    blob.Resize(sizeof state);
    uint8_t* bytes = blob.Lock();
    for (size_t i = 0; i < sizeof state; ++i) {
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(state) >> (8 * i));
    }
    blob.Unlock();
    GetScenarioDatabase().SetMetaData(kRandomStateKey, blob);
}

bool GameDocument::RestoreRandomState() {
    const CKepBlob* blob = GetScenarioDatabase().GetMetaData(kRandomStateKey);
    if (blob == nullptr || blob->GetSize() != static_cast<int32_t>(sizeof(int32_t))) {
        return false;
    }
    uint32_t state = 0;
    for (size_t i = 0; i < sizeof state; ++i) {
        state |= static_cast<uint32_t>(blob->GetData()[i]) << (8 * i);
    }
    KSRandom::SetState(static_cast<int32_t>(state));
    return true;
}

void GameDocument::SetRestAfterBombard(bool rest) {
    m_restAfterBombard = rest ? 1 : 0;
    GetGamePlan().SetRestAfterBombard(rest);
}

bool GameDocument::CanGiveOrders() {
    // A side whose surrender offer is pending gives no orders; a surrendered side ends the scenario.
    if ((m_localSide != nullptr && m_localSide->GetSurrenderState() == ScenSide::kSurrenderOffered) ||
        m_ended) {
        return false;
    }
    const ScenScenario* scenario = GetScenario();
    return scenario == nullptr || !scenario->IsEnded();
}
