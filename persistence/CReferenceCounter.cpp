#include "persistence/CReferenceCounter.h"

void CReferenceCounter::Release() {
    if (m_count-- == 1)
        delete this;
}
