/*
 * Gives stored objects their base descriptor and removal through the owning database, which does
 * nothing for an object that has none.
 */
#include "persistence/CKepPersistent.h"

#include "persistence/CKepDatabase.h"

KEP_IMPLEMENT_CLASS_DESCRIPTOR(CKepPersistent, kKepDirectPersistentParent, kKepNoParent,
                               CKepAbstractFactoryImp)

CKepPersistent::CKepPersistent(const CKepPersistent& other) : CKepStorable(other), CReferenceCounter(other) {}

void CKepPersistent::DeleteFromDatabase() {
    if (m_database)
        m_database->Remove(this);
}
