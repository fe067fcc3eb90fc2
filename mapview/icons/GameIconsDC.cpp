/*
 * Holds a sheet's image and its drawing context from construction to destruction, and forwards
 * each draw call with the CRect unpacked into its four edges. The constructor registers as a user
 * of the sheet, so GetImage cannot replace the image while this object refers to it.
 */
#include "mapview/icons/GameIconsDC.h"

#include "mapview/icons/GameIcons.h"
#include "wgui/image/MaskedImage.h"
#include "wgui/image/MaskedImageDC.h"

// The initialisers depend on each other in member order: the image comes from the sheet, and the
// context from the image.
GameIconsDC::GameIconsDC(GameIcons& icons)
    : m_icons(icons), m_image(icons.GetImage()), m_dc(m_image.GetDC()) {
    m_icons.AddUser();
}

GameIconsDC::~GameIconsDC() {
    // The context goes back before the user count drops, because at zero users GetImage may
    // destroy an image that is not loaded.
    m_image.ReleaseDC();
    m_icons.RemoveUser();
}

void GameIconsDC::DrawOpaque(const CRect& source, CDC* destination, int x, int y) {
    m_dc->DrawOpaque(source.left, source.top, source.right, source.bottom, destination, x, y);
}

void GameIconsDC::DrawTransparent(const CRect& source, CDC* destination, int x, int y) {
    m_dc->DrawTransparent(source.left, source.top, source.right, source.bottom, destination, x, y);
}

void GameIconsDC::SetDestinationColours(CDC* destination, COLORREF text, COLORREF background) {
    MaskedImageDC::SetDestinationColours(destination, text, background);
}

void GameIconsDC::DrawMask(const CRect& source, CDC* destination, int x, int y) {
    m_dc->DrawMask(source.left, source.top, source.right, source.bottom, destination, x, y);
}

void GameIconsDC::PrepareDestination(CDC* destination) {
    MaskedImageDC::PrepareDestination(destination);
}

void GameIconsDC::AndMask(const CRect& source, CDC* destination, int x, int y) {
    m_dc->AndMask(source.left, source.top, source.right, source.bottom, destination, x, y);
}

void GameIconsDC::PaintMask(const CRect& source, CDC* destination, int x, int y) {
    m_dc->PaintMask(source.left, source.top, source.right, source.bottom, destination, x, y);
}
