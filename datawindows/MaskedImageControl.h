#pragma once

// A control that shows one masked image, its transparent colour letting the background through. The
// image is not owned. Put in place of a template control it takes the image's size.

#include "wgui/controls/WGControl.h"

class MaskedImage;

class MaskedImageControl : public WGControl {
public:
    // Null shows nothing.
    explicit MaskedImageControl(MaskedImage* image);

    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void Draw(CDC* dc) override;

    MaskedImage* GetImage() const { return m_image; }

private:
    MaskedImage* m_image;
};
