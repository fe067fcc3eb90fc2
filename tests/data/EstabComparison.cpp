/*
 * Saves a database, reopens it read-only as a second one and checks that both hold the same
 * objects. ExpectSameObjects goes through the classes and pairs objects by class and object ID;
 * ExpectSameObject then checks identity and names and hands the pair to the comparison for its
 * class. Links to other objects are compared by object ID and not followed, so objects that point
 * at each other, such as a side and its nations, cause no endless recursion. Differences are
 * reported as GoogleTest failures, not returned.
 */
#include "tests/data/EstabComparison.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/KSImage.h"
#include "persistence/CKepBlob.h"
#include "persistence/CKepClassLoop.h"
#include "persistence/CKepDatabase.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
// Keeps the order and any duplicates, so two lists with the same links in a different order count
// as different.
template <class List>
std::vector<int32_t> IdsOf(const List& links) {
    std::vector<int32_t> ids;
    for (const auto& link : links)
        ids.push_back(link.GetObjectID());
    return ids;
}

// Reduces each line to its item's object ID and quantity, so items from two databases can be
// compared without comparing the objects themselves. Order counts here too: (7, 2), (9, 1) does
// not equal (9, 1), (7, 2).
template <class T>
std::vector<std::pair<int32_t, int32_t>> LinesOf(const EstabQuantityLines<T>& lines) {
    std::vector<std::pair<int32_t, int32_t>> result;
    for (const EstabQuantityLine<T>& line : lines)
        result.emplace_back(line.item.GetObjectID(), line.quantity);
    return result;
}

void ExpectSameImages(const EstabImagePair& written, const EstabImagePair& read) {
    EXPECT_EQ(written.first.GetObjectID(), read.first.GetObjectID());
    EXPECT_EQ(written.second.GetObjectID(), read.second.GetObjectID());
}

void ExpectSameSide(const EstabSide& written, const EstabSide& read) {
    EXPECT_EQ(IdsOf(written.GetNations()), IdsOf(read.GetNations()));
    ExpectSameImages(written.GetImages(), read.GetImages());
    EXPECT_EQ(written.GetFigures(), read.GetFigures());
}

void ExpectSameNation(const EstabNation& written, const EstabNation& read) {
    EXPECT_EQ(written.GetNationality(), read.GetNationality());
    EXPECT_EQ(written.GetSideLink().GetObjectID(), read.GetSideLink().GetObjectID());
    EXPECT_EQ(IdsOf(written.GetServices()), IdsOf(read.GetServices()));
    ExpectSameImages(written.GetImages(), read.GetImages());
}

void ExpectSameService(const EstabService& written, const EstabService& read) {
    EXPECT_EQ(written.GetNationLink().GetObjectID(), read.GetNationLink().GetObjectID());
    EXPECT_EQ(IdsOf(written.GetForces()), IdsOf(read.GetForces()));
    ExpectSameImages(written.GetImages(), read.GetImages());
    EXPECT_EQ(written.GetRanks(), read.GetRanks());
}

void ExpectSameForce(const EstabForce& written, const EstabForce& read) {
    EXPECT_EQ(written.GetIcon(), read.GetIcon());
    EXPECT_EQ(written.GetFigures(), read.GetFigures());
    EXPECT_EQ(written.GetServiceLink().GetObjectID(), read.GetServiceLink().GetObjectID());
    EXPECT_EQ(LinesOf(written.GetSubForces()), LinesOf(read.GetSubForces()));
    EXPECT_EQ(LinesOf(written.GetEquipment()), LinesOf(read.GetEquipment()));
    EXPECT_EQ(LinesOf(written.GetAmmo()), LinesOf(read.GetAmmo()));
    for (int32_t row = 0; row < EstabForce::kFireRowCount; ++row)
        EXPECT_EQ(written.GetFireValues(row), read.GetFireValues(row)) << "row " << row;
    // The capabilities are compared by value through their pointers, so both forces must have one
    // for every task type.
    for (int32_t taskType = 0; taskType < kTaskTypeCount; ++taskType)
        EXPECT_EQ(*written.GetCapability(taskType), *read.GetCapability(taskType))
            << kTaskTypeNames[taskType];
    for (int32_t net = 0; net < EstabForce::kRadioCount; ++net)
        EXPECT_EQ(written.GetRadioLink(net).GetObjectID(), read.GetRadioLink(net).GetObjectID())
            << "net " << net;
}

void ExpectSameFireEntry(const EstabFireEntry& written, const EstabFireEntry& read) {
    EXPECT_EQ(written.fireType, read.fireType);
    EXPECT_EQ(written.ammo.GetObjectID(), read.ammo.GetObjectID());
    EXPECT_EQ(written.minimumRange, read.minimumRange);
    EXPECT_EQ(written.ratesOfFire, read.ratesOfFire);
    EXPECT_EQ(written.burstRadius, read.burstRadius);
    EXPECT_EQ(written.shellWeight, read.shellWeight);
    EXPECT_EQ(written.steps, read.steps);
}

void ExpectSameEquipment(const EstabEquipment& written, const EstabEquipment& read) {
    EXPECT_EQ(written.GetImage().GetObjectID(), read.GetImage().GetObjectID());
    EXPECT_EQ(written.GetSecondText(), read.GetSecondText());
    EXPECT_EQ(written.GetFigures(), read.GetFigures());
    EXPECT_EQ(LinesOf(written.GetSubEquipment()), LinesOf(read.GetSubEquipment()));
    // The shared equipment fields are compared above; this adds those of the concrete kind.
    // Equipment that is none of the three passes on the shared fields alone. The casts of the read
    // object are to references, so a read object of another kind throws std::bad_cast instead of
    // being skipped.
    if (const auto* weapon = dynamic_cast<const EstabWeapon*>(&written)) {
        const auto& readWeapon = dynamic_cast<const EstabWeapon&>(read);
        EXPECT_EQ(weapon->GetWeaponFigures(), readWeapon.GetWeaponFigures());
        for (int32_t fireType = 0; fireType < EstabWeapon::kFireEntryCount; ++fireType)
            ExpectSameFireEntry(weapon->GetFireEntry(fireType), readWeapon.GetFireEntry(fireType));
    } else if (const auto* vehicle = dynamic_cast<const EstabVehicle*>(&written)) {
        EXPECT_EQ(vehicle->GetVehicleFigures(), dynamic_cast<const EstabVehicle&>(read).GetVehicleFigures());
    } else if (const auto* radio = dynamic_cast<const EstabRadio*>(&written)) {
        EXPECT_EQ(radio->GetRadioFigures(), dynamic_cast<const EstabRadio&>(read).GetRadioFigures());
    }
}

void ExpectSameImage(const KSImage& written, const KSImage& read) {
    EXPECT_EQ(written.GetFirstValue(), read.GetFirstValue());
    EXPECT_EQ(written.GetSecondValue(), read.GetSecondValue());
    // An image may have no data. Mapping null to kNoObjectID lets two such images match without
    // dereferencing a null pointer.
    const auto idOf = [](const CKepBlob* data) {
        return data ? data->GetObjectID() : CKepPersistent::kNoObjectID;
    };
    EXPECT_EQ(idOf(written.GetData()), idOf(read.GetData()));
}

void ExpectSameBlob(const CKepBlob& written, const CKepBlob& read) {
    // This must be an ASSERT: std::equal takes its length from the written blob alone, so going on
    // with a shorter read blob would run past the end of its data.
    ASSERT_EQ(written.GetSize(), read.GetSize());
    EXPECT_TRUE(std::equal(written.GetData(), written.GetData() + written.GetSize(), read.GetData()));
}

// The result tells whether the written object is a T, not whether the two are equal. A read object
// of the wrong type is reported as a failure and still yields true, because the class was
// recognised; compare is then not called.
template <class T, class Compare>
bool CompareAs(const CKepPersistent& written, const CKepPersistent& read, Compare compare) {
    const auto* typedWritten = dynamic_cast<const T*>(&written);
    if (!typedWritten)
        return false;
    const auto* typedRead = dynamic_cast<const T*>(&read);
    EXPECT_NE(typedRead, nullptr);
    if (typedRead)
        compare(*typedWritten, *typedRead);
    return true;
}

// The result of CompareAs is ignored on purpose: an object that is not an Estab has no name or
// description to compare here, and that is no failure.
void ExpectSameNamed(const CKepPersistent& written, const CKepPersistent& read) {
    CompareAs<Estab>(written, read, [](const Estab& a, const Estab& b) {
        EXPECT_EQ(a.GetName(), b.GetName());
        EXPECT_EQ(a.GetDescription(), b.GetDescription());
    });
}

bool CompareKnownClass(const CKepPersistent& written, const CKepPersistent& read) {
    // The chain stops at the first type that the written object matches, so a base class placed
    // before one of its derived classes would hide the derived comparison. Weapons, vehicles and
    // radios go through the EstabEquipment entry, which tells them apart itself. A new class needs
    // an entry here, or ExpectSameObject fails for it.
    return CompareAs<EstabSide>(written, read, ExpectSameSide) ||
           CompareAs<EstabNation>(written, read, ExpectSameNation) ||
           CompareAs<EstabService>(written, read, ExpectSameService) ||
           CompareAs<EstabForce>(written, read, ExpectSameForce) ||
           CompareAs<EstabEquipment>(written, read, ExpectSameEquipment) ||
           CompareAs<EstabAmmo>(
               written, read,
               [](const EstabAmmo& a, const EstabAmmo& b) { EXPECT_EQ(a.GetFigures(), b.GetFigures()); }) ||
           CompareAs<EstabFormationEffects>(
               written, read,
               [](const EstabFormationEffects& a, const EstabFormationEffects& b) {
                   EXPECT_EQ(a.GetFigures(), b.GetFigures());
               }) ||
           CompareAs<KSImage>(written, read, ExpectSameImage) ||
           CompareAs<CKepBlob>(written, read, ExpectSameBlob);
}
} // namespace

void ExpectSameObject(const CKepPersistent& written, const CKepPersistent& read) {
    // The trace adds the class name and object ID to every failure below, including those from the
    // nested comparisons, whose own messages do not say which object they concern.
    SCOPED_TRACE(std::string(written.GetClass().GetName()) + " " + std::to_string(written.GetObjectID()));
    EXPECT_EQ(written.GetClassID(), read.GetClassID());
    EXPECT_EQ(written.GetObjectID(), read.GetObjectID());
    ExpectSameNamed(written, read);
    EXPECT_TRUE(CompareKnownClass(written, read)) << "no comparison for this class";
}

void ExpectSameObjects(CKepDatabase& written, CKepDatabase& read) {
    // These three are listed by hand; the iterator below supplies the class IDs it reaches from
    // Estab.
    std::vector<int32_t> classIDs = {CKepBlob::kClassID, EstabFormationEffects::kClassID, KSImage::kClassID};
    for (CKepClassIterator kind(Estab::kClassID); !kind.AtEnd(); kind.Next())
        classIDs.push_back(kind.GetID());
    for (int32_t classID : classIDs) {
        // The loop below visits only written objects, so an extra one in the read database shows
        // up only in this count: with 4 written and 5 read, all four would be found and match. A
        // wrong count does not stop the loop, which can then name a missing object.
        EXPECT_EQ(written.GetObjectCount(classID), read.GetObjectCount(classID)) << "class " << classID;
        for (CKepClassLoop loop(&written, classID); !loop.IsFinished(); loop.Next()) {
            const CKepPersistent* readObject = read.LoadByID(classID, loop.GetObjectID());
            // A missing object ends the whole comparison, so later objects and classes go
            // unchecked in that run.
            ASSERT_NE(readObject, nullptr) << "class " << classID << " object " << loop.GetObjectID();
            ExpectSameObject(*loop.GetObject(), *readObject);
        }
    }
}

void SaveAndReopen(CKepDatabase& database, const std::string& path, CKepDatabase& reopened,
                   int32_t dataVersion) {
    // A failed ASSERT leaves only this function. A caller that goes on to use the reopened
    // database should first check HasFatalFailure(), since after a failed save it was never
    // opened.
    ASSERT_TRUE(database.SaveAs(path, dataVersion, 128));
    ASSERT_TRUE(reopened.Open(path, CKepDatabase::kReadOnly));
}
