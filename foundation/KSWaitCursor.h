#pragma once

// Shows that the program is busy for as long as the object lives; the platform factory makes the
// platform's kind.
class KSWaitCursorImp {
public:
    KSWaitCursorImp() = default;
    virtual ~KSWaitCursorImp() = default;
    KSWaitCursorImp(const KSWaitCursorImp&) = delete;
    KSWaitCursorImp& operator=(const KSWaitCursorImp&) = delete;
};

// The application's wait cursor. Without an application object (a console tool) it shows nothing.
class Win32WaitCursor : public KSWaitCursorImp {
public:
    Win32WaitCursor();
    ~Win32WaitCursor() override;
};
