#pragma once

class GameAnimGameTaskHandler;
class ScenSide;

// Builds the scene of a game once, as the game document loads: the crossing points of the
// scenario, the game-task handler, the selection overlay, for the local side and its enemy the
// handlers of their own forces and of their picture of the enemy, each kept by its side and built,
// and the markers of the local side's eliminated units.
class GameAnimObjectBuilder {
public:
    static constexpr int kCrossingPointLayer = -512;
    static constexpr int kEliminatedUnitsLayer = -384;
    static constexpr int kOtherForceLayer = -255;
    static constexpr int kEnemyRecordLayer = -128;
    static constexpr int kLocalForceLayer = 0;
    static constexpr int kGameTaskLayer = 128;
    static constexpr int kSelectionLayer = 255;

    explicit GameAnimObjectBuilder(ScenSide* localSide) : m_localSide(localSide) {}

    // The game-task handler, for the document to keep; the animation manager owns every object.
    GameAnimGameTaskHandler* Build();

private:
    static void AddForceHandlers(ScenSide& side, int sideNumber, int realForceLayer);

    ScenSide* m_localSide;
};
