/*
 * Persists an image as two longs followed by its blob reference; each setter stores first and then
 * calls Changed, even when the value is the same.
 */
#include "foundation/KSImage.h"

#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(KSImage, KSImage::kClassID, kKepDirectPersistentParent)

void KSImage::Serialize(CKepArchive& archive) {
    archive.SerializeLong(m_firstValue);
    archive.SerializeLong(m_secondValue);
    archive.SerializeStorable(m_data);
}

void KSImage::SetFirstValue(int32_t value) {
    m_firstValue = value;
    Changed();
}

void KSImage::SetSecondValue(int32_t value) {
    m_secondValue = value;
    Changed();
}

void KSImage::SetData(CKepBlob* data) {
    m_data = data;
    Changed();
}
