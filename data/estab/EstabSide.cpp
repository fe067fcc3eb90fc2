/*
 * Stores a side and keeps its list of nations in step with each nation's link back to it. Deletion
 * takes the images and nations down before the base class finishes.
 */
#include "data/estab/EstabSide.h"

#include "data/estab/EstabNation.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(EstabSide, EstabSide::kClassID, Estab::kClassID)

void EstabSide::Serialize(CKepArchive& archive) {
    // The order of these calls is the stored layout, base data first.
    Estab::Serialize(archive);
    archive.SerializeStorable(m_nations);
    m_images.Serialize(archive);
    m_figures.sideFactor.Serialize(archive);
    archive.SerializeLong(m_figures.softInfluenceThreshold);
    archive.SerializeLong(m_figures.hardInfluenceThreshold);
}

void EstabSide::Delete() {
    m_images.Remove(GetDatabase());
    m_nations.DeleteAll();
    Estab::Delete();
}

bool EstabSide::References(int32_t objectID) const {
    return m_images.Holds(objectID);
}

void EstabSide::AddNation(EstabNation* nation) {
    m_nations.Add(nation);
    nation->SetSide(this);
    Changed();
}

void EstabSide::RemoveNation(EstabNation* nation) {
    m_nations.Remove(nation);
    // ClearSideIf leaves the link alone when the nation already names another side.
    if (nation)
        nation->ClearSideIf(this);
    Changed();
}

void EstabSide::SetImages(KSImage* first, KSImage* second) {
    m_images.first = first;
    m_images.second = second;
    Changed();
}

void EstabSide::SetFigures(const Figures& figures) {
    m_figures = figures;
    Changed();
}
