/*
 * Shows the result of a finished game as a drawn letter with an emblem, results for two sides and
 * a stamp that appears after a delay. RegisterResources supplies the template and bitmaps, so it
 * must come before Run, which builds a dialog on the stack and runs it modally.
 * CreateReplacementControl swaps some template items for images and coloured labels. OnInitDialog
 * then fills the texts, fits the items below the letter to its length and starts the timer that
 * reveals the stamp.
 */
#include "datawindows/Win32EndGameDialog.h"

#include "datawindows/MaskedImageControl.h"
#include "datawindows/WGCustomStaticTextControl.h"
#include "datawindows/WGTimer.h"
#include "datawindows/WebLinks.h"
#include "foundation/KSAnimation.h"
#include "foundation/KSApplication.h"
#include "mapview/DirectSoundBuffer.h"
#include "mapview/Win32DirectXAnimation.h"
#include "mapview/Win32DirectXSound.h"
#include "mapview/icons/GameArtFiles.h"
#include "mapview/image/BitmapFunctions.h"
#include "platform/framework/CDC.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "scenario/core/ScenScenario.h"
#include "wgui/controls/WGLinkButtonControl.h"
#include "wgui/image/MaskedImage.h"
#include "wgui/skin/WGGraphics.h"

#include <cstdio>

namespace {

// Indexed by m_emblemIndex: Run passes 1 for axis, which picks 2029, and 0 otherwise, which picks
// 2030.
constexpr UINT kEmblemResources[] = {2030, 2029};
// Indexed by the result level, 0 to 4, so the order of the ids matters: level 2 shows 2031.
constexpr UINT kStampResources[] = {2032, 2035, 2031, 2034, 2033};
constexpr COLORREF kImageTransparent = RGB(255, 255, 255);
constexpr COLORREF kSideNameColour = RGB(255, 255, 224);
constexpr COLORREF kKillsCaptionColour = RGB(230, 230, 200);
constexpr COLORREF kLetterColour = RGB(64, 64, 64);
// For captions that are never looked up again; several items share it.
constexpr WORD kNoId = 0xFFFF;

// Loaded on first use and kept for the life of the program.
template <std::size_t N>
MaskedImage* CachedEndGameImage(const UINT (&resources)[N], int index) {
    // The cache belongs to the array length N and not to the table passed in. Emblems (2) and
    // stamps (5) stay apart because their lengths differ; another table of either length would
    // share these slots.
    static MaskedImage* images[N] = {};
    // An index outside the table gives null. The result level reaches this check as the caller
    // gave it, while the emblem index is limited in the constructor.
    if (index < 0 || index >= int(N))
        return nullptr;
    if (images[index] == nullptr)
        images[index] = new MaskedImage(resources[index], kImageTransparent);
    return images[index];
}

Win32DirectXSound& StampSound() {
    // Made on the first call and kept, so the file is set only once.
    static Win32DirectXSound* sound = [] {
        auto* made = new Win32DirectXSound;
        made->SetFile("Sounds/UI/Stamp.wav");
        return made;
    }();
    return *sound;
}

platform::DialogItemTemplate EndGameItem(WORD id, const char* className, DWORD style, const char* text,
                                         short x, short y, short cx, short cy, DWORD exStyle = 0) {
    // WS_CHILD is added for every item, but WS_VISIBLE is left to the caller: an item without it
    // starts hidden.
    return {.id = id,
            .className = className,
            .style = WS_CHILD | style,
            .text = text,
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy,
            .exStyle = exStyle};
}

platform::DialogItemTemplate EndGameLabel(WORD id, const char* text, short x, short y, short cx, short cy) {
    return EndGameItem(id, "Static", WS_VISIBLE | SS_LEFT, text, x, y, cx, cy);
}

std::vector<platform::DialogItemTemplate> SideItems(int side, short top) {
    using Dialog = Win32EndGameDialog;
    // These rows are absolute heights in the dialog, unlike the labels below, which count from
    // top. Moving a side means changing both.
    const short killRows[2][3] = {{70, 83, 96}, {189, 201, 214}};
    std::vector<platform::DialogItemTemplate> items{
        EndGameLabel(WORD(Dialog::kNameIds[side]), side == 0 ? "Side #1" : "Side #2", 266, top, 73, 8),
        EndGameLabel(WORD(Dialog::kLevelIds[side]), "Victory Level", 266, short(top + 17), 73, 8),
        EndGameLabel(WORD(Dialog::kPointsIds[side]), "nn Victory Points", 266, short(top + 27 + side), 73, 8),
        EndGameLabel(WORD(Dialog::kKillsCaptionIds[side]), "Kills", 266, short(top + 39 + side), 73, 8),
    };
    const char* labels[] = {"Men:", "AFVs:", "Guns:"};
    for (int kind = 0; kind < 3; ++kind) {
        const short y = killRows[side][kind];
        // One unit lower than the number beside it, whose sunken edge takes up room: the first row
        // has its label at 71 and its box at 70.
        items.push_back(EndGameLabel(kNoId, labels[kind], 277, short(y + 1), 24, 8));
        items.push_back(EndGameItem(WORD(Dialog::kKillIds[side][kind]), "Static", WS_VISIBLE | SS_RIGHT, "0",
                                    302, y, 28, 9, WS_EX_CLIENTEDGE));
    }
    return items;
}

platform::DialogTemplate EndGameTemplate() {
    using Dialog = Win32EndGameDialog;
    // The texts are placeholders that FillTexts replaces. The stamp has style 0 and so stays
    // hidden until OnTimer shows it.
    std::vector<platform::DialogItemTemplate> items{
        EndGameItem(WORD(Dialog::kEmblemId), "Static", WS_VISIBLE, "", 18, 133, 15, 13),
        EndGameItem(IDOK, "Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "End Game", 261, 307, 89, 18),
        EndGameLabel(WORD(Dialog::kDateId), "Date and Time", 19, 25, 207, 8),
        EndGameLabel(WORD(Dialog::kLetterId), "Main body of message text", 19, 47, 207, 79),
        EndGameLabel(WORD(Dialog::kTitleBlockId), "Title", 19, 149, 207, 36),
        EndGameItem(WORD(Dialog::kStampId), "Static", 0, "", 139, 13, 15, 13),
    };
    for (int side = 0; side < 2; ++side)
        for (platform::DialogItemTemplate& item : SideItems(side, side == 0 ? 18 : 135))
            items.push_back(std::move(item));
    items.push_back(EndGameItem(IDCANCEL, "Button", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                "Review Final Situation", 261, 283, 89, 18));
    return platform::DialogTemplate{.caption = "End of Game",
                                    .cx = 361,
                                    .cy = 333,
                                    .fontName = "Microsoft Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
                                    .items = std::move(items)};
}

void CreateEndGameFont(CFont& font, int height, int weight, const char* face) {
    // A negative height asks for the character height without internal leading, where a positive
    // one would mean the whole cell.
    font.CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

} // namespace

void Win32EndGameDialog::RegisterResources() {
    platform::ResourceTable::Instance().AddDialog(platform::ProgramModule(), kDialogId, EndGameTemplate());
    GameArtFiles::RegisterBitmapFile(int(kBackgroundId));
    for (const UINT resource : kEmblemResources)
        GameArtFiles::RegisterBitmapFile(int(resource));
    for (const UINT resource : kStampResources)
        GameArtFiles::RegisterBitmapFile(int(resource));
}

Win32EndGameDialog::Win32EndGameDialog(const std::string& letter, const std::string& titleBlock,
                                       int emblemIndex, int resultLevel,
                                       const std::array<EndGameResult, 2>& result)
    : WGDialog(kDialogId, GetMainWindow()), m_letter(letter), m_titleBlock(titleBlock),
      m_emblemIndex(emblemIndex == 1 ? 1 : 0), m_resultLevel(resultLevel), m_result(result) {
    // The labels receive pointers to these member fonts, so the fonts are made here, before any
    // control exists.
    CreateEndGameFont(m_largeFont, 24, FW_BOLD, "Arial");
    CreateEndGameFont(m_mediumFont, 16, FW_BOLD, "Arial");
    CreateEndGameFont(m_smallFont, 11, FW_NORMAL, "Courier New");
    // The size is set only when the bitmap both loads and can be described. DrawBackground tests
    // the handle before it uses either.
    BITMAP description{};
    if (LoadResourceBitmapWithPalette(kBackgroundId, m_background) && m_background.GetBitmap(&description))
        m_backgroundSize = CSize(description.bmWidth, description.bmHeight);
}

// The timer window goes first, with its timer; the controls go with the dialog base.
Win32EndGameDialog::~Win32EndGameDialog() {
    // The timer's callback captures this dialog, so its window has to go while the dialog's
    // members still exist.
    if (m_timer && m_timer->GetSafeHwnd())
        m_timer->DestroyWindow();
    m_timer.reset();
}

bool Win32EndGameDialog::Run(const std::string& letter, const std::string& titleBlock, int resultLevel,
                             bool axis, const std::array<EndGameResult, 2>& result) {
    Win32EndGameDialog dialog(letter, titleBlock, axis ? 1 : 0, resultLevel, result);
    // The answer is inverted: Run returns true when DoModal returns zero.
    return !dialog.DoModal();
}

std::string Win32EndGameDialog::VictoryPointsText(int points) {
    char text[64];
    // Only exactly 1 takes the singular: 1 gives "1 victory point", 0 gives "0 victory points".
    std::snprintf(text, sizeof text, "%d victory point%s", points, points == 1 ? "" : "s");
    return text;
}

bool Win32EndGameDialog::CreateReplacementControl(UINT controlId, WGControl** result) {
    // Sets the caller's pointer and answers true, so that each label case below is a single
    // return.
    const auto label = [result](CFont& font, COLORREF colour) {
        *result = new WGCustomStaticTextControl(&font, colour);
        return true;
    };
    switch (controlId) {
    case kEmblemId:
        *result = new MaskedImageControl(CachedEndGameImage(kEmblemResources, m_emblemIndex));
        return true;
    case kStampId:
        *result = new MaskedImageControl(CachedEndGameImage(kStampResources, m_resultLevel));
        return true;
    case kNameIds[0]:
    case kNameIds[1]:
        return label(m_largeFont, kSideNameColour);
    case kKillsCaptionIds[0]:
    case kKillsCaptionIds[1]:
        return label(m_mediumFont, kKillsCaptionColour);
    case kDateId:
    case kLetterId:
    case kTitleBlockId:
        return label(m_smallFont, kLetterColour);
    default:
        // Leaves *result untouched; the level, points and kill numbers come this way, as do the
        // buttons.
        return false;
    }
}

void Win32EndGameDialog::DrawBackground(CDC* dc, CRect rect) {
    WGDialog::DrawBackground(dc, rect);
    if (!m_background.GetSafeHandle())
        return;
    const int saved = dc->SaveDC();
    // Clips before the origin moves, because the rectangle is given in the coordinates that hold
    // until then. After the move, the picture's left and top count from the client corner. SaveDC
    // and RestoreDC keep both changes from later drawing.
    dc->IntersectClipRect(&rect);
    dc->SetViewportOrg(GetClientRect().TopLeft());
    WGGraphics::WGDrawBitmap(dc, &m_background, CPoint(kBackgroundLeft, kBackgroundTop), m_backgroundSize);
    dc->RestoreDC(saved);
}

void Win32EndGameDialog::OnInitDialog() {
    FillTexts();
    LayOutLetter();
    // The timer window is made only once; a further call would reuse it and just start the delay
    // again.
    if (!m_timer) {
        m_timer = std::make_unique<WGTimer>([this](UINT_PTR id) { OnTimer(id); });
        m_timer->Create(GetWindow());
    }
    m_timer->SetTimer(kStampTimer, kStampDelay);
}

void Win32EndGameDialog::SetText(UINT id, const std::string& text) {
    if (WGControl* control = GetControl(id))
        control->SetControlText(text.c_str());
}

void Win32EndGameDialog::FillTexts() {
    // Without a scenario the date keeps its placeholder text from the template.
    if (const ScenScenario* scenario = ScenScenario::Get())
        SetText(kDateId, scenario->GetCurrentTime().GetText());
    SetText(kLetterId, m_letter);
    SetText(kTitleBlockId, m_titleBlock);
    for (int side = 0; side < 2; ++side) {
        const EndGameResult& result = m_result[std::size_t(side)];
        SetText(kNameIds[side], result.sideName);
        for (int kind = 0; kind < 3; ++kind)
            SetText(kKillIds[side][kind], std::to_string(result.lossCounts[kind]));
        SetText(kLevelIds[side], result.resultText);
        // The victoryPercent value is worded as points: 45 reads "45 victory points".
        SetText(kPointsIds[side], VictoryPointsText(result.victoryPercent));
    }
}

void Win32EndGameDialog::LayOutLetter() {
    WGControl* letter = GetControl(kLetterId);
    if (letter == nullptr)
        return;
    // A memory context is enough for measuring, but the label's own font must be selected or the
    // sizes would not match what is drawn.
    CDC measuring;
    measuring.CreateCompatibleDC(nullptr);
    CFont* previous = measuring.SelectObject(&m_smallFont);
    CRect letterRect = letter->GetControlRect();
    // With DT_CALCRECT nothing is drawn: the width is kept for the word breaks and the bottom
    // moves to fit the text.
    measuring.DrawText(m_letter.c_str(), -1, &letterRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    letter->SetControlRect(letterRect);
    const std::string address = WebLinks::Get(WebLinks::kProduct);
    // Starts empty at the letter's lower left corner; the single-line measurement widens it to the
    // size of the address.
    CRect linkRect(letterRect.left, letterRect.bottom, letterRect.left, letterRect.bottom);
    measuring.DrawText(address.c_str(), -1, &linkRect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The member font must be out of the context before the context is destroyed.
    measuring.SelectObject(previous);
    auto* link = new WGLinkButtonControl;
    link->Create(linkRect, this, address.c_str());
    link->SetURL(address.c_str());
    link->SetFont(&m_smallFont);
    m_link = link;
    // Stacks the rest under the link: a letter ending at 200 and a link 14 high put the emblem at
    // 214, and an emblem 40 high puts the title block at 254. Without an emblem the title block
    // takes its place.
    CPoint below(letterRect.left, letterRect.bottom + linkRect.Height());
    if (WGControl* emblem = GetControl(kEmblemId)) {
        emblem->SetControlRect(CRect(below, emblem->GetControlSize()));
        below.y = emblem->GetControlRect().bottom;
    }
    if (WGControl* titleBlock = GetControl(kTitleBlockId))
        titleBlock->SetControlRect(CRect(below, titleBlock->GetControlSize()));
}

void Win32EndGameDialog::OnTimer(UINT_PTR id) {
    if (id != kStampTimer)
        return;
    // Windows timers repeat, so this one is stopped at its first tick; otherwise the sound would
    // play again and again.
    m_timer->KillTimer(kStampTimer);
    if (std::unique_ptr<DirectSoundBuffer> buffer = StampSound().CreateBuffer()) {
        // Ownership of the buffer passes to the animation. If that is of another kind, the buffer
        // is released at the end of this block.
        if (auto* player = dynamic_cast<Win32DirectXAnimation*>(&GetAnimation()))
            player->AddPlayingSound(std::move(buffer));
    }
    // Outside the sound block, so the stamp appears even when no buffer could be made.
    if (WGControl* stamp = GetControl(kStampId))
        stamp->Show(true);
}
