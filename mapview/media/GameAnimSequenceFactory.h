#pragma once

class GameAnimSequence;

// Makes the picture sequences of the battle effects. One factory is current: the one made last and
// not yet destroyed.
class GameAnimSequenceFactory {
public:
    GameAnimSequenceFactory();
    virtual ~GameAnimSequenceFactory();
    GameAnimSequenceFactory(const GameAnimSequenceFactory&) = delete;
    GameAnimSequenceFactory& operator=(const GameAnimSequenceFactory&) = delete;

    // kind: 0 large, 1 medium, 2 small explosion, 3, 4, 5 the bombardment patterns, 6 a bridge;
    // variant 0 the large pictures, 1 the small. A new sequence without references.
    virtual GameAnimSequence* CreateExplosion(int kind, int variant) = 0;

    // Null when none is made.
    static GameAnimSequenceFactory* GetCurrent();

private:
    static GameAnimSequenceFactory* s_current;
};
