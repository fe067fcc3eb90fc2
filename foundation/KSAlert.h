#pragma once

#include "foundation/KSInstallList.h"

#include <string>

// The platform side of a message box. Each kind of box has one current implementation, a
// process-wide object that installs itself when it is constructed and steps back when it goes. A
// kind shows its text with Show, or asks with Ask; the other operation does nothing.
class KSAlertImp {
public:
    enum Kind { kAlert = 0, kWarning = 1, kInfo = 2, kAskSave = 3, kKindCount = 4 };

    explicit KSAlertImp(Kind kind);
    virtual ~KSAlertImp();
    KSAlertImp(const KSAlertImp&) = delete;
    KSAlertImp& operator=(const KSAlertImp&) = delete;

    virtual void Ask(const std::string& text, int& answer);
    virtual void Show(const std::string& text);

    // The implementation of that kind; null while none is installed.
    static KSAlertImp* GetCurrent(Kind kind);

private:
    Kind m_kind;
    KSInstallList<KSAlertImp>::Entry m_installed;
};

// Constructing one of these tells the user the text in a box of its kind; usually a temporary.
// Without an installed implementation (a tool run from a terminal, a unit test) the text goes to the
// standard error.
class KSAlert {
public:
    explicit KSAlert(const std::string& text);
    virtual ~KSAlert() = default;
};

class KSWarning {
public:
    explicit KSWarning(const std::string& text);
    virtual ~KSWarning() = default;
};

class KSInfo {
public:
    explicit KSInfo(const std::string& text);
    virtual ~KSInfo() = default;
};

// Asks whether to save before going on. Without an installed implementation nobody can answer, so
// the answer is Cancel and nothing is lost.
class KSAskSave {
public:
    enum Answer { kNo = 0, kCancel = 1, kYes = 2 };

    KSAskSave(const std::string& text, int& answer);
    virtual ~KSAskSave() = default;
};
