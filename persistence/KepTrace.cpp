/*
 * Formats a trace line printf-style and hands it to one process-wide sink that callers can swap
 * and later put back; while the sink is empty, nothing is formatted.
 */
#include "persistence/KepTrace.h"

#include <cstdarg>
#include <cstdio>

namespace {
KepTraceSink& CurrentSink() {
    static KepTraceSink sink;
    return sink;
}
} // namespace

void KepTrace(const char* format, ...) {
    const KepTraceSink& sink = CurrentSink();
    if (!sink)
        return;
    va_list args;
    va_start(args, format);
    // Measuring uses up its argument list, so it runs on a copy and args stays unread for the
    // second pass.
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    sink(line);
}

KepTraceSink SetKepTraceSink(KepTraceSink sink) {
    KepTraceSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}
