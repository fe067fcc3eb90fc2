/*
 * Connects the game documents to the display: the end of the game opens a dialog, whose answer is
 * returned unchanged, and a report becomes a coloured message on the game view's map.
 */
#include "mapview/Win32WindowFactory.h"

#include "datawindows/Win32EndGameDialog.h"
#include "mapview/Win32GameView.h"
#include "scenario/core/ScenReport.h"
#include "scenario/forces/ScenBaseForce.h"

// The document passes the side's letter and its signature, which the dialog shows as the letter and
// the title block.
bool Win32WindowFactory::RunEndGameDialog(const std::string& letter, const std::string& signature,
                                          int32_t resultLevel, bool axis,
                                          const std::array<EndGameResult, 2>& results) {
    return Win32EndGameDialog::Run(letter, signature, resultLevel, axis, results);
}

void Win32WindowFactory::ShowReport(ScenReport* report) {
    if (report == nullptr) {
        return;
    }
    // A report may have no force; the message is then added with a null animation object and still
    // has its place.
    const ScenBaseForce* force = report->GetForce();
    Win32GameView::AddMapMessage(report->GetText(), report->GetType(), report->GetLocation(),
                                 force ? force->GetAnimationObject() : nullptr,
                                 ReportColour(report->GetValue()));
}

KSColor Win32WindowFactory::ReportColour(int32_t priority) {
    switch (priority) {
    case 0:
        return KSColor(248, 14, 37);
    case 1:
        return KSColor(255, 255, 128);
    // Each value other than 0 and 1, negative ones included, gets this green.
    default:
        return KSColor(0, 255, 128);
    }
}
