#pragma once

#include <string>

class CKepDatabase;

// The sample order of battle: the sides "Axis" (Drovania and Mirelund) and "Coalition" (Aubria),
// a service per nation with its ranks, each side's equipment and ammunition, force templates from
// section to division, and formation effects for formation types 0-10. Every name and figure is
// invented.
void BuildSampleEstablishment(CKepDatabase& database);

// Builds the sample into a new database and writes it as an establishment file; false when the
// file cannot be written.
bool WriteSampleEstablishment(const std::string& path);
