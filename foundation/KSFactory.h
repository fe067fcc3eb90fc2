#pragma once

#include "foundation/KSInstallList.h"

#include <memory>

class KSAnimation;
class KSWaitCursorImp;

// Makes the platform's objects for code that must not know the platform. The program has one; its
// constructor makes it the process-wide factory, and its destructor gives the place back to the
// factory it replaced.
class KSFactory {
public:
    KSFactory();
    virtual ~KSFactory();
    KSFactory(const KSFactory&) = delete;
    KSFactory& operator=(const KSFactory&) = delete;

    // Null while no factory exists.
    static KSFactory* GetFactory();

    // Shows the wait cursor for the lifetime of the object.
    virtual std::unique_ptr<KSWaitCursorImp> CreateWaitCursor() = 0;
    virtual std::unique_ptr<KSAnimation> CreateAnimation() = 0;

private:
    KSInstallList<KSFactory>::Entry m_installed;
};
