#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <typeinfo>

// The classes already seen to derive from one base class, so that an object of one of them is cast
// down to the base without a walk of the class hierarchy. Only classes that do derive from the base
// are noted and a note is never taken back, so a read that races a note can only miss one; the
// first few classes are noted, the rest are walked each time.
class CKepDerivedKinds {
public:
    static constexpr size_t kCapacity = 8;

    bool Contains(const std::type_info& type) const {
        for (const std::atomic<const std::type_info*>& slot : m_slots) {
            const std::type_info* noted = slot.load(std::memory_order_relaxed);
            if (noted == &type)
                return true;
            if (!noted)
                return false;
        }
        return false;
    }

    void Note(const std::type_info& type) {
        for (std::atomic<const std::type_info*>& slot : m_slots) {
            const std::type_info* noted = nullptr;
            if (slot.compare_exchange_strong(noted, &type, std::memory_order_relaxed) || noted == &type)
                return;
        }
    }

private:
    std::array<std::atomic<const std::type_info*>, kCapacity> m_slots{};
};
