#pragma once

// The description of every display result code the program knows, built on first use.

#include "platform/media/DDraw.h"

#include <map>
#include <string>

const std::map<HRESULT, std::string>& DirectDrawErrorTexts();
