/*
 * Keeps registered deleters behind one lock and runs them when the static instance is destroyed;
 * Delete must come before pop_back, which destroys the deleter itself.
 */
#include "foundation/KSAutoCleanup.h"

#include <utility>

KSAutoCleanup& KSAutoCleanup::Instance() {
    static KSAutoCleanup instance;
    return instance;
}

KSAutoCleanup::~KSAutoCleanup() {
    ThreadResourceLock lock(m_lock);
    while (!m_deleters.empty()) {
        m_deleters.back()->Delete();
        m_deleters.pop_back();
    }
}

void KSAutoCleanup::Add(std::unique_ptr<BaseDeleter> deleter) {
    ThreadResourceLock lock(m_lock);
    m_deleters.push_back(std::move(deleter));
}
