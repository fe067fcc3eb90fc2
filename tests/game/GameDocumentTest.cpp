/*
 * Opens game documents on the scenario, map and establishment files of a data folder and checks
 * what is accepted, what is refused and with which text. A document that opens becomes the
 * process-wide current document and scenario, takes map views, saves itself under a new name and
 * asks before quitting. That current state, the random state, the animation manager and the list
 * of close callbacks outlast a single document. The tests therefore watch when documents are
 * destroyed and in which order, and restore what they share.
 */
#include "data/map/Map.h"
#include "foundation/KSRandom.h"
#include "game/GameStartupException.h"
#include "game/ScenarioVersion.h"
#include "game/Win32GameDocument.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimManager.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32GameViewFrame.h"
#include "mapview/Win32ScenarioView.h"
#include "persistence/CKepBlob.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/FileHookScope.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/fixtures/NotificationLog.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

namespace {

// Turns an attempt to open into text that can be compared: the exception's message, or "opened".
// The document is not kept, so calls can follow one another on the same files. Kind 0 asks for a
// scenario, 1 for a single player saved game and 2 for a multiplayer one. An exception that is not
// a KSException passes through and fails the test.
std::string OpenFailure(const std::string& file, const GameFileLocations& locations, int32_t kind = 0) {
    try {
        Win32GameDocument::CreateForKind(file, kind, locations);
    } catch (const KSException& failure) {
        return failure.what();
    }
    return "opened";
}

std::string FileText(const std::string& path) {
    // Binary mode keeps line endings as they are, so two results are equal exactly when the bytes
    // are. A file that cannot be opened gives an empty text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the database again under the same name with another archive version.
void Rewrite(const std::string& path, int32_t version, int32_t nodeSize) {
    CKepDatabase database;
    // A failed assertion leaves this helper but not the calling test, which carries on with its
    // next line.
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    ASSERT_TRUE(database.SaveAs(path, version, nodeSize));
}

class GameDocumentTest : public ::testing::Test {
protected:
    // The second and third members, left empty here, can name a map file and an establishment file
    // outright. Without them the document looks in the data folder for the names held in the
    // scenario.
    GameFileLocations Locations() const { return {m_folder.Path(), {}, {}}; }

    GameDataFolder m_folder;
};

TEST_F(GameDocumentTest, OpensTheScenarioWithTheFilesItNames) {
    auto document = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    ASSERT_NE(document->GetScenario(), nullptr);
    EXPECT_EQ(ScenScenario::Get(), document->GetScenario());
    EXPECT_EQ(document->GetTitle(), "Battle.CRS");
    EXPECT_EQ(ScenarioDocument::GetCurrent(), document.get());
    EXPECT_TRUE(document->GetMapDatabase()->IsOpen());
    EXPECT_TRUE(document->GetEstablishmentDatabase()->IsOpen());
    // The current document must be checked before the untitled one below is built, because
    // constructing a document makes it current.
    document.reset();
    EXPECT_EQ(ScenarioDocument::GetCurrent(), nullptr);

    Win32GameDocument untitled(Locations());
    EXPECT_EQ(untitled.GetTitle(), "Untitled");
}

TEST_F(GameDocumentTest, MissingFoldersAndFilesAreReported) {
    // The scenario still holds the name it was written with, so this opens on a case-sensitive
    // file system because the lookup ignores case.
    std::filesystem::rename(m_folder.MapFile(), m_folder.Path() / "Maps" / "SAMPLE.CRM");
    EXPECT_EQ(OpenFailure(m_folder.ScenarioFile(), Locations()), "opened");
    std::filesystem::remove_all(m_folder.Path() / "Maps");
    EXPECT_EQ(OpenFailure(m_folder.ScenarioFile(), Locations()), "Couldn't find the Map directory");
    // The removals add up, which shows the order of the checks. With both folders gone the
    // establishment folder is the one reported, so it is looked for before the map folder; a
    // scenario file that is itself missing is reported ahead of both.
    std::filesystem::remove_all(m_folder.Path() / "Estabs");
    EXPECT_EQ(OpenFailure(m_folder.ScenarioFile(), Locations()), "Couldn't find the Establishment directory");
    EXPECT_EQ(OpenFailure((m_folder.Path() / "none.crs").string(), Locations()),
              "Scenario database could not be opened");
    // The kind already chooses the wording when the file cannot be opened, before any content
    // could tell a saved game from a scenario.
    for (const int32_t savedGame : {1, 2})
        EXPECT_EQ(OpenFailure((m_folder.Path() / "none.crg").string(), Locations(), savedGame),
                  "Saved game could not be opened");
}

TEST(GameDocumentFileNameTest, ANameThatLeavesItsFolderOpensNothing) {
    GameDataFolder folder([](CKepDatabase& scenario) {
        ScenarioVersion version;
        // Followed from the Maps folder this path leads back to the existing map, so the refusal
        // comes from the form of the name and not from an absent file.
        version.firstText = "../Maps/Sample.crm";
        version.secondText = "Sample.cre";
        version.Write(scenario);
    });
    EXPECT_EQ(OpenFailure(folder.ScenarioFile(), {folder.Path(), {}, {}}),
              "Map database could not be opened");
    // A file given outright is opened instead, under the same checks.
    EXPECT_EQ(OpenFailure(folder.ScenarioFile(), {folder.Path(), folder.MapFile(), {}}), "opened");
}

TEST_F(GameDocumentTest, FilesNewerThanTheProgramAreRefused) {
    // The copy is the scenario that gets a newer version, which leaves the original usable for the
    // last check.
    const std::string scenarioCopy = (m_folder.Path() / "copy.crs").string();
    std::filesystem::copy_file(m_folder.ScenarioFile(), scenarioCopy);
    Rewrite(m_folder.EstablishmentFile(), 49, 128);
    EXPECT_EQ(OpenFailure(m_folder.ScenarioFile(), Locations()),
              "The Establishment file requires a newer version of Corvane Ridge.");
    // Version 48 is the highest accepted and 49 the first refused. Each file goes back to 48
    // before the next is raised, so a failing open has a single file that is too new and the
    // message must name that one.
    Rewrite(m_folder.EstablishmentFile(), 48, 128);
    Rewrite(m_folder.MapFile(), 49, 256);
    EXPECT_EQ(OpenFailure(m_folder.ScenarioFile(), Locations()),
              "The Map file requires a newer version of Corvane Ridge.");
    Rewrite(m_folder.MapFile(), 48, 256);
    Rewrite(scenarioCopy, 49, 128);
    EXPECT_EQ(OpenFailure(scenarioCopy, Locations()),
              "The Scenario file requires a newer version of Corvane Ridge.");
    EXPECT_EQ(OpenFailure(m_folder.ScenarioFile(), Locations()), "opened");
}

TEST(GameDocumentKindTest, TheNumberOfHumanPlayersIsTheKind) {
    GameDataFolder scenario;
    // One added human player makes this a single player saved game. The kind asked for must equal
    // the number of players: with none, kinds 1 and 2 are refused; with one, kind 0 is refused and
    // kind 1 opens.
    GameDataFolder savedGame([](CKepDatabase& database) { database.Add(new ScenHumanPlayer); });
    const GameFileLocations plain{scenario.Path(), {}, {}};
    EXPECT_EQ(OpenFailure(scenario.ScenarioFile(), plain, 1),
              "This is not an Corvane Ridge single player saved game!");
    EXPECT_EQ(OpenFailure(scenario.ScenarioFile(), plain, 2),
              "This is not an Corvane Ridge multiplayer saved game!");
    EXPECT_EQ(OpenFailure(savedGame.ScenarioFile(), {savedGame.Path(), {}, {}}, 0),
              "This is not an Corvane Ridge scenario!");
    EXPECT_EQ(OpenFailure(savedGame.ScenarioFile(), {savedGame.Path(), {}, {}}, 1), "opened");
}

TEST(GameDocumentKindTest, AMissingOrDamagedVersionHeaderIsNotAScenario) {
    GameDataFolder damaged([](CKepDatabase& database) {
        // Twelve bytes replace the version header, so the entry exists but cannot be read as one.
        // Map and establishment file are given outright below, which leaves the header as the
        // reason for the refusal.
        CKepBlob blob;
        blob.Resize(12);
        database.SetMetaData(ScenarioVersion::kMetaDataKey, blob);
    });
    EXPECT_EQ(
        OpenFailure(damaged.ScenarioFile(), {damaged.Path(), damaged.MapFile(), damaged.EstablishmentFile()}),
        "This is not a valid Corvane Ridge scenario!");
    GameDataFolder unplayable([](CKepDatabase& database) {
        ScenarioVersion version;
        // This header can be read, but without flags the scenario counts as unplayable, which has
        // a message of its own.
        version.flags = 0;
        version.Write(database);
    });
    EXPECT_EQ(OpenFailure(unplayable.ScenarioFile(),
                          {unplayable.Path(), unplayable.MapFile(), unplayable.EstablishmentFile()}),
              "Sorry, this version of Corvane Ridge cannot play this scenario.");
}

TEST_F(GameDocumentTest, AGameBegunFromAScenarioSavesOnlyUnderANewName) {
    const std::string original = FileText(m_folder.ScenarioFile());
    const std::string saved = (m_folder.Path() / "Saved Games" / "mine.crg").string();
    {
        // The inner block destroys the document before the files are compared and the saved game
        // is opened again.
        auto document = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
        // The document still stands on the scenario file here, so both a plain save and a save
        // under that same name are refused. After the SaveAs below it stands on the new file, and
        // Save works.
        EXPECT_FALSE(document->Save());
        EXPECT_FALSE(document->SaveAs(m_folder.ScenarioFile()));
        KSRandom::SetState(123456);
        ASSERT_TRUE(document->SaveAs(saved));
        EXPECT_TRUE(document->IsSavedGame());
        KSRandom::SetState(654321);
        EXPECT_TRUE(document->Save());
    }
    EXPECT_EQ(FileText(m_folder.ScenarioFile()), original);

    auto resumed = Win32GameDocument::Create(saved, Locations());
    // A third value is set first, so that 654321 can come from nowhere but the file. It also shows
    // that the later Save replaced the 123456 written by SaveAs.
    KSRandom::SetState(1);
    ASSERT_TRUE(resumed->RestoreRandomState());
    EXPECT_EQ(KSRandom::GetState(), 654321);

    auto fresh = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    // A scenario that was not saved from a game carries no random state, and this is told by the
    // return value.
    EXPECT_FALSE(fresh->RestoreRandomState());
}

TEST_F(GameDocumentTest, ASaveAsNotConfirmedDurableStillMakesTheNewFileTheSavedGame) {
    const std::string original = FileText(m_folder.ScenarioFile());
    const std::string saved = (m_folder.Path() / "Saved Games" / "mine.crg").string();
    auto document = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    {
        // The hook makes the folder sync fail after the new file has been written. SaveAs then
        // returns false although the file is in place, so callers need GetLastSaveResult to tell
        // this from a save that wrote nothing.
        FileHookScope noFolderSync(
            [](const KepFileEvent& event) { return event.operation == KepFileOperation::kSyncFolder; });
        EXPECT_FALSE(document->SaveAs(saved));
    }
    EXPECT_EQ(document->GetScenarioDatabase().GetLastSaveResult(),
              CKepDatabase::SaveResult::kSavedNotDurable);
    EXPECT_TRUE(document->IsSavedGame());
    // The hook is gone by now, and this save goes to the new file, leaving the scenario's bytes as
    // they were.
    EXPECT_TRUE(document->Save());
    EXPECT_EQ(document->GetScenarioDatabase().GetFileName(), saved);
    EXPECT_EQ(FileText(m_folder.ScenarioFile()), original);
}

TEST_F(GameDocumentTest, QuittingAsksToSaveAndYesSaves) {
    struct Case {
        int reply;
        int32_t views;
        bool quits;
        bool saves;
    };
    // Each row gives the reply, the number of views, whether quitting goes on and whether a file
    // is written. In the last row a second view is open: no question is asked, so the waiting yes
    // has no effect and nothing is saved.
    const Case cases[] = {
        {KSAskSave::kNo, 1, true, false},
        {KSAskSave::kCancel, 1, false, false},
        {KSAskSave::kYes, 1, true, true},
        {KSAskSave::kYes, 2, true, false},
    };
    for (const Case& c : cases) {
        // A file saved by an earlier row would otherwise be taken for one saved by this row. The
        // save has to create the folder again.
        std::filesystem::remove_all(m_folder.Path() / "Saved Games");
        AlertCapture ask(KSAlertImp::kAskSave);
        ask.reply = c.reply;
        auto document = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
        // Declared after the document, so the views are destroyed before it.
        std::array<Win32ScenarioView, 2> views;
        for (int32_t view = 0; view < c.views; ++view) {
            document->AddMapView(&views[static_cast<size_t>(view)]);
        }
        EXPECT_EQ(document->ConfirmQuit(), c.quits) << c.reply;
        EXPECT_EQ(ask.texts.size(), c.views == 1 ? 1u : 0u);
        // The name is made from the title without its extension and a number: "Battle.CRS" gives
        // "Battle 1.crg" in an empty folder.
        EXPECT_EQ(std::filesystem::exists(m_folder.Path() / "Saved Games" / "Battle 1.crg"), c.saves)
            << c.reply;
    }
}

// A view added to the document draws the document's map through its cache, starts at the widest
// zoom and is announced with its options read; the frame of the views belongs to the document.
TEST_F(GameDocumentTest, AnAddedViewDrawsTheDocumentsMap) {
    auto document = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    document->CreateMapDrawConfig();
    Win32ScenarioView view;
    // A shift other than the widest, 6, proves that attaching changes it. The log starts after
    // this line, so this change is not among the recorded codes.
    view.SetZoomShift(2);
    NotificationLog announced(MapViewSubject());
    document->AddMapView(&view);
    EXPECT_EQ(view.GetDocument(), document.get());
    EXPECT_EQ(view.GetMap(), document->GetMap());
    EXPECT_NE(view.GetMap(), nullptr);
    EXPECT_EQ(view.GetZoomShift(), 6);
    // Attaching zooms to the widest view, which syncs the grid; then the options are announced.
    const std::vector<int32_t> codes{Win32MapView::kDisplayOptionsChanged, Win32MapView::kZoomChanged,
                                     Win32MapView::kViewMoved, Win32MapView::kDisplayOptionsChanged};
    ASSERT_EQ(announced.Codes(), codes);
    // The notification carries an untyped pointer, so the view is converted to the base class it
    // was sent as; the address of a base part can differ from that of the whole object.
    EXPECT_EQ(announced.received.back().second, static_cast<Win32MapView*>(&view));
    EXPECT_EQ(view.GetScroll(), CPoint(0, 0));
    EXPECT_EQ(&document->CreateViewFrame()->GetDocument(), document.get());
    document->RemoveMapView(&view);
}

// Closing the frame of the last view leaves the document without a view; until then every view is
// redrawn together.
TEST_F(GameDocumentTest, ViewsAreRedrawnTogetherAndLeaveWithTheirFrames) {
    auto document = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    EXPECT_EQ(Win32ScenarioDocument::GetCurrent(), document.get());
    Win32ScenarioView first;
    Win32ScenarioView second;
    document->AddMapView(&first);
    document->AddMapView(&second);
    document->InvalidateAllViews();
    EXPECT_TRUE(first.IsDirty());
    EXPECT_TRUE(second.IsDirty());
    // Closing a frame takes its view off the document, and GetMapView then gives the one that
    // remains.
    first.CloseFrame();
    EXPECT_EQ(document->GetMapView(), &second);
    second.CloseFrame();
    EXPECT_EQ(document->GetMapView(), nullptr);
}

// One game's current objects are parked while a second game loads, then made current again.
TEST_F(GameDocumentTest, ParkedCurrentObjectsComeBackAfterAnotherGameLoads) {
    auto first = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    const auto current = [] {
        return std::array<const void*, 5>{ScenarioDocument::GetCurrent(), Win32ScenarioDocument::GetCurrent(),
                                          ScenDocumentServices::GetCurrent(), Map::GetCurrent(),
                                          ScenScenario::Get()};
    };
    // The document has several base classes whose parts can lie at different addresses. Each cast
    // yields the pointer its own GetCurrent returns, which matters once they are compared as
    // untyped pointers.
    const std::array<const void*, 5> firsts{
        static_cast<ScenarioDocument*>(first.get()), static_cast<Win32ScenarioDocument*>(first.get()),
        static_cast<ScenDocumentServices*>(first.get()), first->GetMap(), first->GetScenario()};
    ASSERT_EQ(current(), firsts);
    // Parking must come before the second load, since loading makes the new document and map
    // current in place of the first ones.
    ScenarioDocument::ExportCurrentDocument();
    auto second = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    ASSERT_NE(current()[0], firsts[0]);
    ASSERT_NE(current()[3], firsts[3]);
    // The second game is still alive here, so the import has to displace its objects rather than
    // fill empty places.
    ScenarioDocument::ImportCurrentDocument();
    EXPECT_EQ(current(), firsts);
}

// The animation of the map goes with the game document.
TEST_F(GameDocumentTest, TheAnimationGoesWithTheDocument) {
    auto document = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    GameAnimManager::AddObject(new GameAnimGameTaskHandler, 1);
    // The manager is shared by the whole process, so a count of one also means that earlier
    // documents left nothing behind.
    ASSERT_EQ(GameAnimManager::Instance().GetObjects().size(), 1u);
    document.reset();
    EXPECT_TRUE(GameAnimManager::Instance().GetObjects().empty());
}

TEST_F(GameDocumentTest, AFailedSaveKeepsTheGameOpen) {
    std::filesystem::remove_all(m_folder.Path() / "Saved Games");
    // An ordinary file takes the folder's name, so the folder cannot be created and the save
    // fails. The stream is a temporary and closes at the end of the statement.
    std::ofstream(m_folder.Path() / "Saved Games") << "a file where the folder should be";
    AlertCapture ask(KSAlertImp::kAskSave);
    ask.reply = KSAskSave::kYes;
    auto document = Win32GameDocument::Create(m_folder.ScenarioFile(), Locations());
    // The answer was yes, but a save that fails counts like a cancel, so the unsaved game is not
    // lost.
    EXPECT_FALSE(document->ConfirmQuit());
}

} // namespace

namespace {

TEST(ScenarioDocumentTest, ZoomAndSymbolSettingsAreKeptAndTold) {
    Win32GameDocument document({});
    NotificationLog log(document);
    EXPECT_EQ(document.GetZoomFirst(), 0);
    EXPECT_EQ(document.GetZoomSecond(), 13);
    document.SetZoomFirst(2);
    // The document is itself the current keeper of symbol settings, so a change made through the
    // keeper lands in its options and is told to its observers. Three setters are called, hence
    // three equal codes.
    KSSymbolSettingsKeeper::GetCurrent()->SetSymbolFlag(1);
    KSSymbolSettingsKeeper::GetCurrent()->SetSymbolType(4);
    EXPECT_EQ(document.GetZoomFirst(), 2);
    EXPECT_EQ(document.GetSymbolOptions().militarySymbols, 1);
    EXPECT_EQ(document.GetSymbolOptions().symbolType, 4);
    EXPECT_EQ(log.Codes(), (std::vector<int32_t>{345102, 345102, 345102}));
}

TEST(ScenarioDocumentTest, DocumentsDeletedOutOfOrderLeaveNoneCurrentThatIsGone) {
    auto older = std::make_unique<Win32GameDocument>(GameFileLocations{});
    auto newer = std::make_unique<Win32GameDocument>(GameFileLocations{});
    // The older document is no longer current when it goes, so it must leave the newer one
    // registered. Destroying the newer one then clears both pointers.
    older.reset();
    EXPECT_EQ(ScenarioDocument::GetCurrent(), newer.get());
    EXPECT_EQ(KSSymbolSettingsKeeper::GetCurrent(), newer.get());
    newer.reset();
    EXPECT_EQ(ScenarioDocument::GetCurrent(), nullptr);
    EXPECT_EQ(KSSymbolSettingsKeeper::GetCurrent(), nullptr);
}

// The list outlives documents, so its functions must cope with documents of other tests too.
std::vector<int>* g_calls = nullptr;

TEST(ScenarioDocumentTest, CallbacksRunAtEveryCloseInTheOrderAdded) {
    std::vector<int> calls;
    // The callbacks stay registered after this test and reach the vector through this pointer,
    // which is why they test it for null.
    g_calls = &calls;
    ScenarioDocument::AddGlobalCallback([](ScenarioDocument&) {
        if (g_calls != nullptr) {
            g_calls->push_back(1);
        }
    });
    ScenarioDocument::AddGlobalCallback([](ScenarioDocument&) {
        if (g_calls != nullptr) {
            g_calls->push_back(2);
        }
    });
    {
        // Two explicit closes and the one on destruction make three rounds of 1 then 2, six
        // entries in total. Closing again runs the callbacks again.
        Win32GameDocument document({});
        document.Close();
        document.Close();
    } // and once more as it goes
    // Cleared before the local vector ends, or a document closed in a later test would write into
    // a destroyed object.
    g_calls = nullptr;
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

} // namespace
