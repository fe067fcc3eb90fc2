#pragma once

#include <string>

// The process-wide filter that database archives pass every stored text through.
class CKepTextFilter {
public:
    virtual ~CKepTextFilter() = default;
    virtual void FilterOnWrite(std::string& text) = 0;
    virtual void FilterOnRead(std::string& text) = 0;
};

// Installs the filter (not owned; null removes it) and returns the previous one.
CKepTextFilter* SetTextFilter(CKepTextFilter* filter);
CKepTextFilter* GetTextFilter();
