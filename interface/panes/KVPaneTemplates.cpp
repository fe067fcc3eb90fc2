/*
 * Describes the side bar panes as dialog templates in data and turns them into controls. Small
 * helpers make single items, the template functions lay these out in dialog units, and Register
 * stores the results in the resource table under the program's module. CreatePane and
 * DialogUnitsToPixels later find a template by its id, so Register has to run before them. The
 * item ids are the link to the panes, which look up their controls by id to fill them.
 */
#include "interface/panes/KVPaneTemplates.h"

#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "wgui/controls/WGContainerControl.h"
#include "wgui/replacement/WGControlReplacement.h"
#include "wgui/replacement/WGFontSettingDummyDialog.h"

#include <utility>
#include <vector>

namespace {

using platform::DialogItemTemplate;
using platform::DialogTemplate;

// Shared by the items that are meant to be seen; PanePlace leaves out WS_VISIBLE on purpose.
constexpr DWORD kPaneChild = WS_CHILD | WS_VISIBLE;
// For fixed texts that nobody looks up. It is -1 as a WORD, the usual id of static texts in
// Windows dialogs.
constexpr WORD kPaneNoId = 0xFFFF;
// The height of a label or value row, and the step from one row to the next.
constexpr short kPaneRowHeight = 8;
// One unit more than the row height, which leaves a gap of one unit between rows.
constexpr short kPaneRowStep = 9;
// The width of a tab page's content.
constexpr short kPanePageWidth = 122;

DialogItemTemplate PaneItem(WORD id, const char* className, DWORD style, short x, short y, short cx, short cy,
                            const char* text = "") {
    return {
        .id = id, .className = className, .style = style, .text = text, .x = x, .y = y, .cx = cx, .cy = cy};
}

// Without an id this is fixed text. With an id it serves as a left-aligned value, such as the
// times 5050 and 5051 that the objective data pane fills in.
DialogItemTemplate PaneLabel(const char* text, short x, short y, short cx, WORD id = kPaneNoId) {
    return PaneItem(id, "Static", kPaneChild, x, y, cx, kPaneRowHeight, text);
}

DialogItemTemplate PaneValue(WORD id, short x, short y, short cx) {
    return PaneItem(id, "Static", kPaneChild | SS_RIGHT, x, y, cx, kPaneRowHeight);
}

// Class and style are those of a label; the text "BAR:" and the height set a bar apart. At 7 units
// high and a step of 9, two units stay free between bars.
DialogItemTemplate PaneBar(WORD id, short x, short y, short cx) {
    return PaneItem(id, "Static", kPaneChild, x, y, cx, kPaneRowHeight - 1, "BAR:");
}

// Read-only stops typing but not SetText, and ES_AUTOHSCROLL lets a text longer than the field
// scroll sideways.
DialogItemTemplate PaneTextField(WORD id, short x, short y, short cx, short cy) {
    return PaneItem(id, "Edit", kPaneChild | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, x, y, cx, cy);
}

// ES_AUTOHSCROLL is left out here because a multi-line edit control wraps its lines only without
// it.
DialogItemTemplate PaneTextArea(WORD id, short x, short y, short cx, short cy) {
    return PaneItem(id, "Edit",
                    kPaneChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, x, y,
                    cx, cy);
}

// LBS_NOTIFY makes a list box tell its parent when the selection changes.
DialogItemTemplate PaneList(WORD id, short x, short y, short cx, short cy) {
    return PaneItem(id, "ListBox", kPaneChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, x, y, cx, cy);
}

// A place holder that only marks where a pane goes.
DialogItemTemplate PanePlace(WORD id, short y, short cy) {
    // RemovePlaceHolder reads the corner of such an item and then destroys it, so only the
    // position matters to the pane put there.
    return PaneItem(id, "Static", WS_CHILD, 0, y, kPanePageWidth, cy);
}

// DS_SETFONT makes the font name and size count. Dialog units are derived from the font, so
// another font would change the pixel size of the whole layout.
DialogTemplate PaneTemplate(short cx, short cy, std::vector<DialogItemTemplate> items) {
    return {.cx = cx,
            .cy = cy,
            .fontName = "MS Sans Serif",
            .pointSize = 8,
            .style = WS_POPUP | DS_SETFONT,
            .items = std::move(items)};
}

// Labels down the left and percentage bars beside them, one row each from the top.
void AddBarRows(std::vector<DialogItemTemplate>& items, short top,
                std::initializer_list<std::pair<WORD, const char*>> bars) {
    short y = top;
    for (const auto& [id, label] : bars) {
        items.push_back(PaneLabel(label, 0, y, 54));
        // Starts one unit after the label and runs to the right edge of the page: 55 + 67 = 122.
        items.push_back(PaneBar(id, 55, y, kPanePageWidth - 55));
        y = short(y + kPaneRowStep);
    }
}

DialogTemplate ForceStatusTemplate() {
    std::vector<DialogItemTemplate> items;
    AddBarRows(items, 0,
               {{5085, "Personnel"},
                {5086, "Equipment"},
                {5088, "Cohesion"},
                {5090, "Morale"},
                {5089, "Fatigue"},
                {5091, "Suppression"}});
    const char* rows[] = {
        "Personnel:", "AFVs:", "Guns:", "Anti-Personnel:", "Anti-Armour:", "Armour:", "Bombardment:"};
    // The three arrays run in parallel, so row 1, "AFVs:", gets 5093 and 5099. A new row needs an
    // entry in each of them and a higher loop limit.
    const WORD first[] = {5092, 5093, 5094, 5095, 5096, 5097, 1089};
    const WORD second[] = {5098, 5099, 5100, 5101, 5102, 5103, 1134};
    for (short row = 0; row < 7; ++row) {
        // The last bar ends at 45 + 8 = 53, so the rows can start at 56. The seventh stands at 56
        // + 6 * 9 = 110 and ends at 118, just above the line at 120.
        const short y = short(56 + row * kPaneRowStep);
        items.push_back(PaneLabel(rows[row], 0, y, 56));
        items.push_back(PaneValue(first[row], 56, y, 30));
        items.push_back(PaneValue(second[row], 90, y, 30));
    }
    items.push_back(PaneLabel("", 0, 120, kPanePageWidth, 1137));
    items.push_back(PaneLabel("Sighting Age:", 0, 129, 62, 1138));
    items.push_back(PaneLabel("", 62, 129, 60, 1139));
    items.push_back(PaneLabel("Reliability:", 0, 138, 62, 1140));
    items.push_back(PaneLabel("", 62, 138, 60, 1141));
    return PaneTemplate(kPanePageWidth, 146, std::move(items));
}

DialogTemplate ForceEquipmentTemplate() {
    // 5086 is also the "Equipment" bar of the force status template. Ids repeat between templates,
    // so a control has to be looked up in the pane that holds it.
    return PaneTemplate(kPanePageWidth, 145, {PaneList(5086, 0, 0, kPanePageWidth, 145)});
}

DialogTemplate ForceInfoTemplate() {
    std::vector<DialogItemTemplate> items;
    AddBarRows(items, 0,
               {{1121, "Experience"},
                {1122, "Training"},
                {1123, "Fitness"},
                {5053, "Aggro"},
                {1124, "Stubbornness"}});
    items.push_back(PaneLabel("Unit History", 0, 48, 60));
    items.push_back(PaneTextArea(1135, 0, 58, kPanePageWidth, 87));
    return PaneTemplate(kPanePageWidth, 145, std::move(items));
}

DialogTemplate CommanderPaneTemplate() {
    std::vector<DialogItemTemplate> items;
    const char* labels[] = {"Name:", "Title:", "Rank:"};
    const WORD ids[] = {1131, 1132, 1133};
    for (short row = 0; row < 3; ++row) {
        items.push_back(PaneLabel(labels[row], 0, short(row * kPaneRowStep), 24));
        items.push_back(PaneLabel("", 24, short(row * kPaneRowStep), kPanePageWidth - 24, ids[row]));
    }
    // The bars stand at 30, 39, 48, 57 and 66. The last label ends at 74, which leaves 4 units
    // before the text area at 78.
    AddBarRows(items, 30,
               {{5168, "Leadership"},
                {5164, "Aggression"},
                {5165, "Determination"},
                {5140, "Efficiency"},
                {5167, "Judgement"}});
    items.push_back(PaneTextArea(1130, 0, 78, kPanePageWidth, 67));
    return PaneTemplate(kPanePageWidth, 145, std::move(items));
}

DialogTemplate SummaryHeadTemplate() {
    // Each label sits 2 units lower than its field, because the field is taller and its text
    // stands inside a border.
    return PaneTemplate(130, 26,
                        {PaneLabel("Scenario:", 0, 2, 40), PaneTextField(1022, 40, 0, 90, 11),
                         PaneLabel("Ends At:", 0, 15, 40), PaneTextField(1125, 40, 13, 90, 11)});
}

DialogTemplate ObjectivesTemplate() {
    // The place is 58 units high, the same as the objective data template; the enemy kills
    // template needs only 49.
    return PaneTemplate(kPanePageWidth, 121,
                        {PaneList(1092, 0, 0, kPanePageWidth - 1, 58), PanePlace(5048, 61, 58)});
}

// The "Current" and "Max" heads over two value columns.
void AddValueHeads(std::vector<DialogItemTemplate>& items, short y) {
    // Wider than the values below, but ending at the same edge: 70 + 26 and 74 + 22 are both 96,
    // so the right-aligned texts line up.
    items.push_back(
        PaneItem(kPaneNoId, "Static", kPaneChild | SS_RIGHT, 70, y, 26, kPaneRowHeight, "Current"));
    items.push_back(PaneItem(kPaneNoId, "Static", kPaneChild | SS_RIGHT, 97, y, 23, kPaneRowHeight, "Max"));
}

void AddValueRow(std::vector<DialogItemTemplate>& items, const char* label, short y, WORD current,
                 WORD maximum) {
    items.push_back(PaneLabel(label, 0, y, 74));
    items.push_back(PaneValue(current, 74, y, 22));
    items.push_back(PaneValue(maximum, 97, y, 23));
}

DialogTemplate ObjectiveDataTemplate() {
    std::vector<DialogItemTemplate> items{PaneTextField(5011, 0, 0, 120, 11), PaneLabel("From:", 0, 14, 26),
                                          PaneLabel("", 26, 14, 94, 5050), PaneLabel("Until:", 0, 23, 26),
                                          PaneLabel("", 26, 23, 94, 5051)};
    AddValueHeads(items, 32);
    // The objective data pane writes to these four ids, so a change here has to be made in its
    // Fill too.
    AddValueRow(items, "Occupation:", 41, 1102, 1105);
    AddValueRow(items, "Completion:", 50, 1103, 1106);
    return PaneTemplate(120, 58, std::move(items));
}

DialogTemplate EnemyKillsTemplate() {
    std::vector<DialogItemTemplate> items{PaneTextField(5011, 0, 0, 120, 11)};
    AddValueHeads(items, 14);
    // 1103 stands for personnel kills here but for completion in the objective data template, so
    // the two panes need different filling.
    AddValueRow(items, "Personnel Kills:", 23, 1103, 1109);
    AddValueRow(items, "AFV Kills:", 32, 1104, 1110);
    AddValueRow(items, "Gun Kills:", 41, 1107, 1108);
    return PaneTemplate(120, 49, std::move(items));
}

DialogTemplate ReinforcementsTemplate() {
    // The list ends at 90 and the place fills 93 to 121, two units more than the 26 of the
    // reinforcement data template.
    return PaneTemplate(kPanePageWidth, 121,
                        {PaneList(5349, 0, 0, kPanePageWidth - 1, 90), PanePlace(5350, 93, 28)});
}

DialogTemplate ReinforcementDataTemplate() {
    std::vector<DialogItemTemplate> items;
    const char* labels[] = {"Pers:", "AFVs:", "Guns:", "AntiPers:", "AntiArm:", "Bombard:"};
    const WORD ids[] = {5098, 5099, 5100, 5101, 5102, 1134};
    for (short index = 0; index < 6; ++index) {
        // Fills the left column downwards and then the right one: index 4, "AntiArm:", has 4 / 3 =
        // 1 and 4 % 3 = 1, so it stands at x 62, y 9.
        const short x = short(index / 3 * 62);
        const short y = short(index % 3 * kPaneRowStep);
        items.push_back(PaneLabel(labels[index], x, y, 32));
        items.push_back(PaneValue(ids[index], short(x + 32), y, 24));
    }
    return PaneTemplate(120, 26, std::move(items));
}

} // namespace

void KVPaneTemplates::Register() {
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    const HINSTANCE module = platform::ProgramModule();
    table.AddDialog(module, int(kForceStatus), ForceStatusTemplate());
    table.AddDialog(module, int(kForceEquipment), ForceEquipmentTemplate());
    table.AddDialog(module, int(kObjectives), ObjectivesTemplate());
    table.AddDialog(module, int(kObjectiveData), ObjectiveDataTemplate());
    table.AddDialog(module, int(kEnemyKills), EnemyKillsTemplate());
    table.AddDialog(module, int(kForceInfo), ForceInfoTemplate());
    table.AddDialog(module, int(kReinforcements), ReinforcementsTemplate());
    table.AddDialog(module, int(kSummaryHead), SummaryHeadTemplate());
    table.AddDialog(module, int(kCommander), CommanderPaneTemplate());
    table.AddDialog(module, int(kReinforcementData), ReinforcementDataTemplate());
}

// Null is accepted so that the result of GetControl can be passed straight in; an id that the pane
// lacks is then skipped.
void KVPaneTemplates::SetText(WGControl* control, const std::string& text) {
    if (control != nullptr)
        control->SetControlText(text.c_str());
}

CPoint KVPaneTemplates::RemovePlaceHolder(WGContainerControl* parent, UINT placeHolderId) {
    WGControl* placeHolder = parent->GetControl(placeHolderId);
    if (placeHolder == nullptr)
        return CPoint(0, 0);
    // Has to be read before Destroy, after which the place holder must not be used.
    const CPoint corner = placeHolder->GetControlPosition();
    placeHolder->Destroy();
    return corner;
}

void KVPaneTemplates::CreatePane(WGContainerControl* pane, WGContainerControl* parent, CPoint corner,
                                 UINT dialogId) {
    // Starts with no size, because the size follows from the controls. They have to be loaded
    // before ResizeToFit can measure them.
    pane->Create(CRect(corner, CSize(0, 0)), parent, "", UINT(-1));
    WGControlReplacement::LoadControlsFromResource(dialogId, pane, nullptr);
    pane->ResizeToFit();
    pane->Show(false);
}

CRect KVPaneTemplates::DialogUnitsToPixels(UINT dialogId, CRect units) {
    // MapDialogRect needs a real dialog window, since the size of a unit depends on that dialog's
    // font. This one exists only for the conversion.
    WGFontSettingDummyDialog dialog;
    if (!dialog.Create(dialogId, nullptr))
        return units;
    dialog.ShowWindow(SW_HIDE);
    ::MapDialogRect(dialog.GetSafeHwnd(), &units);
    // The rectangle is already converted in place, so the window is no longer needed.
    dialog.DestroyWindow();
    return units;
}
