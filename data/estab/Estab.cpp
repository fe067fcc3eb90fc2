/*
 * Holds the name and description that templates share; the setters report each change through
 * Changed.
 */
#include "data/estab/Estab.h"

#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(Estab, Estab::kClassID, kKepDirectPersistentParent)

void Estab::Serialize(CKepArchive& archive) {
    // This order is the stored format, and derived kinds serialize their own fields after it.
    archive.SerializeString(m_name);
    archive.SerializeString(m_description);
}

void Estab::Delete() {
    DeleteFromDatabase();
}

bool Estab::References(int32_t) const {
    return false;
}

void Estab::SetName(std::string name) {
    m_name = std::move(name);
    Changed();
}

void Estab::SetDescription(std::string description) {
    m_description = std::move(description);
    Changed();
}
