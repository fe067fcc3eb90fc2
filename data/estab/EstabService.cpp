/*
 * Stores a service and keeps its links to its nation and force templates. Adding or removing a
 * template updates both the list and the template's link back, while SetNation changes this end
 * only. Deletion leaves the nation first, then takes down what the service owns, and the base
 * class comes last.
 */
#include "data/estab/EstabService.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabNation.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(EstabService, EstabService::kClassID, Estab::kClassID)

void EstabService::Serialize(CKepArchive& archive) {
    Estab::Serialize(archive);
    archive.SerializeStorable(m_nation);
    archive.SerializeStorable(m_forces);
    m_images.Serialize(archive);
    archive.SerializeStorable(m_ranks);
}

void EstabService::Delete() {
    // GetNation gives null for a link that is unset or names nothing, so there is no list to
    // leave.
    if (EstabNation* nation = GetNation())
        nation->RemoveService(this);
    m_images.Remove(GetDatabase());
    m_forces.DeleteAll();
    m_ranks.clear();
    Estab::Delete();
}

bool EstabService::References(int32_t objectID) const {
    return m_images.Holds(objectID);
}

EstabNation* EstabService::GetNation() const {
    return m_nation.Get();
}

void EstabService::SetNation(EstabNation* nation) {
    m_nation = nation;
    Changed();
}

void EstabService::ClearNationIf(const EstabNation* nation) {
    if (m_nation == nation)
        m_nation = nullptr;
    Changed();
}

void EstabService::AddForce(EstabForce* force) {
    m_forces.Add(force);
    force->SetService(this);
    Changed();
}

void EstabService::RemoveForce(EstabForce* force) {
    m_forces.Remove(force);
    // A template that already belongs to another service keeps that link.
    if (force && force->GetService() == this)
        force->SetService(nullptr);
    Changed();
}

void EstabService::SetImages(KSImage* first, KSImage* second) {
    m_images.first = first;
    m_images.second = second;
    Changed();
}

void EstabService::AddRank(const EstabRank& rank) {
    m_ranks.push_back(rank);
    Changed();
}
