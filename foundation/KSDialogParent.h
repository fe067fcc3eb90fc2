#pragma once

class CWnd;

// Makes a dialog the main window while it is open, so that boxes and progress windows opened
// meanwhile are owned by it, and puts the earlier main window back afterwards.
class KSDialogParent {
public:
    // Only the first call after construction or a Restore remembers the main window.
    void Save(CWnd* dialog);
    // Does nothing when nothing was remembered.
    void Restore();

private:
    bool m_saved = false;
    CWnd* m_savedWindow = nullptr;
};
