#pragma once

#include "foundation/KSAlert.h"
#include "platform/base/WinTypes.h"

#include <string>

// The platform's message boxes: modal, owned by the application's main window (none while it has
// none), captioned "Stormcrest". Each installs itself as the current one of its kind when
// constructed; a program that wants boxes makes one of each as a static object (Win32PlatformObjects.cpp).
class Win32AlertBox : public KSAlertImp {
public:
    // Plays the sound, when the kind has one, before the box opens; a sound still playing is not cut
    // short, the new one is skipped instead.
    void Show(const std::string& text) override;

protected:
    // sound: a system sound's alias, or null for none.
    Win32AlertBox(Kind kind, UINT icon, const char* sound);

private:
    UINT m_icon;
    const char* m_sound;
};

class Win32Alert : public Win32AlertBox {
public:
    Win32Alert();
};

class Win32Warning : public Win32AlertBox {
public:
    Win32Warning();
};

class Win32Info : public Win32AlertBox {
public:
    Win32Info();
};

// Yes, No and Cancel; closing the box counts as Cancel.
class Win32AskSave : public KSAlertImp {
public:
    Win32AskSave();

    void Ask(const std::string& text, int& answer) override;
};
