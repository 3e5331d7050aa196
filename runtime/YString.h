#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// The SDK's 8-bit text string with value semantics.
//
// The object holds one pointer to its first character. The characters live in a heap block
// of their own, preceded by a signed 32-bit length (8 bytes before the characters) and a signed
// 32-bit capacity (4 bytes before). Every string, even the empty one, owns its block. Blocks
// come from the SDK's shared allocation pair (YAllocate / YRelease), so a string built in one
// module can be freed in another.
class YString {
public:
    YString();
    YString(const char* text);  // null is the empty text
    // The first nLength bytes of text (null text or a length of 0 or less: the empty text).
    YString(const char* text, int nLength);
    YString(const YString& other);
    YString(YString&& other) noexcept;
    ~YString();

    YString& operator=(const YString& other);
    YString& operator=(YString&& other) noexcept;
    YString& operator=(const char* text);

    int GetLength() const;
    int GetCapacity() const;
    bool IsEmpty() const { return GetLength() == 0; }
    operator const char*() const { return m_pchData; }
    const char* c_str() const { return m_pchData; }
    // Writable access to the characters, for callers that print into an AllocBuffer'd string.
    char* GetBuffer() { return m_pchData; }

    bool AllocBuffer(int nLength);
    int SetLength(int nLength);

    YString& operator+=(const YString& other);
    YString& operator+=(const char* text);
    YString& operator+=(char ch);

    YString Mid(int nFirst) const;
    YString Mid(int nFirst, int nCount) const;
    YString Left(int nCount) const;
    YString Right(int nCount) const;

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator!=(const YString& other) const { return Compare(other.m_pchData) != 0; }

    void MakeUpper();
    int Replace(const char* oldText, const char* newText);

private:
    char* m_pchData;
};

YString operator+(const YString& a, const YString& b);
YString operator+(const YString& a, const char* b);

// Path helpers; both '\' and '/' are separators.
int FindPathSeparator(YString path, int nStart, bool bFromEnd);
YString GetPathRoot(YString path);
YString GetPathDirectory(YString path);
YString GetPathFileName(YString path);
YString GetPathFileTitle(YString path);

// The SDK's shared allocation pair: every module allocates and frees YString blocks,
// container nodes and catalogue objects through these (the process-wide C heap).
void* YAllocate(std::size_t nBytes);
void YRelease(void* pBlock);
