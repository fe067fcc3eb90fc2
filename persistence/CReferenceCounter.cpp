/*
 * Lets whichever thread gives up the last reference destroy the object, after the other threads'
 * writes to it are visible.
 */
#include "persistence/CReferenceCounter.h"

void CReferenceCounter::Release() {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
