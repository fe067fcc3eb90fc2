#pragma once

#include "platform/framework/CDC.h"

// A memory device compatible with another (the screen for null) with a bitmap selected into it for
// the device's lifetime.
class SelectedBitmapDC : public CDC {
public:
    SelectedBitmapDC(CDC* compatible, HBITMAP bitmap);
    ~SelectedBitmapDC() override;
    SelectedBitmapDC(const SelectedBitmapDC&) = delete;
    SelectedBitmapDC& operator=(const SelectedBitmapDC&) = delete;

private:
    HGDIOBJ m_previous = nullptr;
};
