#pragma once

// A small parser over a cursor into a zero-terminated text; each function moves the cursor past what it
// took and leaves it where it was when it fails.

// Skips white space; always true.
bool SkipSpaces(const char*& cursor);

// Reads decimal digits: every digit there when count is 0, else exactly count digits (fewer fails).
// Fails when the cursor is not on a digit or the number does not fit the value.
bool ParseNumber(const char*& cursor, int& value, int count);

// Takes one character; false at the end of the text.
bool ParseChar(const char*& cursor, char& character);
