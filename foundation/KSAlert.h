#pragma once

#include <string>

// The platform side of a message box. Each kind of box has one current implementation, a
// process-wide object that installs itself when it is constructed and steps back when it goes.
class KSAlertImp {
public:
    enum Kind { kAlert = 0, kWarning = 1, kInfo = 2, kKindCount = 3 };

    explicit KSAlertImp(Kind kind);
    virtual ~KSAlertImp();
    KSAlertImp(const KSAlertImp&) = delete;
    KSAlertImp& operator=(const KSAlertImp&) = delete;

    virtual void Show(const std::string& text) = 0;

    // The implementation of that kind; null while none is installed.
    static KSAlertImp* GetCurrent(Kind kind);

private:
    Kind m_kind;
    KSAlertImp* m_previous;
};

// Constructing one tells the user the text in a box of its kind; usually a temporary. Without an
// installed implementation (a tool run from a terminal) the text goes to the standard error.
class KSAlert {
public:
    explicit KSAlert(const std::string& text);
    virtual ~KSAlert() = default;

protected:
    KSAlert(KSAlertImp::Kind kind, const std::string& text);
};

class KSWarning : public KSAlert {
public:
    explicit KSWarning(const std::string& text);
};

class KSInfo : public KSAlert {
public:
    explicit KSInfo(const std::string& text);
};
