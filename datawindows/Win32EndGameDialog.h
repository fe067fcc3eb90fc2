#pragma once

// The letter that closes a battle: the superior's letter and signature on headquarters' paper, the
// date and time of the end, the side's emblem and, for both sides, the level reached, the victory
// points and the enemy's losses. A second after it opens the result is stamped on the letter. The
// player ends the game or goes back to look at the final situation.

#include "platform/framework/CFont.h"
#include "scenario/core/VictoryLevel.h"
#include "wgui/image/BetterBitmap.h"
#include "wgui/window/WGDialog.h"

#include <array>
#include <memory>
#include <string>

class MaskedImage;
class WGTimer;

class Win32EndGameDialog : public WGDialog {
public:
    static constexpr UINT kDialogId = 2027;
    static constexpr UINT kBackgroundId = 2028;
    static constexpr UINT_PTR kStampTimer = 1942;
    static constexpr UINT kStampDelay = 1000;
    static constexpr int kBackgroundLeft = 18;
    static constexpr int kBackgroundTop = 35;

    static constexpr UINT kDateId = 3031;
    static constexpr UINT kEmblemId = 3053;
    static constexpr UINT kLetterId = 3054;
    static constexpr UINT kTitleBlockId = 3055;
    static constexpr UINT kStampId = 3056;
    static constexpr UINT kLevelIds[2] = {3068, 3069};
    static constexpr UINT kKillIds[2][3] = {{3070, 3071, 3072}, {3073, 3074, 3075}};
    static constexpr UINT kPointsIds[2] = {3076, 3077};
    static constexpr UINT kNameIds[2] = {3079, 3080};
    static constexpr UINT kKillsCaptionIds[2] = {3081, 3082};

    // The template and the pictures: paper, emblems and stamps.
    static void RegisterResources();

    // An emblem index outside 0-1 shows emblem 0; a result level outside 0-4 stamps nothing.
    Win32EndGameDialog(const std::string& letter, const std::string& titleBlock, int emblemIndex,
                       int resultLevel, const std::array<EndGameResult, 2>& result);
    ~Win32EndGameDialog() override;

    // Runs the dialog over the main window for the local side: its emblem is 1 for the Axis side.
    // True when the player chose to review the final situation.
    static bool Run(const std::string& letter, const std::string& titleBlock, int resultLevel, bool axis,
                    const std::array<EndGameResult, 2>& result);

    // "1 victory point", "<n> victory points" for any other n.
    static std::string VictoryPointsText(int points);

    bool CreateReplacementControl(UINT controlId, WGControl** result) override;
    void DrawBackground(CDC* dc, CRect rect) override;
    void OnInitDialog() override;

    // The link under the letter, made when the dialog initialises; null before.
    WGControl* GetLink() const { return m_link; }

private:
    void FillTexts();
    void SetText(UINT id, const std::string& text);
    // The letter's box fits its text; the link, the emblem and the title block follow below it.
    void LayOutLetter();
    void OnTimer(UINT_PTR id);

    std::string m_letter;
    std::string m_titleBlock;
    int m_emblemIndex;
    int m_resultLevel;
    std::array<EndGameResult, 2> m_result;
    CFont m_largeFont;
    CFont m_mediumFont;
    CFont m_smallFont;
    BetterBitmap m_background;
    CSize m_backgroundSize;
    WGControl* m_link = nullptr;
    std::unique_ptr<WGTimer> m_timer;
};
