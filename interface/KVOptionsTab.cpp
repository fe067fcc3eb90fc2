/*
 * Reads the document's setting once, at construction; after that a click updates both copies
 * together.
 */
#include "interface/KVOptionsTab.h"

#include "game/GameDocument.h"

KVOptionsTab::KVOptionsTab(GameDocument& document)
    : m_document(document), m_restAfterBombard(document.GetRestAfterBombard()) {}

void KVOptionsTab::OnRestAfterBombard(bool ticked) {
    m_restAfterBombard = ticked;
    m_document.SetRestAfterBombard(ticked);
}
