#pragma once

#include "persistence/CKepBlob.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

// A stored picture that an establishment object owns (insignia, equipment pictures): two values
// and a reference to the blob that holds the image data.
class KSImage : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(KSImage)

public:
    static constexpr int32_t kClassID = 190;

    KSImage() = default;

    void Serialize(CKepArchive& archive) override;

    int32_t GetFirstValue() const { return m_firstValue; }
    void SetFirstValue(int32_t value);
    int32_t GetSecondValue() const { return m_secondValue; }
    void SetSecondValue(int32_t value);
    CKepBlob* GetData() const { return m_data.Get(); }
    void SetData(CKepBlob* data);

private:
    int32_t m_firstValue = 0;
    int32_t m_secondValue = 0;
    CKepIDPtr<CKepBlob> m_data;
};
