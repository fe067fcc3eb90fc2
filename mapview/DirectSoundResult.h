#pragma once

#include "platform/media/DSound.h"

// The last result of a sound interface call; a wrapper answers true when it is DS_OK.
class DirectSoundResult {
public:
    // Keeps `code` and answers whether it means success.
    bool Keep(HRESULT code) {
        m_code = code;
        return Succeeded();
    }
    bool Succeeded() const { return m_code == DS_OK; }
    HRESULT GetCode() const { return m_code; }

private:
    HRESULT m_code = DS_OK;
};
