/*
 * Lets simulation code reach whichever document is current through free functions, which look it
 * up on each call and fall back to false, 0, null or doing nothing when there is none. Documents
 * join the install list on construction and leave it on destruction, and the database resolvers go
 * through the same lookup.
 */
#include "scenario/core/ScenDocumentServices.h"

#include "foundation/KSSubject.h"
#include "persistence/CKepDatabaseSource.h"

namespace {
// Constant initialization makes the list ready before any static object's constructor runs, so a
// document can be installed at any point of startup.
constinit KSInstallList<ScenDocumentServices> g_current;

// The document is looked up when the source asks, not when the function is set, so a document made
// current in between supplies the database.
CKepDatabase* CurrentEstablishment(const CKepDatabaseSource&) {
    return GetCurrentEstablishmentDatabase();
}

CKepDatabase* CurrentMap(const CKepDatabaseSource&) {
    return GetCurrentMapDatabase();
}
} // namespace

ScenDocumentServices::ScenDocumentServices() {
    g_current.Install(m_installed, this);
}

ScenDocumentServices::~ScenDocumentServices() {
    g_current.Withdraw(m_installed);
}

ScenDocumentServices* ScenDocumentServices::GetCurrent() {
    return g_current.GetCurrent();
}

void ScenDocumentServices::MakeCurrentServices() {
    // The document's single entry is already in the list from the constructor, so it is taken out
    // before it goes in again.
    g_current.Withdraw(m_installed);
    g_current.Install(m_installed, this);
}

bool CurrentDocumentIsGame() {
    const ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    return document && document->IsGame();
}

bool CurrentDocumentIsEditor() {
    const ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    return document && document->IsEditor();
}

bool CurrentGameIsRunning() {
    const ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    return document && document->IsGameRunning();
}

int32_t NextCurrentGameTaskId() {
    ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    return document ? document->NextGameTaskId() : 0;
}

CKepDatabase* GetCurrentEstablishmentDatabase() {
    const ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    return document ? document->GetEstablishmentDatabase() : nullptr;
}

CKepDatabase* GetCurrentMapDatabase() {
    const ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    return document ? document->GetMapDatabase() : nullptr;
}

void NotifyCurrentDocument(int32_t code, void* data) {
    if (ScenDocumentServices* document = ScenDocumentServices::GetCurrent())
        document->GetSubject().Notify(code, data);
}

void CountCurrentDocumentEvent(int32_t kind) {
    ScenDocumentServices* document = ScenDocumentServices::GetCurrent();
    if (document && kind >= 0 && kind < ScenDocumentServices::kEventKinds)
        document->CountEvent(kind);
}

void ResolveInCurrentEstablishment(CKepDatabaseSource& source) {
    source.SetFunction(&CurrentEstablishment);
}

void ResolveInCurrentMap(CKepDatabaseSource& source) {
    source.SetFunction(&CurrentMap);
}
