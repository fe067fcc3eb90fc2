/*
 * Checks the class registry: kind tests along the parent chain, lookup by ID, object creation,
 * ordered iteration and registration. Tests that just look things up use the global registry,
 * which must already hold the fixture classes and the IDs -1 and -2. Tests that need a controlled
 * set of classes build a registry on the stack and pass its address to LocalClass descriptors.
 * Constructing a descriptor registers it and destroying it frees the ID, so the registry has to be
 * declared first in order to outlive its descriptors.
 */
#include "persistence/CKepBlob.h"
#include "persistence/CKepClassRegistry.h"
#include "persistence/CKepPtr.h"
#include "tests/fixtures/TestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

namespace {

// Hands out const access, so tests that go through it cannot register anything. The one test that
// tries to register globally calls Instance() itself.
const CKepClassRegistry& Registry() {
    return *CKepClassRegistry::Instance();
}

// Keeps the IDs in the order the iterator yields them and does not sort, so comparing the result
// with a literal list checks the order as well as the content. An unassigned base gives an empty
// list.
std::vector<int32_t> KindsOf(int32_t baseID, const CKepClassRegistry& registry = Registry()) {
    std::vector<int32_t> ids;
    for (CKepClassIterator kind(baseID, &registry); !kind.AtEnd(); kind.Next())
        ids.push_back(kind.GetID());
    return ids;
}

// A descriptor for a registry of the test's own, so that registration can be tried without
// disturbing the classes every other test relies on.
using LocalClass = CKepClassImp<TestRecord, CKepFactoryImp<TestRecord>>;

// The answer comes from following parent IDs upward: 43 leads to 42, then 41, then -1. So 43 is a
// kind of 41, but 41 is not a kind of 43, and a class counts as a kind of itself.
TEST(ClassRegistry, KindOfWalksTheParentChain) {
    struct Case {
        int32_t classID;
        int32_t baseID;
        bool expected;
    };
    const Case cases[] = {
        {TestLeaf::kClassID, TestBase::kClassID, true}, // only through the middle class
        {TestLeaf::kClassID, TestMiddle::kClassID, true},
        {TestMiddle::kClassID, TestBase::kClassID, true},
        {TestBase::kClassID, TestLeaf::kClassID, false},
        {TestMiddle::kClassID, TestLeaf::kClassID, false},
        {TestLeaf::kClassID, TestRecord::kClassID, false},
        {TestRecord::kClassID, TestBase::kClassID, false},
        {TestBase::kClassID, TestBase::kClassID, true},
        {TestLeaf::kClassID, TestLeaf::kClassID, true},
        {TestRecord::kClassID, TestRecord::kClassID, true},
        {-2, -2, true},
        {-1, -1, true},
        {TestLeaf::kClassID, -1, true},
        {TestBase::kClassID, -1, true},
        {-2, -1, true},
        // The walk stops at -1, so CKepPersistent is a kind of nothing below it.
        {-1, TestBase::kClassID, false},
        {-1, -2, false},
        {-1, -255, false},
        // Unassigned and out-of-range IDs have no chain to walk.
        {44, -1, false},
        {44, TestBase::kClassID, false},
        {-65, -1, false},
        {201, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.classID << " kind of " << c.baseID);
        EXPECT_EQ(Registry().IsKindOf(c.classID, c.baseID), c.expected);
        // The registry and the descriptor must give the same answer. IDs 44, -65 and 201 have no
        // descriptor, so for them the registry's answer is the one checked.
        if (const CKepClass* descriptor = Registry().GetClass(c.classID)) {
            EXPECT_EQ(descriptor->IsKindOf(c.baseID), c.expected);
        }
    }
    TestLeaf leaf;
    EXPECT_TRUE(leaf.IsKindOf(TestBase::kClassID));
    EXPECT_FALSE(leaf.IsKindOf(TestRecord::kClassID));
}

TEST(ClassRegistry, DescriptorsCarryTheirNamesAndParents) {
    struct Case {
        int32_t classID;
        const char* name;
        int32_t parentID;
    };
    const Case cases[] = {
        {-2, "CKepBlob", -1}, {-1, "CKepPersistent", -255}, {36, "TestRecord", -1}, {37, "TestPayload", -1},
        {41, "TestBase", -1}, {42, "TestMiddle", 41},       {43, "TestLeaf", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Registry().IsRegistered(c.classID));
        const CKepClass* descriptor = Registry().GetClass(c.classID);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(descriptor->GetID(), c.classID);
        EXPECT_STREQ(descriptor->GetName(), c.name);
        EXPECT_STREQ(Registry().GetClassName(c.classID), c.name);
        EXPECT_EQ(descriptor->GetParentID(), c.parentID);
    }
    // Comparing addresses shows that the class, its objects and the registry share one descriptor
    // rather than equal copies.
    EXPECT_EQ(&CKepPersistent::StaticClass(), Registry().GetClass(-1));
    EXPECT_EQ(&CKepBlob().GetClass(), Registry().GetClass(-2));
    // An object answers with its most derived class.
    TestLeaf leaf;
    const CKepPersistent& asPersistent = leaf;
    EXPECT_EQ(&asPersistent.GetClass(), Registry().GetClass(TestLeaf::kClassID));
    EXPECT_EQ(asPersistent.GetClassID(), TestLeaf::kClassID);
}

TEST(ClassRegistry, UnknownIDsHaveNoClass) {
    // -64 and 200 are the ends of the accepted range and are merely unassigned here, while -65 and
    // 201 lie just outside it. INT_MIN and INT_MAX would expose a lookup that does arithmetic on
    // the ID before checking its range.
    for (int32_t classID : {44, 0, -64, 200, -65, 201, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(classID);
        EXPECT_FALSE(Registry().IsRegistered(classID));
        EXPECT_EQ(Registry().GetClass(classID), nullptr);
        EXPECT_EQ(Registry().GetClassName(classID), nullptr);
        EXPECT_EQ(Registry().Create(classID), nullptr);
    }
}

TEST(ClassRegistry, CreateMakesAFreshObjectOfTheClass) {
    CPtr<CKepPersistent> first = Registry().Create(TestLeaf::kClassID);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_NE(dynamic_cast<TestLeaf*>(first.Get()), nullptr);
    EXPECT_EQ(first->GetClassID(), TestLeaf::kClassID);
    EXPECT_EQ(first->GetObjectID(), -1);
    EXPECT_EQ(first->GetDatabase(), nullptr);
    EXPECT_EQ(first->GetChangeCounter(), 0);
    EXPECT_EQ(first->GetRefCount(), 1); // the only count is the one taken here

    CPtr<CKepPersistent> second = Registry().GetClass(TestLeaf::kClassID)->Create();
    ASSERT_NE(second.Get(), nullptr);
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(second->GetRefCount(), 1);

    // Create returns an object with a count of zero. Without a CPtr to take the first count, the
    // caller has to delete it, as happens below.
    CKepPersistent* raw = Registry().Create(TestRecord::kClassID);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetRefCount(), 0);
    delete raw;
}

TEST(ClassRegistry, AbstractClassesCreateNothing) {
    // These IDs are registered and still create nothing, so a null result from Create does not
    // prove that an ID is unknown.
    for (int32_t classID : {TestBase::kClassID, -1}) {
        SCOPED_TRACE(classID);
        ASSERT_TRUE(Registry().IsRegistered(classID));
        EXPECT_EQ(Registry().Create(classID), nullptr);
        EXPECT_EQ(Registry().GetClass(classID)->Create(), nullptr);
    }
}

TEST(ClassRegistry, IteratorVisitsKindsInAscendingOrder) {
    EXPECT_EQ(KindsOf(TestBase::kClassID), (std::vector<int32_t>{41, 42, 43}));
    EXPECT_EQ(KindsOf(TestMiddle::kClassID), (std::vector<int32_t>{42, 43}));
    EXPECT_EQ(KindsOf(TestLeaf::kClassID), (std::vector<int32_t>{43}));
    EXPECT_EQ(KindsOf(44), (std::vector<int32_t>{}));

    // The global registry may hold more classes than the ones listed, so the known IDs are
    // searched for instead of comparing the whole list. The size must equal the registered count
    // because the registered classes all descend from -1, with -1 itself included.
    const std::vector<int32_t> all = KindsOf(-1);
    for (int32_t classID : {-2, -1, 36, 37, 41, 42, 43})
        EXPECT_NE(std::find(all.begin(), all.end(), classID), all.end()) << classID;
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(static_cast<int32_t>(all.size()), Registry().GetRegisteredCount());
}

TEST(ClassRegistry, IteratorCoversTheWholeRangeWhateverTheRegistrationOrder) {
    CKepClassRegistry registry;
    EXPECT_TRUE(CKepClassIterator(-1, &registry).AtEnd());

    // Event names parent 7 before Base exists, and Top sits on Event. The chain 200, 150, 7, -1
    // still has to work afterwards, so a parent need not be registered before its child. IDs -64
    // and 200 also place a class at both ends of the range.
    LocalClass event("Event", 150, 7, &registry);
    LocalClass top("Top", 200, 150, &registry);
    LocalClass base("Base", 7, -1, &registry);
    LocalClass lowest("Lowest", -64, -1, &registry);
    LocalClass other("Other", 3, -1, &registry);
    EXPECT_EQ(registry.GetRegisteredCount(), 5);

    // No descriptor for -1 was registered here, so -1 works as the root of the query without
    // appearing in the result.
    EXPECT_EQ(KindsOf(-1, registry), (std::vector<int32_t>{-64, 3, 7, 150, 200}));
    EXPECT_EQ(KindsOf(7, registry), (std::vector<int32_t>{7, 150, 200}));
    EXPECT_EQ(KindsOf(200, registry), (std::vector<int32_t>{200}));
    EXPECT_EQ(KindsOf(-64, registry), (std::vector<int32_t>{-64}));

    // A descriptor answers kind questions from the registry it joined, not the global one.
    EXPECT_TRUE(top.IsKindOf(7));
    EXPECT_FALSE(other.IsKindOf(7));
    EXPECT_FALSE(Registry().IsRegistered(150));

    // The iterator already stands on its first match after construction. Next then passes over the
    // unassigned IDs between 151 and 199 to reach 200.
    CKepClassIterator kind(150, &registry);
    ASSERT_FALSE(kind.AtEnd());
    EXPECT_EQ(kind.GetID(), 150);
    kind.Next();
    EXPECT_EQ(kind.GetID(), 200);
    kind.Next();
    EXPECT_TRUE(kind.AtEnd());
}

TEST(ClassRegistry, RegistrationRejectsTakenAndOutOfRangeIDs) {
    CKepClassRegistry registry;
    LocalClass first("First", 36, -1, &registry);
    // A rejected registration must leave the registry as it was: ID 36 still leads to first and
    // the count stays at 1.
    EXPECT_THROW(LocalClass("Second", 36, -1, &registry), std::logic_error);
    EXPECT_THROW(LocalClass("Below", -65, -1, &registry), std::logic_error);
    EXPECT_THROW(LocalClass("Above", 201, -1, &registry), std::logic_error);
    EXPECT_EQ(registry.GetClass(36), &first);
    EXPECT_EQ(registry.GetRegisteredCount(), 1);

    // The global registry guards its taken IDs the same way.
    EXPECT_THROW(LocalClass("Intruder", TestRecord::kClassID, -1, CKepClassRegistry::Instance()),
                 std::logic_error);
    EXPECT_STREQ(Registry().GetClassName(TestRecord::kClassID), "TestRecord");
}

TEST(ClassRegistry, UnregisteringFreesTheID) {
    CKepClassRegistry registry;
    {
        LocalClass first("First", 36, -1, &registry);
        ASSERT_TRUE(registry.IsRegistered(36));
        // Declared after the descriptor, so it lets go of the object before the descriptor is
        // destroyed and its class unregistered.
        CPtr<CKepPersistent> made = registry.Create(36);
        EXPECT_NE(dynamic_cast<TestRecord*>(made.Get()), nullptr);
    }
    // A registry of one's own outlives its last class; only the global one deletes itself.
    EXPECT_FALSE(registry.IsRegistered(36));
    EXPECT_EQ(registry.GetRegisteredCount(), 0);
    EXPECT_EQ(registry.Create(36), nullptr);

    // Taking 36 again must not throw, unlike the attempt in the previous test where the first
    // owner was still alive.
    LocalClass again("Again", 36, -1, &registry);
    EXPECT_STREQ(registry.GetClassName(36), "Again");
}

} // namespace
