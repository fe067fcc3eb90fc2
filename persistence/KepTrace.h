#pragma once

#include <functional>
#include <string>

// Low-level persistence failures are reported as a false result plus a formatted trace line.
// The program discards the lines; tools and tests install a sink to see them.
using KepTraceSink = std::function<void(const std::string&)>;

void KepTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs a sink and returns the previous one; an empty sink discards the lines.
KepTraceSink SetKepTraceSink(KepTraceSink sink);
