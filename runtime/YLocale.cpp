#include "runtime/YLocale.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Lower-cases a copy of the text, byte by byte, through the locale.
std::string FoldCase(const char* text, locale_t locale) {
    std::string folded(text ? text : "");
    for (char& ch : folded)
        ch = static_cast<char>(tolower_l(static_cast<unsigned char>(ch), locale));
    return folded;
}

}  // namespace

const YLocale& YLocale::Instance() {
    static const YLocale instance;
    return instance;
}

YLocale::YLocale() : m_Locale(newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr))) {
    // An environment naming a locale that is not installed falls back to the C locale.
    if (m_Locale == static_cast<locale_t>(nullptr))
        m_Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
}

YLocale::~YLocale() {
    if (m_Locale != static_cast<locale_t>(nullptr))
        freelocale(m_Locale);
}

int YLocale::CompareNoCase(const char* a, const char* b) const {
    const std::string foldedA = FoldCase(a, m_Locale);
    const std::string foldedB = FoldCase(b, m_Locale);
    return strcoll_l(foldedA.c_str(), foldedB.c_str(), m_Locale);
}

void YLocale::MakeUpper(char* text, int nLength) const {
    for (int i = 0; i < nLength; ++i)
        text[i] = static_cast<char>(toupper_l(static_cast<unsigned char>(text[i]), m_Locale));
}
