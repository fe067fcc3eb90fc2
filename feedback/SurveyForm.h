#pragma once

// The survey's answers as the form body the survey script reads.

#include <string>

// Letters and digits stay, a space becomes "+", every other byte "%" and two lower-case hexadecimal
// digits.
std::string UrlEncodeFormValue(const std::string& text);

struct SurveyAnswers {
    int surveyId = 0;
    bool buying = false;
    // The ticked reasons' captions, joined with carriage return and line feed.
    std::string why;
    std::string other;
    std::string comments;
};

// "feedbackid=0x...&buy=...&why=...&other=...&comments=...", every value encoded.
std::string SurveyFormBody(const SurveyAnswers& answers);
