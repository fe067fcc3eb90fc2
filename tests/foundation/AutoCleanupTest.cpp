#include "foundation/KSAutoCleanup.h"
#include "foundation/KSGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A list of its own, so the test sees the clean-up that the program runs at exit.
class LocalCleanup : public KSAutoCleanup {};

class RecordingDeleter : public KSAutoCleanup::BaseDeleter {
public:
    RecordingDeleter(std::vector<int>& record, int id) : m_record(record), m_id(id) {}

    void Delete() override { m_record.push_back(m_id); }

private:
    std::vector<int>& m_record;
    int m_id;
};

TEST(AutoCleanupTest, RunsTheDeletersLastFirst) {
    std::vector<int> record;
    {
        LocalCleanup cleanup;
        for (int id = 1; id <= 3; ++id)
            cleanup.Add(std::make_unique<RecordingDeleter>(record, id));
        // Freed at the end of the scope; the sanitizer build reports it if it is not.
        cleanup.Add(
            std::make_unique<KSAutoCleanup::ArrayDeleter<KSPoint<int32_t>>>(new KSPoint<int32_t>[1000]));
        EXPECT_TRUE(record.empty());
    }
    EXPECT_EQ(record, (std::vector<int>{3, 2, 1}));
}

TEST(AutoCleanupTest, OneInstance) {
    EXPECT_EQ(&KSAutoCleanup::Instance(), &KSAutoCleanup::Instance());
}

} // namespace
