/*
 * Covers the values behind the map display: percentage bands, colours, stored images and the view
 * options. Fractions are fixed-point numbers in which 4096 is one, so the expected band results
 * depend on where a division cuts off. Colours and images are taken through their stored form and
 * back, which pins the byte layout as well as the values. The option tests install a recording
 * keeper and count change notices, to show that a change reaches both the open document and the
 * display.
 */
#include "foundation/KSBandTable.h"
#include "foundation/KSColor.h"
#include "foundation/KSImage.h"
#include "foundation/KSMapViewOptions.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepStreamArchive.h"
#include "tests/fixtures/StreamBytes.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {
// Task loss levels: the bands leave gaps below 3 percent.
const KSBandTable kLosses(33, 100, "Max", 28, 32, "High", 13, 27, "Medium", 8, 12, "Low", 3, 7, "Minimum");
// Bounds are whole percentages, both inclusive, listed from the highest band to the lowest. They
// may exceed 100, as supply does here.
const KSBandTable kSupply(274, 326, "Max", 128, 273, "High", 73, 127, "Medium", 28, 72, "Low", 23, 27,
                          "Minimum");
const KSBandTable kAggression(81, 100, "Fanatic", 61, 80, "GungHo", 41, 60, "Aggressive", 21, 40, "Timid", 0,
                              20, "Wimp");
const KSBandTable kGapped(0, 10, "A", 20, 30, "B", 40, 50, "C", 60, 70, "D", 80, 90, "E");

// The middle is taken in whole percent and then turned into a fraction, cutting off each time. For
// 81 to 100 it is 181 / 2 = 90, and 90 x 4096 / 100 = 3686. For 13 to 27 it is 20 percent, which
// gives 819. The supply band from 73 to 127 has its middle at 100 percent, exactly one.
TEST(BandTable, MidValuesAreFractions) {
    EXPECT_EQ(kLosses.GetMidValue(2).GetRaw(), 819);
    EXPECT_EQ(kSupply.GetMidValue(2), CKepFloat(1));
    EXPECT_EQ(kAggression.GetMidValue(0).GetRaw(), 3686);
}

TEST(BandTable, FindsTheBandOfAFraction) {
    struct Case {
        const KSBandTable& table;
        int32_t raw;
        int band;
    };
    // The added 1 makes up for the cut-off in building the raw value: 4096 x 30 / 100 is 1228,
    // which reads back as 29 percent, while 1229 gives 30. A percentage that lies in no band
    // yields band 0, not the nearest band.
    const std::vector<Case> cases = {
        {kAggression, 819, 4},   // 0.20 is 19.99 percent, whole part 19
        {kAggression, 4096, 0},  // 1.0
        {kAggression, 8192, 0},  // above every band: the band of the highest bound
        {kAggression, -4096, 4}, // below every band: the band of the lowest bound
        {kLosses, 41, 0},        // 0.01 is limited to 0.03, whose percent (2) lies in no band
        {kLosses, 4096 * 30 / 100 + 1, 1},
        {kGapped, 4096 * 15 / 100, 0}, // in a gap between bands
        {kGapped, 4096 * 65 / 100 + 1, 3},
        {kGapped, 4096, 4}, // limited to 0.90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.table.FindBand(CKepFloat::FromRaw(c.raw)), c.band);
    }
    EXPECT_STREQ(kAggression.GetBandName(CKepFloat::FromRaw(819)), "Wimp");
    EXPECT_STREQ(kLosses.GetName(3), "Low");
}

TEST(Color, StoresEachChannelAsSixteenBits) {
    // The arguments are red, green, blue, but red is the lowest byte of the value and blue the
    // highest.
    const KSColor color(0x56, 0x34, 0x12);
    EXPECT_EQ(color.GetValue(), 0x123456u);
    // Each channel byte is written twice, so 0x56 becomes the word 0x5656 and 0xFF the full
    // 0xFFFF. The explicit length matters where a string holds zero bytes, as in the load below.
    EXPECT_EQ(StoreToBytes(color), std::string("\x56\x56\x34\x34\x12\x12", 6));
    EXPECT_EQ(LoadFromBytes<KSColor>(StoreToBytes(color)), color);
    // The first word is 0x01FF in little-endian order. Loading keeps its high byte, so red is 0x01
    // and the low byte is dropped.
    EXPECT_EQ(LoadFromBytes<KSColor>(std::string("\xFF\x01\x00\x00\x00\x00", 6)).GetRed(), 0x01);
    EXPECT_EQ(StoreToBytes(KSColor(KSColor::kWhite)), std::string(6, '\xFF'));
}

TEST(Color, BlendRunsFromFirstToSecond) {
    const KSColor navy(0, 0, 128);
    const KSColor cyan(0, 255, 255);
    EXPECT_EQ(KSColor(navy, cyan, 0.0), navy);
    EXPECT_EQ(KSColor(navy, cyan, 1.0), cyan);
    const KSColor half(navy, cyan, 0.5);
    // The exact midpoints are 127.5 for green and 191.5 for blue, yet one comes out lower and the
    // other higher. A change to the order of the blend's arithmetic can shift either by one.
    EXPECT_EQ(half.GetGreen(), 127);
    EXPECT_EQ(half.GetBlue(), 192);
}

// Red and dark blue would trade places if the constants were read in red-green-blue order; the
// greys have equal channels and could not reveal that.
TEST(Color, ConstantsAreBlueGreenRedWords) {
    EXPECT_EQ(KSColor(KSColor::kRed).GetRed(), 255);
    EXPECT_EQ(KSColor(KSColor::kDarkBlue).GetBlue(), 128);
    EXPECT_EQ(KSColor(KSColor::kLightGrey), KSColor(192, 192, 192));
    EXPECT_EQ(KSColor(KSColor::kDarkGrey), KSColor(96, 96, 96));
}

TEST(Image, IsStoredWithItsDataInTheSameDatabase) {
    TempDir folder;
    const std::string path = folder.File("images.cre");
    {
        // The block closes the writing database before the file is opened again, so the checks
        // below see what was stored and not objects still in memory.
        CKepDatabase database;
        auto* data = new CKepBlob;
        database.Add(data);
        data->Resize(3);
        auto* image = new KSImage;
        // Added after its data, the image is object 2, the number used to load it below.
        database.Add(image);
        image->SetFirstValue(7);
        image->SetSecondValue(-2);
        image->SetData(data);
        ASSERT_TRUE(database.SaveAs(path, 48, 128));
    }
    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    auto* image = static_cast<KSImage*>(database.LoadByID(KSImage::kClassID, 2));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetClass().GetName(), std::string("KSImage"));
    EXPECT_EQ(image->GetFirstValue(), 7);
    EXPECT_EQ(image->GetSecondValue(), -2);
    // The data is not loaded by its own number here: the image's stored reference has to lead to
    // it.
    ASSERT_NE(image->GetData(), nullptr);
    EXPECT_EQ(image->GetData()->GetSize(), 3);
}

class RecordingKeeper : public KSSymbolSettingsKeeper {
public:
    void SetSymbolFlag(uint8_t flag) override { flags.push_back(flag); }
    void SetSymbolType(int32_t value) override { types.push_back(value); }

    std::vector<uint8_t> flags;
    std::vector<int32_t> types;
};

class CountingOptions : public KSMapViewOptions {
public:
    void OptionsChanged() override { ++changes; }

    int changes = 0;
};

TEST(MapViewOptions, StartWithTheirDefaults) {
    const KSMapViewOptions options;
    EXPECT_EQ(options.GetZoomShift(), 6);
    // Listed by flag index, so inserting or reordering a flag shifts these entries as well.
    const std::vector<bool> expected = {false, false, false, false, false, true, true,
                                        true,  true,  true,  true,  true,  false};
    for (int index = 0; index < KSMapViewOptions::kFlagCount; ++index)
        EXPECT_EQ(options.GetFlag(index), expected[static_cast<size_t>(index)]) << index;
    EXPECT_FALSE(options.IsGridOn());
    EXPECT_TRUE(options.ShowsTasks());
    EXPECT_TRUE(options.ShowsObjectives());
    EXPECT_TRUE(options.ShowsUnits());
    EXPECT_TRUE(options.ShowsLinesOfCommand());
    EXPECT_TRUE(options.ShowsEliminatedUnits());
    EXPECT_EQ(options.GetSymbolOptions().militarySymbols, 0);
    EXPECT_EQ(options.GetSymbolOptions().symbolType, 13);
    EXPECT_TRUE(options.GetFootprintFlag());
    EXPECT_EQ(options.GetPerspective(), 0);
    EXPECT_FALSE(options.GetLastFlag());
}

// All five named flags start out true, so switching one off is visible. Each round takes new
// options, because flags cleared earlier would otherwise still be off, and checks that every other
// entry keeps its default.
TEST(MapViewOptions, NamedDisplayFlagsAreDistinctEntries) {
    using Setter = void (KSMapViewOptions::*)(bool);
    const std::vector<std::pair<Setter, int>> named = {
        {&KSMapViewOptions::SetShowsTasks, KSMapViewOptions::kTasksFlag},
        {&KSMapViewOptions::SetShowsObjectives, KSMapViewOptions::kObjectivesFlag},
        {&KSMapViewOptions::SetShowsUnits, KSMapViewOptions::kUnitsFlag},
        {&KSMapViewOptions::SetShowsLinesOfCommand, KSMapViewOptions::kLinesOfCommandFlag},
        {&KSMapViewOptions::SetShowsEliminatedUnits, KSMapViewOptions::kEliminatedUnitsFlag},
    };
    for (const auto& [setter, index] : named) {
        KSMapViewOptions options;
        (options.*setter)(false);
        for (int other = 0; other < KSMapViewOptions::kFlagCount; ++other)
            EXPECT_EQ(options.GetFlag(other), other != index && KSMapViewOptions().GetFlag(other)) << index;
    }
}

TEST(MapViewOptions, SymbolChangesReachTheOpenDocumentAndRedraw) {
    RecordingKeeper keeper;
    // The keeper is shared by the whole process. The earlier one goes back before the last toggle,
    // so that toggle is missing from the recorded lists.
    KSSymbolSettingsKeeper* previous = KSSymbolSettingsKeeper::Install(&keeper);
    CountingOptions options;
    options.ToggleOption();
    options.ToggleOption();
    options.SetLevel(4);
    KSSymbolSettingsKeeper::Install(previous);
    // Two toggles take the option from 0 to 1 and back to 0, and the keeper is told each new
    // value. With the level change that makes three notices.
    EXPECT_EQ(keeper.flags, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(keeper.types, (std::vector<int32_t>{4}));
    EXPECT_EQ(options.GetSymbolOptions().symbolType, 4);
    EXPECT_EQ(options.changes, 3);
    // With no document open the options still change and redraw.
    options.ToggleOption();
    EXPECT_EQ(options.GetSymbolOptions().militarySymbols, 1);
    EXPECT_EQ(options.changes, 4);
}
} // namespace
