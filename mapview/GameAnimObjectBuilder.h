#pragma once

class GameAnimGameTaskHandler;
class ScenSide;

// Builds the scene of a game once, as the game document loads: the game-task handler, and for the
// local side and its enemy the handlers of their own forces and of their picture of the enemy, each
// kept by its side.
class GameAnimObjectBuilder {
public:
    explicit GameAnimObjectBuilder(ScenSide* localSide) : m_localSide(localSide) {}

    // The game-task handler, for the document to keep; the animation manager owns every object.
    GameAnimGameTaskHandler* Build();

private:
    static void AddForceHandlers(ScenSide& side, int sideNumber, int realForceLayer);

    ScenSide* m_localSide;
};
