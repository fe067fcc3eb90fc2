/*
 * Reads white space, numbers and single characters through the caller's cursor. ParseNumber
 * advances a copy and writes cursor and value back only on success.
 */
#include "foundation/TextParser.h"

#include <cctype>
#include <limits>

namespace {

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

} // namespace

bool SkipSpaces(const char*& cursor) {
    while (std::isspace(static_cast<unsigned char>(*cursor)))
        ++cursor;
    return true;
}

bool ParseNumber(const char*& cursor, int& value, int count) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    const char* end = cursor;
    int number = 0;
    for (int digits = 0; IsDigit(*end) && (count == 0 || digits < count); ++digits, ++end) {
        const int digit = *end - '0';
        // Tested before multiplying, so that the number cannot overflow: with a largest value of
        // 2147483647 and 214748364 read so far, a digit 7 passes and an 8 fails.
        if (number > (kLargest - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    const int digitsRead = static_cast<int>(end - cursor);
    if (digitsRead == 0 || (count != 0 && digitsRead != count))
        return false;
    value = number;
    cursor = end;
    return true;
}

bool ParseChar(const char*& cursor, char& character) {
    if (*cursor == '\0')
        return false;
    character = *cursor++;
    return true;
}
