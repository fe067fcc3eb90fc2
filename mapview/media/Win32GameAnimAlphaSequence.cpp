/*
 * Draws numbered pictures with transparency at a map point. The first frame count or drawing loads
 * the pictures and sets up a work bitmap, which later calls share. A drawing copies the background
 * into that bitmap, blends the frame over it and copies the result back.
 */
#include "mapview/media/Win32GameAnimAlphaSequence.h"

#include "mapview/Win32GameAnimRefreshContext.h"

#include <cstdio>

Win32GameAnimAlphaSequence::Win32GameAnimAlphaSequence(std::string basePath, int width, int height,
                                                       int hotspotX, int hotspotY)
    : m_basePath(std::move(basePath)), m_width(width), m_height(height), m_hotspotX(hotspotX),
      m_hotspotY(hotspotY) {}

Win32GameAnimAlphaSequence::~Win32GameAnimAlphaSequence() {
    // GDI does not delete a bitmap that is still selected into a device context, so the earlier
    // one goes back before the members are destroyed.
    if (m_workBefore)
        m_workDC.SelectObject(m_workBefore);
}

void Win32GameAnimAlphaSequence::Load() {
    if (m_loaded)
        return;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        char image[32];
        char alpha[32];
        std::snprintf(image, sizeof image, "%03d.bmp", frame);
        std::snprintf(alpha, sizeof alpha, "%03dA.bmp", frame);
        AlphaBitmap picture;
        // The first pair that fails to load ends the series: with 000 to 011 present and 012
        // missing, there are 12 frames.
        if (!picture.LoadFromFiles((m_basePath + image).c_str(), (m_basePath + alpha).c_str()))
            break;
        m_frames.push_back(std::move(picture));
    }
    if (m_work.Create(m_width, m_height)) {
        m_workDC.CreateCompatibleDC(nullptr);
        m_workBefore = m_workDC.SelectObject(m_work.GetBitmap().GetSafeHandle());
    }
    // Set even when nothing could be read, so a failed load is not tried again.
    m_loaded = true;
}

int Win32GameAnimAlphaSequence::GetFrameCount() {
    Load();
    return int(m_frames.size());
}

void Win32GameAnimAlphaSequence::Draw(int frame, const KSPoint<int32_t>& mapPoint,
                                      GameAnimRefreshContext& context) {
    Load();
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    // A null m_workBefore means there is no work bitmap to blend in.
    if (frame < 0 || frame >= int(m_frames.size()) || !win32 || !m_workBefore)
        return;
    const CPoint at = win32->MapToScreen(mapPoint);
    // With a hotspot of 16 and the map point at screen x 100, the picture starts at x 84.
    const int left = at.x - m_hotspotX;
    const int top = at.y - m_hotspotY;
    CDC* target = win32->GetDC();
    m_workDC.BitBlt(0, 0, m_width, m_height, target, left, top, SRCCOPY);
    m_frames[std::size_t(frame)].DrawInto(m_work);
    target->BitBlt(left, top, m_width, m_height, &m_workDC, 0, 0, SRCCOPY);
}

KSRect<int32_t> Win32GameAnimAlphaSequence::GetBounds(const KSPoint<int32_t>& mapPoint,
                                                      GameAnimRefreshContext& context) {
    // Needs no loading, since the size comes from the constructor and is the same for every frame.
    auto* win32 = dynamic_cast<Win32GameAnimRefreshContext*>(&context);
    if (!win32)
        return KSRect<int32_t>(mapPoint, mapPoint);
    const CPoint at = win32->MapToScreen(mapPoint);
    const int left = at.x - m_hotspotX;
    const int top = at.y - m_hotspotY;
    return KSRect<int32_t>(win32->ScreenToMap(left, top), win32->ScreenToMap(left + m_width, top + m_height));
}
