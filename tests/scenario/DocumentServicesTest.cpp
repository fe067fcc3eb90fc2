/*
 * Checks the free functions through which code reaches the current scenario document: whether it
 * is a game or an editor, which databases it holds, and where notifications and event counts go.
 * Constructing a ScenHeadlessDocument makes it current and destroying it brings back the one
 * before, so the outcomes depend on the lifetimes of local documents. The last test follows stored
 * IDs back to objects through the current document's establishment.
 */
#include "data/estab/EstabAmmo.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenEstabPtr.h"
#include "scenario/core/ScenHeadlessDocument.h"
#include "scenario/forces/ScenUnitHoldings.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/StreamBytes.h"

#include <gtest/gtest.h>

TEST(DocumentServices, WithoutADocumentNothingAnswersAndNothingIsHeard) {
    ASSERT_EQ(ScenDocumentServices::GetCurrent(), nullptr);
    EXPECT_FALSE(CurrentDocumentIsGame());
    EXPECT_FALSE(CurrentDocumentIsEditor());
    EXPECT_EQ(GetCurrentEstablishmentDatabase(), nullptr);
    EXPECT_EQ(GetCurrentMapDatabase(), nullptr);
    // With no document to receive them, these two calls have only to return; there is no result to
    // assert.
    NotifyCurrentDocument(9008, nullptr);
    CountCurrentDocumentEvent(0);
}

TEST(DocumentServices, HeadlessDocumentAnswersAsAGameWithNobodyAtTheMachine) {
    CKepDatabase establishment;
    CKepDatabase map;
    ScenHeadlessDocument document(&establishment, &map);
    EXPECT_EQ(ScenDocumentServices::GetCurrent(), &document);
    EXPECT_TRUE(CurrentDocumentIsGame());
    EXPECT_FALSE(CurrentDocumentIsEditor());
    EXPECT_EQ(GetCurrentEstablishmentDatabase(), &establishment);
    EXPECT_EQ(GetCurrentMapDatabase(), &map);
    EXPECT_EQ(document.GetLocalPlayer(), nullptr);

    NotificationLog log(document.GetSubject());
    for (const int32_t code : {9008, 558001, 91002})
        NotifyCurrentDocument(code, nullptr);
    EXPECT_EQ(log.Codes(), (std::vector<int32_t>{9008, 558001, 91002}));

    // Kinds 7 and -1 lie outside the range 0 to 6 and must be dropped without touching another
    // counter; the two 4s give expected[4] = 2.
    for (const int32_t kind : {0, 4, 4, 6, 7, -1})
        CountCurrentDocumentEvent(kind);
    const int32_t expected[] = {1, 0, 0, 0, 2, 0, 1};
    for (int32_t kind = 0; kind < ScenDocumentServices::kEventKinds; ++kind)
        EXPECT_EQ(document.GetEventCount(kind), expected[kind]) << kind;
    EXPECT_EQ(document.GetEventCount(7), 0);
}

TEST(DocumentServices, TheLatestDocumentIsCurrentUntilItGoes) {
    CKepDatabase first;
    CKepDatabase second;
    ScenHeadlessDocument outer(&first, nullptr);
    {
        ScenHeadlessDocument inner(&second, nullptr);
        EXPECT_EQ(GetCurrentEstablishmentDatabase(), &second);
    }
    EXPECT_EQ(GetCurrentEstablishmentDatabase(), &first);
}

// A scenario stores its forces' templates by ID; read back, they are found in whatever
// establishment the document has open, not in the database the scenario came from.
TEST(DocumentServices, EstablishmentReferencesReadBackFromTheOpenEstablishment) {
    ScenarioFixture fixture;
    EstabForce* force = fixture.AddTemplate({});
    auto* ammo = fixture.AddEstab<EstabAmmo>();
    ScenUnitHoldings<EstabAmmo> lines;
    lines.emplace_back(ammo, 40);

    const auto pointer =
        LoadFromBytes<ScenEstabPtr<EstabForce>>(StoreToBytes(ScenEstabPtr<EstabForce>(force)));
    EXPECT_EQ(pointer.Get(), force);
    const auto readLines = LoadFromBytes<ScenUnitHoldings<EstabAmmo>>(StoreToBytes(lines));
    ASSERT_EQ(readLines.size(), 1u);
    EXPECT_EQ(readLines[0].item.Get(), ammo);
    EXPECT_EQ(readLines.GetQuantity(ammo), 40);

    CKepDatabase other;
    ScenHeadlessDocument elsewhere(&other, nullptr);
    // The pointer found the force a moment ago. It now gives null because Get looks the ID up in
    // the document current at the call, whose establishment is empty.
    EXPECT_EQ(pointer.Get(), nullptr);
}
