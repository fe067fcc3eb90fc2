/*
 * Stores an officer's details and ratings and looks up the name of his rank. The rank is a bare
 * index whose meaning comes from the service of the force he commands, so the same number can name
 * different ranks under different services. Setters go through StoreField, and loading tidies the
 * biography.
 */
#include "scenario/core/ScenCommander.h"

#include "data/estab/EstabService.h"
#include "persistence/CKepArchive.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenCommander, ScenCommander::kClassID, kKepDirectPersistentParent)

void ScenCommander::Serialize(CKepArchive& archive) {
    archive.SerializeString(m_name);
    archive.SerializeLong(m_rank);
    archive.SerializeString(m_title);
    archive.SerializeString(m_bio);
    archive.SerializeStorable(m_force);
    for (CKepFloat& rating : m_ratings)
        rating.Serialize(archive);
    archive.SerializeStorable(m_portrait);
    // Done only when reading, so that GetBio gives an empty text where there is no biography;
    // saving leaves the member untouched.
    if (!archive.IsStoring() && (m_bio.size() == 1 || m_bio == kNoBio))
        m_bio.clear();
}

void ScenCommander::SetName(std::string name) {
    StoreField(m_name, std::move(name));
}

void ScenCommander::SetTitle(std::string title) {
    StoreField(m_title, std::move(title));
}

void ScenCommander::SetBio(std::string bio) {
    StoreField(m_bio, std::move(bio));
}

void ScenCommander::SetRank(int32_t rank) {
    StoreField(m_rank, rank);
}

// A stored index may lie outside the service's table; it names no rank.
std::string ScenCommander::GetRankName() const {
    const ScenRealForce* force = GetForce();
    const EstabService* service = force ? force->GetService() : nullptr;
    // The negative test comes before the cast to an unsigned size. In a table of 10 ranks, 0 to 9
    // pass, while 10 and -1 do not.
    if (!service || m_rank < 0 || static_cast<size_t>(m_rank) >= service->GetRanks().size())
        return {};
    return service->GetRanks()[static_cast<size_t>(m_rank)].name;
}

ScenRealForce* ScenCommander::GetForce() const {
    return m_force.Get();
}

void ScenCommander::SetForce(ScenRealForce* force) {
    StoreField(m_force, force);
}

void ScenCommander::SetPortrait(KSImage* portrait) {
    StoreField(m_portrait, portrait);
}

void ScenCommander::SetRating(size_t index, CKepFloat rating) {
    // The index is not checked here; the five public setters pass 0 to 4.
    StoreField(m_ratings[index], rating);
}
