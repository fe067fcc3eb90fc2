#include "feedback/SurveyForm.h"

#include <cctype>
#include <cstdio>

std::string UrlEncodeFormValue(const std::string& text) {
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x80 && std::isalnum(byte)) {
            encoded += character;
        } else if (character == ' ') {
            encoded += '+';
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02x", byte);
            encoded += escape;
        }
    }
    return encoded;
}

std::string SurveyFormBody(const SurveyAnswers& answers) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%x", static_cast<unsigned>(answers.surveyId));
    return "feedbackid=" + UrlEncodeFormValue(id) +
           "&buy=" + UrlEncodeFormValue(answers.buying ? "yes" : "no") +
           "&why=" + UrlEncodeFormValue(answers.why) + "&other=" + UrlEncodeFormValue(answers.other) +
           "&comments=" + UrlEncodeFormValue(answers.comments);
}
