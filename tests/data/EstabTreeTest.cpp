/*
 * Builds a small establishment of two sides in memory and tests how sides, nations, services and
 * forces stay linked while parts of it are deleted, removed or relinked. A parent holds an ordered
 * list of its children and a child holds a link back to its parent, while sub-force lists cut
 * across that tree and can name forces of another side. Deleting destroys objects, so the tests
 * read the numbers they need first and ask the database about them afterwards.
 */
#include "data/estab/EstabForce.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "persistence/CKepDatabase.h"
#include "tools/sample/SampleObjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Two sides: "Axis" with nations north and south, north with two services; "Coalition" with one
// nation and a force that has a sub-force of the Axis.
class EstabTree : public testing::Test {
protected:
    void SetUp() override {
        axis = AddSample<EstabSide>(database, "Axis");
        axisImage = AddImage();
        // Only the first image is kept by name; the reference test reaches the second through
        // GetImages().
        axis->SetImages(axisImage, AddImage());
        north = AddNation(*axis, "North");
        south = AddNation(*axis, "South");
        army = AddService(*north, "Army");
        guard = AddService(*north, "Guard");
        militia = AddService(*south, "Militia");
        rifles = AddForce(*army, "Rifles");
        guns = AddForce(*army, "Guns");
        tanks = AddForce(*guard, "Tanks");
        pickets = AddForce(*militia, "Pickets");
        // Tanks belongs to the guard but names a force of the army, so deleting rifles has to
        // reach beyond the army's own list.
        tanks->SetSubForceQuantity(rifles, 2);

        coalition = AddSample<EstabSide>(database, "Coalition");
        EstabService* allied = AddService(*AddNation(*coalition, "West"), "Legion");
        legion = AddForce(*allied, "Legion");
        // The list runs guns, rifles, legion, in the order set here. The first two lines name
        // forces of the other side and must go when those go; the third names the legion itself
        // and must stay.
        legion->SetSubForceQuantity(guns, 1);
        legion->SetSubForceQuantity(rifles, 3);
        legion->SetSubForceQuantity(legion, 1);
    }

    KSImage* AddImage() {
        auto* image = new KSImage;
        database.Add(image);
        return image;
    }

    EstabNation* AddNation(EstabSide& side, const char* name) {
        auto* nation = AddSample<EstabNation>(database, name);
        nation->SetImages(AddImage(), AddImage());
        side.AddNation(nation);
        return nation;
    }

    EstabService* AddService(EstabNation& nation, const char* name) {
        auto* service = AddSample<EstabService>(database, name);
        // The second image stays unset on purpose, so that a test can check that an unset image
        // matches no object number.
        service->SetImages(AddImage(), nullptr);
        service->AddRank({"Private", "Pte"});
        nation.AddService(service);
        return service;
    }

    EstabForce* AddForce(EstabService& service, const char* name) {
        auto* force = AddSample<EstabForce>(database, name);
        service.AddForce(force);
        return force;
    }

    // Objects are destroyed with their removal, so tests ask by identity.
    bool Holds(int32_t classID, int32_t objectID) { return database.Find(classID, objectID, false).IsLive(); }

    template <class List>
    static std::vector<int32_t> IdsOf(const List& list) {
        // The numbers keep the order of the list, so comparing the result checks order as well as
        // content.
        std::vector<int32_t> ids;
        for (const auto& entry : list)
            ids.push_back(entry.GetObjectID());
        return ids;
    }

    // The pointers below do not keep their objects alive. Once a test deletes an object, its
    // pointer and those to everything beneath it must not be used.
    CKepDatabase database;
    EstabSide* axis = nullptr;
    KSImage* axisImage = nullptr;
    EstabNation* north = nullptr;
    EstabNation* south = nullptr;
    EstabService* army = nullptr;
    EstabService* guard = nullptr;
    EstabService* militia = nullptr;
    EstabForce* rifles = nullptr;
    EstabForce* guns = nullptr;
    EstabForce* tanks = nullptr;
    EstabForce* pickets = nullptr;
    EstabSide* coalition = nullptr;
    EstabForce* legion = nullptr;
};
} // namespace

TEST_F(EstabTree, EachChildNamesItsParent) {
    EXPECT_EQ(north->GetSide(), axis);
    EXPECT_EQ(army->GetNation(), north);
    EXPECT_EQ(tanks->GetService(), guard);
    EXPECT_EQ(IdsOf(north->GetServices()), (std::vector<int32_t>{army->GetObjectID(), guard->GetObjectID()}));
}

TEST_F(EstabTree, DeletingASideRemovesItsWholeTreeAndEveryLineNamingIt) {
    const int32_t images = database.GetObjectCount(KSImage::kClassID);
    const int32_t axisID = axis->GetObjectID();
    const int32_t northID = north->GetObjectID();
    const int32_t southID = south->GetObjectID();
    axis->Delete();
    EXPECT_FALSE(Holds(EstabSide::kClassID, axisID));
    EXPECT_FALSE(Holds(EstabNation::kClassID, northID));
    EXPECT_FALSE(Holds(EstabNation::kClassID, southID));
    // Only the coalition's single service and its single force are left.
    EXPECT_EQ(database.GetObjectCount(EstabService::kClassID), 1);
    EXPECT_EQ(database.CountObjectsOfKind(EstabForce::kClassID), 1);
    // Two images of the side, two of each nation and one of each service.
    EXPECT_EQ(database.GetObjectCount(KSImage::kClassID), images - 9);
    // The lines for guns and rifles are gone, while the line naming the legion itself keeps its
    // quantity.
    EXPECT_EQ(legion->GetSubForces().size(), 1u);
    EXPECT_EQ(legion->GetSubForces().GetQuantity(legion), 1);
    EXPECT_EQ(coalition->GetNations().size(), 1u);
}

TEST_F(EstabTree, DeletingANationKeepsTheOrderOfTheOthers) {
    // East is appended after south, so taking out the first of three must leave south, east in
    // that order.
    EstabNation* east = AddNation(*axis, "East");
    const int32_t guardID = guard->GetObjectID();
    north->Delete();
    EXPECT_EQ(IdsOf(axis->GetNations()), (std::vector<int32_t>{south->GetObjectID(), east->GetObjectID()}));
    EXPECT_FALSE(Holds(EstabService::kClassID, guardID));
    // Of five forces, rifles, guns and tanks go with north; pickets and legion remain.
    EXPECT_EQ(database.CountObjectsOfKind(EstabForce::kClassID), 2);
    EXPECT_EQ(legion->GetSubForces().size(), 1u);
}

TEST_F(EstabTree, DeletingAForceLeavesItsServiceAndEverySubForceList) {
    // The counter is read before the deletion, since losing a force has to count as a change of
    // the service too.
    const int32_t changes = army->GetChangeCounter();
    rifles->Delete();
    EXPECT_EQ(IdsOf(army->GetForces()), (std::vector<int32_t>{guns->GetObjectID()}));
    EXPECT_GT(army->GetChangeCounter(), changes);
    EXPECT_TRUE(tanks->GetSubForces().empty());
    EXPECT_EQ(legion->GetSubForces().size(), 2u);
    // The two remaining lines close up without changing their order.
    EXPECT_EQ(legion->GetSubForces()[0].item.GetObjectID(), guns->GetObjectID());
    EXPECT_EQ(legion->GetSubForces()[1].item.GetObjectID(), legion->GetObjectID());
}

TEST_F(EstabTree, RemovingWhatIsNotInTheListLeavesTheListAlone) {
    EstabNation* west = coalition->GetNations()[0].Get();
    // West is a real nation of the other side, so this call must neither shorten the list nor cut
    // the link that names the coalition.
    axis->RemoveNation(west);
    EXPECT_EQ(axis->GetNations().size(), 2u);
    EXPECT_EQ(west->GetSide(), coalition);
    army->RemoveForce(tanks);
    EXPECT_EQ(army->GetForces().size(), 2u);
    EXPECT_EQ(tanks->GetService(), guard);
}

TEST_F(EstabTree, RemovingAChildClearsItsBackLink) {
    axis->RemoveNation(south);
    EXPECT_EQ(IdsOf(axis->GetNations()), (std::vector<int32_t>{north->GetObjectID()}));
    EXPECT_EQ(south->GetSide(), nullptr);
    north->RemoveService(army);
    EXPECT_EQ(army->GetNation(), nullptr);
    guard->RemoveForce(tanks);
    EXPECT_EQ(tanks->GetService(), nullptr);
}

TEST_F(EstabTree, ClearingALinkOnlyWhenItNamesTheObject) {
    north->ClearSideIf(coalition);
    EXPECT_EQ(north->GetSide(), axis);
    north->ClearSideIf(axis);
    EXPECT_EQ(north->GetSide(), nullptr);
    // The link is already empty here, so passing null compares equal to it and must do no harm.
    north->ClearSideIf(nullptr);
    EXPECT_EQ(north->GetSide(), nullptr);
    army->ClearNationIf(south);
    EXPECT_EQ(army->GetNation(), north);
    army->ClearNationIf(north);
    EXPECT_EQ(army->GetNation(), nullptr);
}

// A list entry whose child names another parent, or names nothing, is taken out by the parent
// itself, so deleting always ends.
TEST_F(EstabTree, DeletingEndsWithEntriesTheChildrenCannotRemove) {
    EstabNation* stray = AddSample<EstabNation>(database, "Stray");
    coalition->AddNation(stray);
    axis->AddNation(stray); // the stray's side link now names the Axis
    // Only the link changes: both sides still list the stray, but it now names the coalition and
    // so cannot take itself out of the Axis list.
    stray->SetSide(coalition);
    EstabNation* gone = AddSample<EstabNation>(database, "Gone");
    axis->AddNation(gone);
    // Removing the nation straight from the database bypasses its side, which leaves an entry in
    // the Axis list that names nothing.
    database.Remove(gone);
    const int32_t strayID = stray->GetObjectID();
    const int32_t axisID = axis->GetObjectID();
    axis->Delete();
    EXPECT_FALSE(Holds(EstabNation::kClassID, strayID));
    EXPECT_FALSE(Holds(EstabSide::kClassID, axisID));
    // The stray has left this list as well, so only West remains.
    EXPECT_EQ(coalition->GetNations().size(), 1u);
}

TEST_F(EstabTree, ReferencesAnswersForOwnImagesOnly) {
    EXPECT_TRUE(axis->References(axisImage->GetObjectID()));
    EXPECT_TRUE(axis->References(axis->GetImages().second.GetObjectID()));
    EXPECT_FALSE(axis->References(north->GetObjectID()));
    EXPECT_FALSE(axis->References(north->GetImages().first.GetObjectID()));
    EXPECT_FALSE(axis->References(CKepPersistent::kNoObjectID));
    EXPECT_TRUE(north->References(north->GetImages().second.GetObjectID()));
    EXPECT_TRUE(army->References(army->GetImages().first.GetObjectID()));
    EXPECT_FALSE(army->References(CKepPersistent::kNoObjectID)); // its second image is not set
    // The loop tries each number given out so far. Neither object was given images, so being
    // linked to nations or forces must not count as a reference.
    for (int32_t id = 1; id < database.GetNextObjectID(); ++id) {
        EXPECT_FALSE(coalition->References(id)) << id;
        EXPECT_FALSE(rifles->References(id)) << id;
    }
}

TEST_F(EstabTree, DeletingAServiceDiscardsItsRanks) {
    // The held pointer keeps the service readable after its deletion, so the test can look at what
    // Delete() emptied.
    CPtr<EstabService> held = militia;
    const int32_t picketsID = pickets->GetObjectID();
    militia->Delete();
    EXPECT_TRUE(held->GetRanks().empty());
    EXPECT_TRUE(held->GetForces().empty());
    EXPECT_EQ(held->GetDatabase(), nullptr);
    EXPECT_FALSE(Holds(EstabForce::kClassID, picketsID));
}
