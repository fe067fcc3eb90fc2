/*
 * Wraps the DirectDraw interfaces and passes their result codes through Keep, so that ErrorText
 * can describe the latest one. Create has to succeed first; until then the mode operations fail
 * with CO_E_NOTINITIALIZED. Mode listing goes through VisitMode, which hands each mode to a
 * visitor object.
 */
#include "mapview/media/DirectDraw.h"

#include "mapview/media/DirectDrawErrorTexts.h"

namespace {

// The context is the VideoModeVisitor pointer given by EnumDisplayModes, so the cast must name
// that same base type.
HRESULT VisitMode(LPDDSURFACEDESC mode, LPVOID context) {
    return static_cast<VideoModeVisitor*>(context)->Visit(*mode) ? DDENUMRET_OK : DDENUMRET_CANCEL;
}

} // namespace

SupportedRefreshRateTester::SupportedRefreshRateTester(DWORD width, DWORD height, DWORD bitsPerPixel)
    : m_width(width), m_height(height), m_bitsPerPixel(bitsPerPixel) {}

bool SupportedRefreshRateTester::Visit(const DDSURFACEDESC& mode) {
    // Overwritten at each mode, which works because a match ends the enumeration and so stays the
    // last value.
    m_found = mode.dwWidth == m_width && mode.dwHeight == m_height &&
              mode.ddpfPixelFormat.dwRGBBitCount == m_bitsPerPixel;
    return !m_found;
}

DirectDraw::~DirectDraw() {
    Release();
}

void DirectDraw::Release() {
    if (m_directDraw2)
        m_directDraw2->Release();
    if (m_directDraw)
        m_directDraw->Release();
    // Cleared so that a second Release, from Create or the destructor, does not release the
    // interfaces twice.
    m_directDraw2 = nullptr;
    m_directDraw = nullptr;
}

bool DirectDraw::Keep(HRESULT result) {
    m_result = result;
    // Only DD_OK counts as success; other non-error codes answer false too.
    return result == DD_OK;
}

bool DirectDraw::Create() {
    Release();
    if (!Keep(DirectDrawCreate(nullptr, &m_directDraw, nullptr)))
        return false;
    if (Keep(m_directDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<LPVOID*>(&m_directDraw2))))
        return true;
    // Release leaves m_result alone, so the code of the failed query can still be read.
    Release();
    return false;
}

bool DirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
    return m_directDraw2 ? Keep(m_directDraw2->SetCooperativeLevel(window, flags))
                         : Keep(CO_E_NOTINITIALIZED);
}

bool DirectDraw::SetDisplayMode(int width, int height, int bitsPerPixel, int) {
    if (!m_directDraw2)
        return Keep(CO_E_NOTINITIALIZED);
    return Keep(m_directDraw2->SetDisplayMode(DWORD(width), DWORD(height), DWORD(bitsPerPixel), 0, 0));
}

bool DirectDraw::IsModeSupported(int width, int height, int bitsPerPixel) {
    SupportedRefreshRateTester tester{DWORD(width), DWORD(height), DWORD(bitsPerPixel)};
    // If the listing succeeds without a match, this answers false while the kept result is DD_OK.
    return EnumDisplayModes(tester) && tester.IsFound();
}

bool DirectDraw::EnumDisplayModes(VideoModeVisitor& visitor) {
    if (!m_directDraw2)
        return Keep(CO_E_NOTINITIALIZED);
    // The null description puts no filter on the modes, and the flag lists those differing only in
    // refresh rate separately.
    return Keep(m_directDraw2->EnumDisplayModes(DDEDM_REFRESHRATES, nullptr, &visitor, VisitMode));
}

bool DirectDraw::RestoreDisplayMode() {
    return m_directDraw2 ? Keep(m_directDraw2->RestoreDisplayMode()) : Keep(CO_E_NOTINITIALIZED);
}

std::string DirectDraw::ErrorText() const {
    return ErrorText(m_result);
}

std::string DirectDraw::ErrorText(HRESULT result) {
    const auto& texts = DirectDrawErrorTexts();
    const auto found = texts.find(result);
    return found == texts.end() ? "Unknown error." : found->second;
}

std::size_t DirectDraw::ErrorTextCount() {
    return DirectDrawErrorTexts().size();
}

DirectDraw& GetDirectDraw() {
    // Made at the first call and destroyed at program exit, which releases the interfaces.
    static DirectDraw directDraw;
    return directDraw;
}
