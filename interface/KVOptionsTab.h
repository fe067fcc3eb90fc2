#pragma once

#include <cstdint>

class GameDocument;

// The side bar's options tab: its "Rest After Bombard" box shows and sets the game document's
// choice of what a bombarding force does once its time has run out.
class KVOptionsTab {
public:
    static constexpr int32_t kRestAfterBombardControl = 1143;

    // The box starts ticked when the document's choice is set.
    explicit KVOptionsTab(GameDocument& document);

    bool IsRestAfterBombardTicked() const { return m_restAfterBombard; }
    // The player clicked the box: the document takes its state.
    void OnRestAfterBombard(bool ticked);

private:
    GameDocument& m_document;
    bool m_restAfterBombard;
};
