#pragma once

#include "persistence/CKepStreamArchive.h"

#include <istream>
#include <ostream>

class CKepDatabase;

// The serialised form of what travels between the interface and the game event thread (and, with
// network play, between machines): a plain byte stream whose object references resolve in the
// scenario database of the game.
class GameWireReadArchive : public CKepStreamReadArchive {
public:
    GameWireReadArchive(std::istream& stream, CKepDatabase* scenario)
        : CKepStreamReadArchive(stream), m_scenario(scenario) {}

    CKepDatabase* GetDatabase() const override { return m_scenario; }

private:
    CKepDatabase* m_scenario;
};

class GameWireWriteArchive : public CKepStreamWriteArchive {
public:
    GameWireWriteArchive(std::ostream& stream, CKepDatabase* scenario)
        : CKepStreamWriteArchive(stream), m_scenario(scenario) {}

    CKepDatabase* GetDatabase() const override { return m_scenario; }

private:
    CKepDatabase* m_scenario;
};
