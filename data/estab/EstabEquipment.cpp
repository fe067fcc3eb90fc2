/*
 * Holds what equipment templates share: image, second text, figures and sub-equipment. Changes are
 * reported through Changed, and deletion releases the image and the force lines before the base
 * class removes the object.
 */
#include "data/estab/EstabEquipment.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(EstabEquipment, EstabEquipment::kClassID, Estab::kClassID)

void EstabEquipment::Serialize(CKepArchive& archive) {
    Estab::Serialize(archive);
    archive.SerializeStorable(m_image);
    archive.SerializeString(m_secondText);
    archive.SerializeStorable(m_figures.size);
    archive.SerializeLong(m_figures.crew);
    m_figures.reliability.Serialize(archive);
    archive.SerializeStorable(m_subEquipment);
}

void EstabEquipment::Delete() {
    // The image and the force lines are handled while GetDatabase still leads to the database;
    // after the base Delete it may not.
    m_image.Remove(GetDatabase());
    ForEachStored<EstabForce>(GetDatabase(), EstabForce::kClassID,
                              [this](EstabForce& force) { force.SetEquipmentQuantity(this, 0); });
    Estab::Delete();
}

bool EstabEquipment::References(int32_t objectID) const {
    // The owned image is the only reference answered for; sub-equipment is not considered.
    return m_image.Is(objectID);
}

void EstabEquipment::SetImage(KSImage* image) {
    m_image = image;
    Changed();
}

void EstabEquipment::SetSecondText(std::string text) {
    m_secondText = std::move(text);
    Changed();
}

void EstabEquipment::SetFigures(const Figures& figures) {
    m_figures = figures;
    Changed();
}

void EstabEquipment::SetSubEquipmentQuantity(EstabEquipment* equipment, int32_t quantity) {
    // Unlike the other setters, this one reports a change only when SetQuantity returns true.
    if (m_subEquipment.SetQuantity(equipment, quantity))
        Changed();
}
