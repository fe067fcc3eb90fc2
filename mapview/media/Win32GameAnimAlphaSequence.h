#pragma once

// A sequence of alpha pictures read from pairs of .bmp files, "<base>000.bmp" with "<base>000A.bmp"
// and on, on the first frame count or drawing. Frames are blended into the view through a work
// section of the frame size, so a drawing touches only its own rectangle.

#include "mapview/image/AlphaBitmap.h"
#include "mapview/image/DIBSection.h"
#include "mapview/media/GameAnimSequence.h"
#include "platform/framework/CDC.h"

#include <string>
#include <vector>

class Win32GameAnimAlphaSequence : public GameAnimSequence {
public:
    // The frames are width × height; the hotspot is the frame pixel that lies on the map point.
    Win32GameAnimAlphaSequence(std::string basePath, int width, int height, int hotspotX, int hotspotY);
    ~Win32GameAnimAlphaSequence() override;

    void Draw(int frame, const KSPoint<int32_t>& mapPoint, GameAnimRefreshContext& context) override;
    int GetFrameCount() override;
    KSRect<int32_t> GetBounds(const KSPoint<int32_t>& mapPoint, GameAnimRefreshContext& context) override;

    const std::string& GetBasePath() const { return m_basePath; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetHotspotX() const { return m_hotspotX; }
    int GetHotspotY() const { return m_hotspotY; }

    // No sequence has more frames than this.
    static constexpr int kMaxFrames = 1000;

private:
    void Load();

    std::string m_basePath;
    int m_width;
    int m_height;
    int m_hotspotX;
    int m_hotspotY;
    std::vector<AlphaBitmap> m_frames;
    DIBSection m_work;
    CDC m_workDC;
    // By its handle: the wrapper the selection answers is a temporary one, gone after the message.
    HGDIOBJ m_workBefore = nullptr;
    bool m_loaded = false;
};
