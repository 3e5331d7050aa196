// Inputs the fuzz targets found faults with, kept so the faults stay fixed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/YString.h"

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

// A byte with the high bit set right before '%': the length estimate took the two bytes for
// one character, skipped the conversion and read the next arguments with the wrong types
// (here the integer as the string pointer).
TEST(FuzzRegressionTest, FormatConversionAfterAHighByte) {
    const std::string longText(300, 'w');
    struct Case {
        const char* format;
    };
    const Case cases[] = {{"\xC3%d%s"}, {"\xA0%d%s"}, {"\xFF%%%d%s"}, {"%s\xE9%d%s"}};
    for (const Case& c : cases) {
        YString text;
        if (std::string(c.format).rfind("%s", 0) == 0) {
            text.Format(c.format, longText.c_str(), 7, longText.c_str());
            char expected[1024];
            std::snprintf(expected, sizeof expected, c.format, longText.c_str(), 7,
                          longText.c_str());
            EXPECT_STREQ(text.c_str(), expected);
        } else {
            text.Format(c.format, 7, longText.c_str());
            char expected[1024];
            std::snprintf(expected, sizeof expected, c.format, 7, longText.c_str());
            EXPECT_STREQ(text.c_str(), expected);
        }
        EXPECT_GE(text.GetCapacity(), text.GetLength());
    }
}

#pragma GCC diagnostic pop

}  // namespace
