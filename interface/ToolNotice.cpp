/*
 * Posts short texts as map messages in the colours reports use for bad and good news. Refuse fixes
 * the message type, while Confirm takes it from the caller.
 */
#include "interface/ToolNotice.h"

#include "foundation/KSGeometry.h"
#include "mapview/Win32GameView.h"
#include "mapview/Win32WindowFactory.h"

namespace {
// The report values whose colours the notices take.
constexpr int32_t kBadNews = 0;
constexpr int32_t kGoodNews = 1;

void Tell(const std::string& text, int32_t type, int32_t value) {
    // The null location ties the message to no place on the map.
    if (!text.empty())
        Win32GameView::AddMapMessage(text, type, kNullLocation, nullptr,
                                     Win32WindowFactory::ReportColour(value));
}
} // namespace

void ToolNotice::Refuse(const std::string& text) {
    Tell(text, kRefusalType, kBadNews);
}

void ToolNotice::Confirm(const std::string& text, int32_t type) {
    Tell(text, type, kGoodNews);
}
