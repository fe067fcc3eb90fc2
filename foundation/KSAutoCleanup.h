#pragma once

#include "foundation/ThreadResource.h"

#include <memory>
#include <vector>

// Frees long-lived buffers, such as the per-thread work arrays, once at program exit, the last
// registered first.
class KSAutoCleanup {
public:
    class BaseDeleter {
    public:
        virtual ~BaseDeleter() = default;
        virtual void Delete() = 0;
    };

    // Frees an array made with new[].
    template <class T>
    class ArrayDeleter : public BaseDeleter {
    public:
        explicit ArrayDeleter(T* array) : m_array(array) {}

        void Delete() override {
            delete[] m_array;
            m_array = nullptr;
        }

    private:
        T* m_array;
    };

    static KSAutoCleanup& Instance();

    KSAutoCleanup(const KSAutoCleanup&) = delete;
    KSAutoCleanup& operator=(const KSAutoCleanup&) = delete;
    ~KSAutoCleanup();

    void Add(std::unique_ptr<BaseDeleter> deleter);

protected:
    // The program has the one list of Instance().
    KSAutoCleanup() = default;

private:
    ThreadResource m_lock;
    std::vector<std::unique_ptr<BaseDeleter>> m_deleters;
};
