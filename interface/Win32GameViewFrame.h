#pragma once

class Win32GameDocument;

// The frame of the in-game views, made by the game document for itself. Its window, side bar and
// views come with the in-game window.
class Win32GameViewFrame {
public:
    explicit Win32GameViewFrame(Win32GameDocument& document) : m_document(document) {}

    Win32GameDocument& GetDocument() const { return m_document; }

private:
    Win32GameDocument& m_document;
};
