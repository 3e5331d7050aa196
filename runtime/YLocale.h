#pragma once

#include <locale.h>

// Case-insensitive collation and case conversion by the user's default locale.
//
// The locale is held in a locale object of its own (made once, from the environment's
// settings), so nothing here touches the process-wide locale that number parsing and
// printing depend on.
class YLocale {
public:
    // The process-wide instance, created on first use.
    static const YLocale& Instance();

    // Compares two texts ignoring case, by the locale's collation; null is the empty text.
    // Negative, zero or positive.
    int CompareNoCase(const char* a, const char* b) const;

    // Upper-cases nLength bytes of text in place.
    void MakeUpper(char* text, int nLength) const;

    YLocale(const YLocale&) = delete;
    YLocale& operator=(const YLocale&) = delete;

private:
    YLocale();
    ~YLocale();

    locale_t m_Locale;
};
