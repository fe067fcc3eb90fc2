/*
 * Keeps a nation's links to its side, services and pictures. The tie to a service is held at both
 * ends, so AddService and RemoveService update the nation's list and the service's own link
 * together.
 */
#include "data/estab/EstabNation.h"

#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(EstabNation, EstabNation::kClassID, Estab::kClassID)

void EstabNation::Serialize(CKepArchive& archive) {
    Estab::Serialize(archive);
    archive.SerializeString(m_nationality);
    archive.SerializeStorable(m_side);
    archive.SerializeStorable(m_services);
    m_images.Serialize(archive);
}

// The side, images and services are dealt with before Estab::Delete, while the links and the
// database are still at hand.
void EstabNation::Delete() {
    if (EstabSide* side = GetSide())
        side->RemoveNation(this);
    m_images.Remove(GetDatabase());
    m_services.DeleteAll();
    Estab::Delete();
}

bool EstabNation::References(int32_t objectID) const {
    return m_images.Holds(objectID);
}

void EstabNation::SetNationality(std::string nationality) {
    m_nationality = std::move(nationality);
    Changed();
}

EstabSide* EstabNation::GetSide() const {
    return m_side.Get();
}

// Sets this end only; the side's nation list is not touched.
void EstabNation::SetSide(EstabSide* side) {
    m_side = side;
    Changed();
}

void EstabNation::ClearSideIf(const EstabSide* side) {
    if (m_side == side)
        m_side = nullptr;
    Changed();
}

// The service must not be null, whereas RemoveService accepts null.
void EstabNation::AddService(EstabService* service) {
    m_services.Add(service);
    service->SetNation(this);
    Changed();
}

void EstabNation::RemoveService(EstabService* service) {
    m_services.Remove(service);
    if (service)
        service->ClearNationIf(this);
    Changed();
}

void EstabNation::SetImages(KSImage* first, KSImage* second) {
    m_images.first = first;
    m_images.second = second;
    Changed();
}
