/*
 * Pins down how feedback answers become a form body: first the escaping of single values, then the
 * whole body with its fixed order of fields.
 */
#include "feedback/SurveyForm.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(SurveyFormTest, UrlEncodeFormValueKeepsLettersAndDigitsAndEscapesEverythingElse) {
    // Escapes work byte by byte with lowercase digits, so 0xE9 becomes %e9, and a space becomes a
    // plus; the last text gives its length because its embedded null would otherwise end it after
    // the a.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Abc019xyZ", "Abc019xyZ"},
        {"a b", "a+b"},
        {"&=+%", "%26%3d%2b%25"},
        {"\r\n", "%0d%0a"},
        {"-_.~*", "%2d%5f%2e%7e%2a"},
        {"Not enough battles/maps", "Not+enough+battles%2fmaps"},
        {"caf\xe9\xff", "caf%e9%ff"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(UrlEncodeFormValue(text), encoded) << text;
}

TEST(SurveyFormTest, TheBodyNamesTheIdInHexadecimalAndEncodesEveryValue) {
    EXPECT_EQ(SurveyFormBody({42, false, "Not enough battles/maps", "", ""}),
              "feedbackid=0x2a&buy=no&why=Not+enough+battles%2fmaps&other=&comments=");
    EXPECT_EQ(
        SurveyFormBody({32767, true, "I don't like the sound\r\nOther: ", "Too short", "Line 1\r\nA&B"}),
        "feedbackid=0x7fff&buy=yes&why=I+don%27t+like+the+sound%0d%0aOther%3a+&other=Too+short"
        "&comments=Line+1%0d%0aA%26B");
}

} // namespace
