/*
 * Pins the behaviour of a string class through its public calls and through two integers stored in
 * memory just ahead of its characters. HeaderField reads such an integer by raw byte offset, and
 * ExpectValidBlock compares both with the accessors, so strings built, grown, cut or formatted by
 * different routes face the same checks. Block addresses and exact capacities are compared as well
 * as text, so a change in growth policy fails here even when the characters stay right. The tests
 * share only a constant null pointer and the process locale.
 */
#include "runtime/YString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Read through a volatile, so that the compiler cannot see the null at the call.
const char* volatile g_NullText = nullptr;

// The offset counts back from the first character. Copying the bytes out with memcpy avoids
// reading an integer through a cast character pointer.
std::int32_t HeaderField(const YString& s, int nBytesBefore) {
    std::int32_t value;
    std::memcpy(&value, s.c_str() - nBytesBefore, sizeof value);
    return value;
}

// The invariants every string keeps, read through the block header itself.
void ExpectValidBlock(const YString& s) {
    // Length lies 8 bytes before the text and capacity 4 bytes before it, so a change to the
    // header layout has to be repeated here.
    EXPECT_EQ(HeaderField(s, 8), s.GetLength());
    EXPECT_EQ(HeaderField(s, 4), s.GetCapacity());
    EXPECT_LE(0, s.GetLength());
    EXPECT_LE(s.GetLength(), s.GetCapacity());
    EXPECT_EQ('\0', s.c_str()[s.GetLength()]);
    // This holds only for text without embedded zero bytes, and only once a buffer filled by hand
    // has had its length set.
    EXPECT_EQ(std::strlen(s.c_str()), static_cast<std::size_t>(s.GetLength()));
}

TEST(YStringBlock, ObjectIsOnePointerAndEmptyStringOwnsABlock) {
    // Checked at compile time: a virtual function or a second data member in the class would break
    // the build.
    static_assert(sizeof(YString) == sizeof(char*), "a YString is one pointer");
    YString a;
    YString b;
    EXPECT_EQ(0, a.GetLength());
    EXPECT_EQ(0, a.GetCapacity());
    EXPECT_STREQ("", a.c_str());
    // The pointers are compared, not the text, so one static block shared by all empty strings
    // would fail.
    EXPECT_NE(a.c_str(), b.c_str());
    ExpectValidBlock(a);
    YString fromNull(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
    ExpectValidBlock(fromNull);
}

// A non-empty string gets the smallest of 64, 128, 256 and 512 that is strictly greater than its
// length. From 512 characters on the capacity is the length plus one, so 600 gives 601. The rows
// sit on both sides of each step, and length 0 has capacity 0.
TEST(YStringBlock, CapacityPolicy) {
    const struct {
        int length;
        int capacity;
    } cases[] = {{0, 0},     {1, 64},    {63, 64},   {64, 128},  {127, 128}, {128, 256},
                 {255, 256}, {256, 512}, {511, 512}, {512, 513}, {600, 601}};
    for (const auto& c : cases) {
        const std::string text(static_cast<std::size_t>(c.length), 'x');
        // Assignment to an empty string, construction and copying must all arrive at the same
        // capacity.
        YString assigned;
        assigned = text.c_str();
        EXPECT_EQ(c.capacity, assigned.GetCapacity()) << "length " << c.length;
        YString constructed(text.c_str());
        EXPECT_EQ(c.capacity, constructed.GetCapacity()) << "length " << c.length;
        YString copy(constructed);
        EXPECT_EQ(c.capacity, copy.GetCapacity()) << "length " << c.length;
        ExpectValidBlock(copy);
    }
}

TEST(YStringBlock, ConstructedFromTextAndLengthAsFromTheSameBytes) {
    const std::string text(100, 'y');
    for (int length : {0, 1, 63, 64, 100}) {
        const YString part(text.c_str(), length);
        // The expected capacity comes from a string built of exactly those bytes, so this check
        // follows the policy instead of repeating its numbers.
        EXPECT_EQ(YString(text.substr(0, static_cast<std::size_t>(length)).c_str()).GetCapacity(),
                  part.GetCapacity())
            << length;
        EXPECT_EQ(length, part.GetLength());
        ExpectValidBlock(part);
    }
    // Only the given bytes are read: the text need not end there.
    EXPECT_STREQ("ab", YString("abc", 2).c_str());
    // A null text with a positive length and a real text with a negative length both give an empty
    // string that still has a valid block.
    EXPECT_TRUE(YString(g_NullText, 5).IsEmpty());
    EXPECT_TRUE(YString("abc", -1).IsEmpty());
    ExpectValidBlock(YString(g_NullText, 5));
}

TEST(YStringBlock, GrowingPast63MovesToANewBlockAndShorteningKeepsIt) {
    YString s(std::string(63, 'a').c_str());
    const char* block63 = s.c_str();
    EXPECT_EQ(64, s.GetCapacity());
    // 64 characters are not strictly below the capacity of 64, so the next step, 128, is needed.
    s = std::string(64, 'b').c_str();
    EXPECT_EQ(128, s.GetCapacity());
    EXPECT_NE(block63, s.c_str());

    const char* block128 = s.c_str();
    s = "short";
    // EXPECT_EQ on character pointers compares addresses, while EXPECT_STREQ compares text.
    // Shortening therefore has to write into the same block and keep its capacity of 128.
    EXPECT_EQ(block128, s.c_str());
    EXPECT_EQ(128, s.GetCapacity());
    EXPECT_STREQ("short", s.c_str());
}

TEST(YStringBlock, AllocBufferAndSetLength) {
    YString s("keep");
    // A negative size is refused before anything changes, so the old text and length survive the
    // failed call.
    EXPECT_FALSE(s.AllocBuffer(-1));
    EXPECT_STREQ("keep", s.c_str());
    EXPECT_EQ(4, s.GetLength());

    // Success sets the length to the full 100 at once, whatever gets written later, and places a
    // terminator at index 100. By the capacity steps, 100 falls into a block of 128.
    ASSERT_TRUE(s.AllocBuffer(100));
    EXPECT_EQ(100, s.GetLength());
    EXPECT_EQ(128, s.GetCapacity());
    EXPECT_EQ('\0', s.c_str()[100]);
    // The size of 101 covers the 100 usable characters and the terminator. Writing through the
    // buffer does not update the stored length.
    std::snprintf(s.GetBuffer(), 101, "%s", "printed");
    // Brings the length back to the 7 characters written. Without this step the header would still
    // say 100 while strlen finds 7, and ExpectValidBlock would fail.
    EXPECT_EQ(7, s.SetLength(7));
    EXPECT_STREQ("printed", s.c_str());
    ExpectValidBlock(s);
}

TEST(YStringAssign, SelfAndOverlappingSources) {
    YString s("abcdef");
    const YString& itself = s;
    // Source and target are the same object, so releasing or clearing the block before copying
    // would lose the text.
    s = itself;
    EXPECT_STREQ("abcdef", s.c_str());
    // The source lies inside the target's own block, two characters in. The move to the front
    // overlaps itself, so the bytes must be copied in an order that does not overwrite unread
    // ones.
    s = s.c_str() + 2;
    EXPECT_STREQ("cdef", s.c_str());
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());

    YString moved(std::move(s));
    ExpectValidBlock(s);  // a moved-from string still owns a block
}

TEST(YStringAppend, InPlaceOnlyWhenStrictlyLessThanCapacity) {
    YString s(std::string(60, 'a').c_str());
    const char* block = s.c_str();
    s += "bbb";  // 63 < 64: in place
    EXPECT_EQ(block, s.c_str());
    EXPECT_EQ(64, s.GetCapacity());
    s += "c";  // 64 is not below 64: a new block
    EXPECT_NE(block, s.c_str());
    EXPECT_EQ(128, s.GetCapacity());
    // Comparing a std::string with a character pointer compares the text: 60 + 4 = 64 characters
    // survive the move to the new block.
    EXPECT_EQ(std::string(60, 'a') + "bbbc", s.c_str());
    ExpectValidBlock(s);
}

TEST(YStringAppend, SelfNullCharAndConcatenation) {
    YString s("ab");
    // The first appended character overwrites the terminator of the source, so the amount to copy
    // must be fixed beforehand; a copy that runs until it meets a zero byte would chase its own
    // output.
    s += s;  // in place
    EXPECT_STREQ("abab", s.c_str());
    YString big(std::string(40, 'x').c_str());
    // 40 + 40 = 80 does not fit below 64, so the text moves to a new block. The old one must stay
    // readable until the appended half has been taken from it.
    big += big;  // grows
    EXPECT_EQ(std::string(80, 'x'), big.c_str());
    // Appending null adds nothing, so only the 'z' of the next line shows up in the result.
    s += static_cast<const char*>(nullptr);
    s += 'z';
    EXPECT_STREQ("ababz", s.c_str());

    const YString joined = YString("left/") + "right";
    EXPECT_STREQ("left/right", joined.c_str());
    // The capacity follows from the joined length of 5 + 5 = 10 by the usual steps, not from the
    // sum of the operands' capacities.
    EXPECT_EQ(64, joined.GetCapacity());
    EXPECT_STREQ("ab", (YString("a") + YString("b")).c_str());
    EXPECT_STREQ("a", (YString("a") + static_cast<const char*>(nullptr)).c_str());
}

TEST(YStringSubstrings, MidLeftRightClamping) {
    const YString abc("abc");
    const YString abcdefg("abcdefg");
    // An empty string has no last character to clamp a start position to, so it gets rows of its
    // own.
    const YString empty;
    // With "abc", Mid(5, 2) moves the start to 2 and cuts the count to the one character left.
    // Mid(5) takes its count as 3 - 5 = -2 first and so stays empty. Mid(-2, 2) moves the start to
    // 0 but keeps the count of 2. The row with 2147483647 requires that start plus count is not
    // computed in a way that overflows an int.
    const struct {
        YString actual;
        const char* expected;
    } cases[] = {
        {abc.Mid(5, 2), "c"},  // start clamped to the last character
        {abc.Mid(5), ""},      // count computed before clamping
        {abc.Mid(0, 3), "abc"},
        {abc.Mid(1), "bc"},
        {abc.Mid(-2, 2), "ab"},
        {abc.Mid(1, -1), ""},
        {abc.Mid(1, 100), "bc"},
        {abc.Mid(1, 2147483647), "bc"},
        {empty.Mid(0, 1), ""},
        {empty.Mid(3), ""},
        {abc.Left(-1), ""},
        {abc.Left(2), "ab"},
        {abc.Left(10), "abc"},
        {abcdefg.Right(5), "cdefg"},
        {abcdefg.Right(10), "abcdefg"},
        {abcdefg.Right(-1), ""},
        {empty.Right(1), ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.expected, c.actual.c_str());
        ExpectValidBlock(c.actual);
    }
}

TEST(YStringFormat, RendersLikePrintf) {
    // Standard printf leaves a null argument for %s undefined; here the output is fixed as
    // "(null)".
    const char* nullText = g_NullText;
    const struct {
        std::string actual;
        std::string expected;
    } cases[] = {
        {[] {
             YString s;
             s.Format("%d-%s-%.2f", 42, "x", 3.14159);
             return std::string(s);
         }(),
         "42-x-3.14"},
        {[&] {
             YString s;
             s.Format("[%s]", nullText);
             return std::string(s);
         }(),
         "[(null)]"},
        {[] {
             YString s;
             // The star takes its width, 5, from the argument list ahead of the value 7, so a scan
             // of the arguments has to consume two integers for this one conversion.
             s.Format("%*d|%-4s|%.1s", 5, 7, "ab", "xyz");
             return std::string(s);
         }(),
         "    7|ab  |x"},
        {[] {
             YString s;
             // "%%" consumes no argument, while %lld and %zu each need their own argument size.
             // The -5 and the 9 print back to back as "-59".
             s.Format("%%%c%lld%zu", 'q', -5LL, static_cast<std::size_t>(9));
             return std::string(s);
         }(),
         "%q-59"},
        {[] {
             YString s;
             s.Format("%ls", L"wide");
             return std::string(s);
         }(),
         "wide"},
        {[] {
             YString s;
             // Numbered arguments are read out of order: the second, "a", is printed first.
             s.Format("%2$s %1$s", "b", "a");
             return std::string(s);
         }(),
         "a b"},
        {[] {
             YString s("old");
             // An empty result still has to replace the old text.
             s.Format("%s", "");
             return std::string(s);
         }(),
         ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual);
}

TEST(YStringFormat, LargeFieldsFitTheirBlock) {
    YString s;
    s.Format("%5000d", 1);
    EXPECT_EQ(5000, s.GetLength());
    // The single digit is right-aligned in the field, so it is the last of the 5000 characters.
    EXPECT_EQ('1', s.c_str()[4999]);
    ExpectValidBlock(s);

    s.Format("%.300f", 1e308);
    // 1e308 has 309 digits before the point, so the first reference text takes 309 + 1 + 300 = 610
    // characters. The later one runs to a little over 900 and fits too.
    char expected[1024];
    std::snprintf(expected, sizeof expected, "%.300f", 1e308);
    EXPECT_STREQ(expected, s.c_str());
    ExpectValidBlock(s);

    // Precisions and conversions the estimate rules bound too low.
    YString e;
    e.Format("%.500e|%#.400g|%E|%La", 1.5, 2.5, 3.0, 1.0L);
    // The reference text comes from the C library itself, so rounding and the form of the
    // hexadecimal number need not be spelled out here.
    std::snprintf(expected, sizeof expected, "%.500e|%#.400g|%E|%La", 1.5, 2.5, 3.0, 1.0L);
    EXPECT_STREQ(expected, e.c_str());
    ExpectValidBlock(e);

    const std::string longText(3000, 'w');
    YString t;
    t.Format("<%s>", longText.c_str());
    EXPECT_EQ(3002, t.GetLength());
    ExpectValidBlock(t);
}

TEST(YStringFormat, ReservesTheEstimate) {
    // "%d" is estimated at 32 characters, so the block is sized for that.
    YString s;
    s.Format("%d", 1);
    EXPECT_STREQ("1", s.c_str());
    EXPECT_EQ(64, s.GetCapacity());
    // "%f" reserves 312 + precision: 318 characters, a 512 block.
    YString f;
    f.Format("%f", 1.0);
    // The text "1.000000" has 8 characters and would fit a block of 64, so a capacity of 512 shows
    // that the reservation decides and not the output.
    EXPECT_EQ(512, f.GetCapacity());
}

TEST(YStringFormat, ArgumentMayBeTheStringItself) {
    YString s("dir");
    // The argument points into the block that is about to receive the result, so the output must
    // be complete before that block is overwritten or released.
    s.Format("%s/%s", s.c_str(), "file");
    EXPECT_STREQ("dir/file", s.c_str());
    YString big(std::string(2000, 'd').c_str());
    // The 4000 characters cannot fit the old block, yet both arguments still point into it while
    // the new text is produced.
    big.Format("%s%s", big.c_str(), big.c_str());
    EXPECT_EQ(4000, big.GetLength());
}

TEST(YStringCompare, ByteWiseAndIgnoringCase) {
    const YString s("abc");
    EXPECT_EQ(0, s.Compare("abc"));
    EXPECT_LT(s.Compare("abd"), 0);
    EXPECT_GT(s.Compare("ab"), 0);
    // Null ranks below a non-empty string.
    EXPECT_GT(s.Compare(static_cast<const char*>(nullptr)), 0);
    // Bytes compare as unsigned values.
    EXPECT_LT(YString("a").Compare("\xE9"), 0);
    EXPECT_TRUE(s == "abc");
    EXPECT_TRUE(s != YString("ABC"));
    EXPECT_FALSE(s != YString("abc"));

    EXPECT_EQ(0, s.CompareNoCase("ABC"));
    // Without case folding 'a' (97) would rank above 'A' (65) and the result would be positive.
    EXPECT_LT(s.CompareNoCase("ABD"), 0);
    EXPECT_GT(YString("b").CompareNoCase("A"), 0);
    EXPECT_EQ(0, YString().CompareNoCase(nullptr));
}

TEST(YStringCompare, LeavesTheProcessLocaleAlone) {
    // Calling setlocale with null only queries. The test needs the process to be in the "C" locale
    // at this point, so a test in the same program that changes the locale must restore it.
    ASSERT_STREQ("C", std::setlocale(LC_ALL, nullptr));
    YString s("abc");
    s.CompareNoCase("ABC");
    s.Compare("x");
    s.MakeUpper();
    EXPECT_STREQ("C", std::setlocale(LC_ALL, nullptr));
    YString number;
    // A locale with a decimal comma left behind by the calls above would print "45,3".
    number.Format("%.1f", 45.3);
    EXPECT_STREQ("45.3", number.c_str());
}

TEST(YStringCase, MakeUpper) {
    YString s("Gcs_84 wgs");
    s.MakeUpper();
    EXPECT_STREQ("GCS_84 WGS", s.c_str());
}

TEST(YStringReplace, Table) {
    // Replace returns the number of replacements, scanning from left to right and going on after
    // each match. In "abcabcab" the text "cab" matches at 2 and again directly behind at 5, which
    // leaves "ab". An empty search text matches nothing.
    const struct {
        const char* text;
        const char* oldText;
        const char* newText;
        int count;
        const char* result;
    } cases[] = {
        {"unnamed", "unnamed", "Folder", 1, "Folder"},
        {"unnamed (unnamed)", "unnamed", "x", 2, "x (x)"},
        {"aaaa", "aa", "b", 2, "bb"},  // no overlapping matches
        {"abcabcab", "cab", "", 2, "ab"},
        {"nothing here", "unnamed", "x", 0, "nothing here"},
        {"un", "unnamed", "x", 0, "un"},
        {"", "unnamed", "x", 0, ""},
        {"abc", "", "x", 0, "abc"},
        {"a.b.c", ".", "::", 2, "a::b::c"},
        {"xxunnamexunnamed", "unnamed", "N", 1, "xxunnamexN"},
        {"abababbab", "abbab", "!", 1, "abab!"},  // exercises the good-suffix shift
    };
    for (const auto& c : cases) {
        YString s(c.text);
        EXPECT_EQ(c.count, s.Replace(c.oldText, c.newText)) << c.text;
        EXPECT_STREQ(c.result, s.c_str()) << c.text;
    }
    YString s("keep");
    // Without a match the block stays where it is, so pointers into the text remain usable.
    const char* block = s.c_str();
    EXPECT_EQ(0, s.Replace("zz", "y"));
    EXPECT_EQ(block, s.c_str());
}

TEST(YStringPath, Helpers) {
    // Both slashes separate. The root is the text before the first separator, the directory runs
    // through the last one, and the title is the file name up to its last dot, so
    // "pcs.override.csv" gives "pcs.override". A path with no separator, or with its only one at
    // index 0, yields four empty strings, and a name without a dot yields an empty title.
    const struct {
        const char* path;
        const char* root;
        const char* directory;
        const char* fileName;
        const char* fileTitle;
    } cases[] = {
        {"C:\\data\\gcs.csv", "C:", "C:\\data\\", "gcs.csv", "gcs"},
        {"/srv/sdk/Resource/pcs.override.csv", "", "/srv/sdk/Resource/", "pcs.override.csv",
         "pcs.override"},
        {"a/b\\c.txt", "a", "a/b\\", "c.txt", "c"},
        {"gcs.csv", "", "", "", ""},
        {"/gcs.csv", "", "", "", ""},
        {"dir/.hidden", "dir", "dir/", ".hidden", ""},
        {"dir/noext", "dir", "dir/", "noext", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.root, GetPathRoot(c.path).c_str()) << c.path;
        EXPECT_STREQ(c.directory, GetPathDirectory(c.path).c_str()) << c.path;
        EXPECT_STREQ(c.fileName, GetPathFileName(c.path).c_str()) << c.path;
        EXPECT_STREQ(c.fileTitle, GetPathFileTitle(c.path).c_str()) << c.path;
    }
}

TEST(YStringPath, FindPathSeparator) {
    // The separators are at 1, 3 and 5 in a text of length 7. A forward search starts at the given
    // offset; a backward one counts the offset from the end, so offset 0 starts at index 6 and
    // finds 5.
    const YString path("a/b\\c/d");
    EXPECT_EQ(1, FindPathSeparator(path, 0, false));
    EXPECT_EQ(3, FindPathSeparator(path, 2, false));
    EXPECT_EQ(5, FindPathSeparator(path, 0, true));
    EXPECT_EQ(3, FindPathSeparator(path, 2, true));  // from index 7 - 1 - 2 = 4 down
    EXPECT_EQ(-1, FindPathSeparator(path, 7, false));
    EXPECT_EQ(-1, FindPathSeparator(path, -1, true));
    EXPECT_EQ(-1, FindPathSeparator("plain", 0, false));
}

}  // namespace
