/*
 * Implements the SDK string as one pointer to its characters, with a header holding length and
 * capacity just in front of them in the same heap block. Every string owns a block, even an empty
 * one, so the pointer can be handed out as C text without a null check. Growth goes through
 * AllocBuffer, which may discard the old text; code that must keep it builds a second string and
 * swaps blocks by move assignment. Formatting, replacing and the path helpers are built on these
 * primitives. Lengths are bytes, not characters.
 */
#include "runtime/YString.h"

#include "runtime/YLocale.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <utility>
#include <vector>

namespace {

// The header in front of the characters of every block.
struct YStringHeader {
    std::int32_t nLength;
    // Counts text bytes without the terminator, for which the block has one more byte.
    std::int32_t nCapacity;
};
static_assert(sizeof(YStringHeader) == 8, "the header is 8 bytes: length, then capacity");

// Capacity steps for short strings; from kExactCapacityFrom on a block holds one spare byte.
constexpr int kFirstCapacityStep = 64;
constexpr int kExactCapacityFrom = 512;

// The longest text a block can hold (its capacity must stay a signed 32-bit value).
constexpr int kMaxLength = INT_MAX - 1;

// Formats whose output fits here are printed on the stack first, then copied.
constexpr std::size_t kFormatStackBuffer = 1024;

// Valid just for pointers that came from AllocateBlock; the header lies 8 bytes before the first
// character.
YStringHeader* HeaderOf(char* pchData) {
    return reinterpret_cast<YStringHeader*>(pchData - sizeof(YStringHeader));
}

// The capacity of a block allocated for a requested length (n >= 0, n <= kMaxLength).
int CapacityFor(int n) {
    // Empty text gets capacity 0. Otherwise the result is larger than n: 63 gives 64, 64 gives
    // 128, 511 gives 512, and 512 gives 513.
    if (n == 0)
        return 0;
    if (n >= kExactCapacityFrom)
        return n + 1;
    int capacity = kFirstCapacityStep;
    while (capacity <= n)
        capacity *= 2;
    return capacity;
}

// A new block of the given capacity with length and capacity both set to it.
char* AllocateBlock(int nCapacity) {
    // The size is header, text and terminator, so capacity 64 takes 8 + 64 + 1 = 73 bytes. The
    // text bytes stay uninitialized, and callers must lower the length to what they really store.
    void* block = YAllocate(sizeof(YStringHeader) + static_cast<std::size_t>(nCapacity) + 1);
    YStringHeader* header = static_cast<YStringHeader*>(block);
    header->nLength = nCapacity;
    header->nCapacity = nCapacity;
    char* pchData = static_cast<char*>(block) + sizeof(YStringHeader);
    pchData[nCapacity] = '\0';
    return pchData;
}

// The allocation starts at the header, so freeing the character pointer itself would be invalid.
void ReleaseBlock(char* pchData) { YRelease(HeaderOf(pchData)); }

// Null counts as empty text, which lets the callers accept null. Text too long for the int length
// throws before the cast could truncate it.
int TextLength(const char* text) {
    if (text == nullptr)
        return 0;
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(kMaxLength))
        throw std::bad_alloc();
    return static_cast<int>(length);
}

// nLength itself, where a block can hold that many bytes.
int CheckedLength(int nLength) {
    if (nLength > kMaxLength)
        throw std::bad_alloc();
    return nLength;
}

// ---- Format estimate ---------------------------------------------------------------------

// What a conversion's argument is, so that the estimate consumes the same arguments as the
// printing that follows.
enum class ArgSize { Default, Char, Short, Long, LongLong, LongDouble, IntMax, Size, PtrDiff };

// Precision cuts the item first, then width pads it: a 10-byte text under "%5.3s" is cut to 3 and
// counted as 5.
long long StringItem(long long itemLength, bool hasPrecision, long long precision,
                     long long width) {
    if (hasPrecision && itemLength >= precision)
        itemLength = precision;
    return itemLength > width ? itemLength : width;
}

// Reading an argument with the wrong type would put all later ones out of step, so the type must
// match the length modifier.
void SkipIntegerArgument(ArgSize size, va_list& args) {
    switch (size) {
    case ArgSize::Long:
        (void)va_arg(args, long);
        break;
    case ArgSize::LongLong:
        (void)va_arg(args, long long);
        break;
    case ArgSize::IntMax:
        (void)va_arg(args, intmax_t);
        break;
    case ArgSize::Size:
        (void)va_arg(args, size_t);
        break;
    case ArgSize::PtrDiff:
        (void)va_arg(args, ptrdiff_t);
        break;
    // Char and short arguments are promoted to int when passed through an ellipsis, so they are
    // read as int too.
    default:
        (void)va_arg(args, int);
        break;
    }
}

long long DecimalNumber(const char*& p) {
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits past this bound are still consumed but no longer added, so a very long number
        // cannot overflow the value while p still ends up behind it.
        if (value < INT_MAX)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

// Estimates the printed length of a format by one pass over it, consuming the arguments
// the conversions take. Returns -1 for a format the pass cannot follow (positional
// arguments), where only the exact measurement is used.
long long EstimateFormatLength(const char* p, va_list& args) {
    long long total = 0;
    while (*p != '\0') {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch != '%') {
            // A byte with the high bit set starts a two-byte character. A '%' after it still
            // starts a conversion, as the printing function sees it; pairing the two would
            // take the following arguments with the wrong types.
            if ((ch & 0x80) != 0 && p[1] != '\0' && p[1] != '%') {
                total += 2;
                p += 2;
            } else {
                total += 1;
                p += 1;
            }
            continue;
        }
        ++p;
        // A literal percent sign takes no argument. It is recognized just when the two signs are
        // adjacent.
        if (*p == '%') {
            total += 1;
            ++p;
            continue;
        }

        long long width = 0;
        long long precision = 0;
        bool hasPrecision = false;

        for (;; ++p) {
            // The alternate form can add a prefix such as "0x", hence two more bytes.
            if (*p == '#')
                total += 2;
            else if (*p != '-' && *p != '+' && *p != '0' && *p != ' ' && *p != '\'' && *p != 'I')
                break;
        }
        if (*p == '*') {
            // A digit after '*' means a positional width such as "%*1$d". The arguments are then
            // not taken in order, and the pass gives up.
            ++p;
            if (*p >= '0' && *p <= '9')
                return -1;
            const int value = va_arg(args, int);
            // A negative width argument means left alignment with its magnitude as the width. It
            // is widened before the negation so that INT_MIN does not overflow.
            width = value < 0 ? -static_cast<long long>(value) : value;
        } else {
            const char* digits = p;
            width = DecimalNumber(p);
            // Digits followed by '$', as in "%2$s", are an argument position and not a width.
            if (*p == '$' && p != digits)
                return -1;
        }
        if (*p == '.') {
            ++p;
            hasPrecision = true;
            if (*p == '*') {
                ++p;
                if (*p >= '0' && *p <= '9')
                    return -1;
                const int value = va_arg(args, int);
                // A negative precision counts as none given.
                if (value < 0)
                    hasPrecision = false;
                else
                    precision = value;
            } else {
                precision = DecimalNumber(p);
            }
        }

        ArgSize size = ArgSize::Default;
        bool narrow = false;
        bool wide = false;
        for (bool more = true; more;) {
            switch (*p) {
            case 'h':
                // A second 'h' turns Short into Char, just as a second 'l' below turns Long into
                // LongLong. The narrow and wide flags are kept apart from the size because they
                // decide how 's' reads its text.
                size = size == ArgSize::Short ? ArgSize::Char : ArgSize::Short;
                narrow = true;
                ++p;
                break;
            case 'l':
                size = size == ArgSize::Long ? ArgSize::LongLong : ArgSize::Long;
                wide = true;
                ++p;
                break;
            case 'q':
                size = ArgSize::LongLong;
                ++p;
                break;
            case 'L':
                size = ArgSize::LongDouble;
                ++p;
                break;
            case 'j':
                size = ArgSize::IntMax;
                ++p;
                break;
            case 'z':
            case 'Z':
                size = ArgSize::Size;
                ++p;
                break;
            case 't':
                size = ArgSize::PtrDiff;
                ++p;
                break;
            default:
                more = false;
                break;
            }
        }

        const long long widthPlusPrecision = width + precision;
        const char conversion = *p;
        // The format ended inside a conversion, as in "%5". What was counted so far is returned.
        if (conversion == '\0')
            break;
        ++p;
        switch (conversion) {
        case 'c':
        case 'C':
            (void)va_arg(args, int);
            total += StringItem(2, hasPrecision, precision, width);
            break;
        case 's':
        case 'S': {
            const bool wideString = !narrow && (wide || conversion == 'S');
            // Six is the length of "(null)", which glibc prints for a null text pointer; the null
            // itself is not dereferenced.
            long long itemLength = 6;
            if (wideString) {
                // The count is in wide characters, which may print as more bytes. FormatV's exact
                // measurement covers the difference.
                const wchar_t* text = va_arg(args, const wchar_t*);
                if (text != nullptr)
                    itemLength = static_cast<long long>(
                        hasPrecision ? wcsnlen(text, static_cast<std::size_t>(precision))
                                     : wcslen(text));
            } else {
                // With a precision the text need not be terminated, so strnlen must stop the scan
                // there.
                const char* text = va_arg(args, const char*);
                if (text != nullptr)
                    itemLength = static_cast<long long>(
                        hasPrecision ? strnlen(text, static_cast<std::size_t>(precision))
                                     : std::strlen(text));
            }
            if (itemLength < 1)
                itemLength = 1;
            total += StringItem(itemLength, hasPrecision, precision, width);
            break;
        }
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            SkipIntegerArgument(size, args);
            // At least 32 bytes are counted, enough for a plain 64-bit value even in octal (22
            // digits). A larger width plus precision replaces that: "%40d" counts 40.
            total += widthPlusPrecision > 32 ? widthPlusPrecision : 32;
            break;
        case 'p':
            (void)va_arg(args, void*);
            total += widthPlusPrecision > 32 ? widthPlusPrecision : 32;
            break;
        case 'e':
        case 'g':
        case 'G':
        case 'f':
        case 'E':
        case 'F':
        case 'a':
        case 'A':
            // A long double is passed differently from a double, so reading the wrong one would
            // derail the following arguments.
            if (size == ArgSize::LongDouble)
                (void)va_arg(args, long double);
            else
                (void)va_arg(args, double);
            if (conversion == 'e' || conversion == 'g' || conversion == 'G') {
                total += widthPlusPrecision > 128 ? widthPlusPrecision : 128;
            } else if (conversion == 'f') {
                // A large double prints hundreds of digits before the point under 'f', so the
                // bound is far above that of the exponent forms: "%.2f" counts 314, and "%400.2f"
                // counts 400.
                long long bound = precision + 312 > 128 ? precision + 312 : 128;
                total += width > bound ? width : bound;
            }
            break;
        case 'n':
            (void)va_arg(args, void*);
            break;
        default:
            break;
        }
    }
    return total;
}

// ---- Replace -----------------------------------------------------------------------------

// Boyer-Moore search for one pattern in texts of bytes.
class BoyerMooreSearch {
public:
    // Keeps the pattern by pointer without copying it, so the text must outlive the search object.
    // Both shift tables are built here once and reused by each Find.
    BoyerMooreSearch(const char* pattern, int nLength)
        : m_Pattern(reinterpret_cast<const unsigned char*>(pattern)),
          m_nLength(nLength),
          m_GoodSuffix(static_cast<std::size_t>(nLength) + 1, 0) {
        // Holds the last index of each byte value in the pattern, with -1 for bytes that do not
        // occur. The loop below runs upward so that later positions overwrite earlier ones.
        for (int& shift : m_BadCharacter)
            shift = -1;
        for (int i = 0; i < nLength; ++i)
            m_BadCharacter[m_Pattern[i]] = i;
        BuildGoodSuffix();
    }

    // Index of the first occurrence at or after nFrom in text of nTextLength bytes, or -1.
    int Find(const char* text, int nTextLength, int nFrom) const {
        // Bytes are compared as unsigned because they also index the 256-entry table; a negative
        // char would index in front of it.
        const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
        int s = nFrom;
        while (s <= nTextLength - m_nLength) {
            int j = m_nLength - 1;
            while (j >= 0 && m_Pattern[j] == t[s + j])
                --j;
            if (j < 0)
                return s;
            // For "abc" in "abdabc" the first mismatch is 'd' at j = 2. It is not in the pattern,
            // so the shift is 2 - (-1) = 3, and the next comparison matches at 3.
            const int badCharacterShift = j - m_BadCharacter[t[s + j]];
            const int goodSuffixShift = m_GoodSuffix[static_cast<std::size_t>(j) + 1];
            // The bad-character shift can be zero or negative when the byte occurs further right
            // in the pattern. For "baa" against "aaa" it is 0 - 2 = -2, while the good-suffix
            // shift is 3. The latter is at least 1, so the search moves forward.
            s += badCharacterShift > goodSuffixShift ? badCharacterShift : goodSuffixShift;
        }
        return -1;
    }

private:
    // m_GoodSuffix[j + 1]: the shift after a mismatch at index j of the pattern.
    void BuildGoodSuffix() {
        const int m = m_nLength;
        // An entry border[i] is the start of the widest proper border of the suffix beginning at
        // i, a border being a part that both starts and ends it. The value m + 1 marks the empty
        // suffix, which has none.
        std::vector<int> border(static_cast<std::size_t>(m) + 1, 0);
        int i = m;
        int j = m + 1;
        border[static_cast<std::size_t>(i)] = j;
        while (i > 0) {
            while (j <= m && m_Pattern[i - 1] != m_Pattern[j - 1]) {
                // The bytes before the two equal parts differ, so aligning them can cure a
                // mismatch there. The first shift recorded is the smallest, and later ones must
                // not replace it.
                if (m_GoodSuffix[static_cast<std::size_t>(j)] == 0)
                    m_GoodSuffix[static_cast<std::size_t>(j)] = j - i;
                j = border[static_cast<std::size_t>(j)];
            }
            --i;
            --j;
            border[static_cast<std::size_t>(i)] = j;
        }
        // Entries still zero have no such inner match and shift to the widest border of the whole
        // pattern that fits in the matched suffix. Once i reaches that border's start, the next
        // narrower one applies. For "baa" the finished table is 3, 3, 1, 2.
        j = border[0];
        for (i = 0; i <= m; ++i) {
            if (m_GoodSuffix[static_cast<std::size_t>(i)] == 0)
                m_GoodSuffix[static_cast<std::size_t>(i)] = j;
            if (i == j)
                j = border[static_cast<std::size_t>(j)];
        }
    }

    const unsigned char* m_Pattern;
    int m_nLength;
    int m_BadCharacter[UCHAR_MAX + 1];
    std::vector<int> m_GoodSuffix;
};

}  // namespace

// ---- Shared allocation pair --------------------------------------------------------------

void* YAllocate(std::size_t nBytes) {
    // malloc(0) may return null, which would look like a failure, so one byte is requested.
    // Failure throws, so callers receive a usable block without testing for null.
    void* block = std::malloc(nBytes == 0 ? 1 : nBytes);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void YRelease(void* pBlock) { std::free(pBlock); }

// ---- Construction, assignment ------------------------------------------------------------

YString::YString() : m_pchData(AllocateBlock(0)) { HeaderOf(m_pchData)->nLength = 0; }

namespace {

// A block for a copy of nLength bytes of text.
char* CopyOf(const char* text, int nLength) {
    char* pchData = AllocateBlock(CapacityFor(nLength));
    if (nLength > 0)
        std::memcpy(pchData, text, static_cast<std::size_t>(nLength));
    // AllocateBlock set the length to the full capacity; here it becomes the real text length.
    HeaderOf(pchData)->nLength = nLength;
    pchData[nLength] = '\0';
    return pchData;
}

}  // namespace

YString::YString(const char* text) : m_pchData(CopyOf(text, TextLength(text))) {}

// Copies by count and does not look for a terminator, so nLength bytes must be readable. Null text
// or a count of zero or less gives the empty string.
YString::YString(const char* text, int nLength)
    : m_pchData(CopyOf(text, text != nullptr && nLength > 0 ? CheckedLength(nLength) : 0)) {}

YString::YString(const YString& other) : m_pchData(CopyOf(other.m_pchData, other.GetLength())) {}

// Starts from an empty block and swaps, so the source is left as a valid empty string and its
// destructor still has a block to free.
YString::YString(YString&& other) noexcept : YString() { std::swap(m_pchData, other.m_pchData); }

YString::~YString() { ReleaseBlock(m_pchData); }

YString& YString::operator=(const YString& other) {
    if (this != &other)
        *this = other.m_pchData;
    return *this;
}

// The source receives this string's old block and frees it when it is destroyed. Moving a string
// onto itself changes nothing.
YString& YString::operator=(YString&& other) noexcept {
    std::swap(m_pchData, other.m_pchData);
    return *this;
}

YString& YString::operator=(const char* text) {
    const int length = TextLength(text);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(text);
    const std::uintptr_t own = reinterpret_cast<std::uintptr_t>(m_pchData);
    // The range includes the terminator, so assigning a pointer to the string's own end empties
    // it. For "abcdef" assigned from offset 2, four bytes move to the front and the text becomes
    // "cdef". Addresses are compared as integers because the order of pointers into unrelated
    // blocks is unspecified.
    if (address >= own && address <= own + static_cast<std::uintptr_t>(GetLength())) {
        // A tail of this string's own text: it fits the block, and moves before the new
        // terminator could overwrite it.
        std::memmove(m_pchData, text, static_cast<std::size_t>(length));
        SetLength(length);
        return *this;
    }
    // Null text has length 0 and thus empties the string. A block that is already large enough is
    // reused.
    if (AllocBuffer(length) && length > 0)
        std::memcpy(m_pchData, text, static_cast<std::size_t>(length));
    return *this;
}

// ---- Size --------------------------------------------------------------------------------

int YString::GetLength() const { return HeaderOf(m_pchData)->nLength; }

int YString::GetCapacity() const { return HeaderOf(m_pchData)->nCapacity; }

// Sets the length at once and leaves filling the bytes to the caller. The old text survives just
// when the block is large enough; a larger block starts uninitialized. Capacity does not shrink
// here, and an out-of-range length returns false with the string unchanged.
bool YString::AllocBuffer(int nLength) {
    if (nLength < 0 || nLength > kMaxLength)
        return false;
    const int capacity = CapacityFor(nLength);
    if (capacity > GetCapacity()) {
        // Allocate first, so that a failed allocation leaves the string intact.
        char* block = AllocateBlock(capacity);
        ReleaseBlock(m_pchData);
        m_pchData = block;
    }
    HeaderOf(m_pchData)->nLength = nLength;
    m_pchData[nLength] = '\0';
    return true;
}

// Trims or extends within the existing block, typically after writing through the buffer. An
// out-of-range value changes nothing and returns the current length. The full capacity is allowed
// because the terminator has its own byte behind it.
int YString::SetLength(int nLength) {
    if (nLength < 0 || nLength > GetCapacity())
        return GetLength();
    HeaderOf(m_pchData)->nLength = nLength;
    m_pchData[nLength] = '\0';
    return nLength;
}

// ---- Append, concatenation ---------------------------------------------------------------

namespace {

// Appends nCount bytes (which may lie inside the string's own block) to the string.
void AppendCharacters(YString& target, const char* text, int nCount) {
    const int own = target.GetLength();
    // The sum is formed in 64 bits, since two valid int lengths can exceed INT_MAX together.
    const long long total = static_cast<long long>(own) + nCount;
    if (total > kMaxLength)
        throw std::bad_alloc();
    // With capacity 64, 60 + 3 bytes are appended in place, while 60 + 4 go to a new block of 128.
    if (total < target.GetCapacity()) {
        // Source and destination never overlap: the destination starts at the end of the text.
        if (nCount > 0)
            std::memcpy(target.GetBuffer() + own, text, static_cast<std::size_t>(nCount));
        target.SetLength(static_cast<int>(total));
        return;
    }
    // The old block stays alive until both copies are done, because the appended text may lie
    // inside it. The move then swaps the blocks, and the old one is freed with `grown`.
    // AllocBuffer on the target itself would lose its text.
    YString grown;
    grown.AllocBuffer(static_cast<int>(total));
    if (own > 0)
        std::memcpy(grown.GetBuffer(), target.c_str(), static_cast<std::size_t>(own));
    if (nCount > 0)
        std::memcpy(grown.GetBuffer() + own, text, static_cast<std::size_t>(nCount));
    target = std::move(grown);
}

}  // namespace

YString& YString::operator+=(const YString& other) {
    AppendCharacters(*this, other.m_pchData, other.GetLength());
    return *this;
}

YString& YString::operator+=(const char* text) {
    AppendCharacters(*this, text, TextLength(text));
    return *this;
}

YString& YString::operator+=(char ch) {
    // A NUL would end the text early; it appends nothing.
    if (ch != '\0')
        AppendCharacters(*this, &ch, 1);
    return *this;
}

namespace {

// Both operands are copied into a fresh block by stored length, so they may be the same string.
YString Concatenate(const char* a, int nLengthA, const char* b, int nLengthB) {
    const long long total = static_cast<long long>(nLengthA) + nLengthB;
    if (total > kMaxLength)
        throw std::bad_alloc();
    YString result;
    result.AllocBuffer(static_cast<int>(total));
    if (nLengthA > 0)
        std::memcpy(result.GetBuffer(), a, static_cast<std::size_t>(nLengthA));
    if (nLengthB > 0)
        std::memcpy(result.GetBuffer() + nLengthA, b, static_cast<std::size_t>(nLengthB));
    return result;
}

}  // namespace

YString operator+(const YString& a, const YString& b) {
    return Concatenate(a.c_str(), a.GetLength(), b.c_str(), b.GetLength());
}

YString operator+(const YString& a, const char* b) {
    return Concatenate(a.c_str(), a.GetLength(), b, TextLength(b));
}

// ---- Sub-strings -------------------------------------------------------------------------

namespace {

// Callers must have clamped the range to the text; nothing is checked against it here.
YString Substring(const char* text, int nFirst, int nCount) {
    YString result;
    if (result.AllocBuffer(nCount) && nCount > 0)
        std::memcpy(result.GetBuffer(), text + nFirst, static_cast<std::size_t>(nCount));
    return result;
}

}  // namespace

// A negative start makes the count too large, and the clamping in the other overload corrects it:
// Mid(-1) of "abc" asks for 4 bytes and returns all 3.
YString YString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - nFirst); }

YString YString::Mid(int nFirst, int nCount) const {
    const int length = GetLength();
    if (length == 0)
        return YString();
    if (nFirst == 0 && nCount == length)
        return *this;
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    // A start past the end moves to the last character, so Mid(10, 2) of "abc" is "c". Mid(3) is
    // still empty because its count is 0, which GetPathFileName relies on for paths ending in a
    // separator.
    if (nFirst > length - 1)
        nFirst = length - 1;
    // Added in 64 bits so that a huge count is clipped and does not overflow.
    if (static_cast<long long>(nFirst) + nCount > length)
        nCount = length - nFirst;
    return Substring(m_pchData, nFirst, nCount);
}

YString YString::Left(int nCount) const {
    if (nCount < 0)
        nCount = 0;
    if (nCount < GetLength())
        return Substring(m_pchData, 0, nCount);
    return *this;
}

YString YString::Right(int nCount) const {
    const int length = GetLength();
    // Tested before the negative case, so that the start computed below stays inside the text:
    // Right(2) of "abcdef" starts at 4.
    if (length <= nCount)
        return *this;
    if (nCount < 0)
        nCount = 0;
    return Substring(m_pchData, length - nCount, nCount);
}

// ---- Format ------------------------------------------------------------------------------

void YString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void YString::FormatV(const char* format, va_list args) {
    if (format == nullptr)
        format = "";

    // A va_list cannot be reused after its arguments are read, so the estimate and the measuring
    // print each work on a copy. The original is kept for the possible second print.
    va_list scan;
    va_copy(scan, args);
    const long long estimate = EstimateFormatLength(format, scan);
    va_end(scan);

    // The output is printed away from this string's block, because an argument may be this
    // string's own text; the first print also measures the output exactly.
    char stackBuffer[kFormatStackBuffer];
    va_list measure;
    va_copy(measure, args);
    const int printed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, measure);
    va_end(measure);
    // vsnprintf returns a negative value on an output error. Such a result, or one too long for a
    // block, leaves the string empty.
    if (printed < 0 || printed > kMaxLength) {
        AllocBuffer(0);
        return;
    }

    // Reserve the estimate, or the exact length where the estimate falls short.
    const int reserve =
        estimate > printed && estimate <= kMaxLength ? static_cast<int>(estimate) : printed;

    // The limit is strict because the terminator needs a byte as well: up to 1023 characters fit.
    if (static_cast<std::size_t>(printed) < sizeof stackBuffer) {
        // This may free the block an argument pointed to, which is harmless now that the output is
        // on the stack. Formatting 42 with "%d" estimates 32 and prints 2, so capacity becomes at
        // least 64 and the length ends at 2.
        AllocBuffer(reserve);
        std::memcpy(m_pchData, stackBuffer, static_cast<std::size_t>(printed) + 1);
        // Cuts the length from the reserve back to the text, which ends at the first NUL if "%c"
        // printed one.
        SetLength(static_cast<int>(std::strlen(m_pchData)));
        return;
    }

    // Output too long for the stack buffer is printed again in full. It goes into a separate
    // string because the arguments may still refer to this one.
    YString result;
    result.AllocBuffer(reserve);
    std::vsnprintf(result.m_pchData, static_cast<std::size_t>(printed) + 1, format, args);
    result.SetLength(static_cast<int>(std::strlen(result.m_pchData)));
    if (CapacityFor(reserve) > GetCapacity()) {
        *this = std::move(result);
    } else {
        // This block is already large enough, so it is kept with its capacity and just the text is
        // copied over.
        AllocBuffer(reserve);
        std::memcpy(m_pchData, result.m_pchData, static_cast<std::size_t>(result.GetLength()) + 1);
        SetLength(result.GetLength());
    }
}

// ---- Comparison, case --------------------------------------------------------------------

int YString::Compare(const char* text) const { return std::strcmp(m_pchData, text ? text : ""); }

int YString::CompareNoCase(const char* text) const {
    return YLocale::Instance().CompareNoCase(m_pchData, text);
}

void YString::MakeUpper() { YLocale::Instance().MakeUpper(m_pchData, GetLength()); }

// Replaces matches from left to right without overlap and does not search inserted text again:
// "aa" to "b" turns "aaa" into "ba" and returns 1. Null or empty new text deletes the matches.
// Both arguments may point into this string, which stays unchanged until the result is complete.
int YString::Replace(const char* oldText, const char* newText) {
    const int length = GetLength();
    const int oldLength = TextLength(oldText);
    if (length == 0 || oldLength == 0)
        return 0;
    const int newLength = TextLength(newText);

    const BoyerMooreSearch search(oldText, oldLength);
    YString result;
    int count = 0;
    int position = 0;
    for (int hit = search.Find(m_pchData, length, 0); hit >= 0;
         hit = search.Find(m_pchData, length, position)) {
        // Copies the unmatched stretch between the previous match and this one, which may be
        // empty.
        AppendCharacters(result, m_pchData + position, hit - position);
        AppendCharacters(result, newText, newLength);
        ++count;
        position = hit + oldLength;
    }
    if (count == 0)
        return 0;
    // Adds what follows the last match.
    AppendCharacters(result, m_pchData + position, length - position);
    *this = std::move(result);
    return count;
}

// ---- Path helpers ------------------------------------------------------------------------

int FindPathSeparator(YString path, int nStart, bool bFromEnd) {
    const int length = path.GetLength();
    if (nStart < 0 || nStart >= length)
        return -1;
    const char* text = path.c_str();
    if (!bFromEnd) {
        for (int i = nStart; i < length; ++i)
            if (text[i] == '\\' || text[i] == '/')
                return i;
        return -1;
    }
    // Searching from the end, nStart is the number of trailing bytes to skip, but the returned
    // index still counts from the front. For "a/b/c" with nStart 2 the scan begins at index 2 and
    // returns 1.
    for (int i = length - 1 - nStart; i >= 0; --i)
        if (text[i] == '\\' || text[i] == '/')
            return i;
    return -1;
}

YString GetPathRoot(YString path) {
    const int p = FindPathSeparator(path, 0, false);
    // A separator at index 0 is treated like none, so "usr/lib" gives "usr" and "/usr/lib" gives
    // the empty string.
    return p > 0 ? path.Left(p) : YString();
}

YString GetPathDirectory(YString path) {
    const int p = FindPathSeparator(path, 0, true);
    // The separator is kept so that a file name can be appended directly: "/opt/app/run" gives
    // "/opt/app/". A bare name, or a file directly under "/", gives the empty string.
    return p > 0 ? path.Mid(0, p + 1) : YString();
}

YString GetPathFileName(YString path) {
    const int p = FindPathSeparator(path, 0, true);
    return p > 0 ? path.Mid(p + 1) : YString();
}

YString GetPathFileTitle(YString path) {
    const YString fileName = GetPathFileName(path);
    // The last dot ends the title, so "/a/b.tar.gz" gives "b.tar". A name without a dot, or with
    // its last dot in front as in ".profile", has no title.
    const char* dot = std::strrchr(fileName.c_str(), '.');
    if (dot == nullptr || dot == fileName.c_str())
        return YString();
    return fileName.Left(static_cast<int>(dot - fileName.c_str()));
}
