#pragma once

#include "foundation/KSException.h"

// A game file that cannot be played, or a game that cannot start: the front end shows the text
// and goes back to the start window.
class GameStartupException : public KSException {
public:
    using KSException::KSException;
};

// The files of a game document that could not be found or opened. A saved game is named as one,
// so that the player is not told of a scenario he never chose.
class KSNoScenarioDBException : public KSException {
public:
    explicit KSNoScenarioDBException(bool savedGame = false)
        : KSException(savedGame ? "Saved game could not be opened"
                                : "Scenario database could not be opened") {}
};

class KSNoScenarioException : public KSException {
public:
    explicit KSNoScenarioException(bool savedGame = false)
        : KSException(savedGame ? "Saved game does not contain a Scenario"
                                : "Scenario database does not contain a Scenario") {}
};

class KSNoMapDirException : public KSException {
public:
    KSNoMapDirException() : KSException("Couldn't find the Map directory") {}
};

class KSNoMapDBException : public KSException {
public:
    KSNoMapDBException() : KSException("Map database could not be opened") {}
};

class KSNoEstabDirException : public KSException {
public:
    KSNoEstabDirException() : KSException("Couldn't find the Establishment directory") {}
};

class KSNoEstabDBException : public KSException {
public:
    KSNoEstabDBException() : KSException("Estab database could not be opened") {}
};
