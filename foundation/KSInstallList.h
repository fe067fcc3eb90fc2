#pragma once

// The process-wide current object of a kind: the one installed last that still exists. Objects
// install themselves when made and withdraw when they go, in any order; withdrawing one that is not
// current leaves the current one in place. The list only links entries that the objects carry, so
// it needs no construction or destruction and is valid throughout static initialisation and exit.
template <class T>
class KSInstallList {
public:
    // Each installable object carries one.
    struct Entry {
        T* object = nullptr;
        Entry* previous = nullptr;
    };

    void Install(Entry& entry, T* object) {
        entry.object = object;
        entry.previous = m_top;
        m_top = &entry;
    }

    void Withdraw(Entry& entry) {
        for (Entry** link = &m_top; *link; link = &(*link)->previous) {
            if (*link == &entry) {
                *link = entry.previous;
                return;
            }
        }
    }

    // Makes an installed object current again, as a hand-over between games does: its entry moves to
    // the top. Without one (null), `none` stands on top, so nothing is current until another object
    // is installed.
    void Reinstate(Entry& none, Entry* entry) {
        Withdraw(none);
        if (!entry) {
            Install(none, nullptr);
            return;
        }
        Withdraw(*entry);
        Install(*entry, entry->object);
    }

    // Null while none is installed.
    T* GetCurrent() const { return m_top ? m_top->object : nullptr; }

private:
    Entry* m_top = nullptr;
};
