#pragma once

#include "runtime/YException.h"
#include "runtime/YString.h"

// An archive failure: its cause and the name of the archive's file.
class YArchiveException : public YException {
public:
    // Causes.
    static constexpr std::int32_t kNone = 0;
    static constexpr std::int32_t kBadSchema = 1;  // a class's schema does not match
    static constexpr std::int32_t kBadIndex = 2;   // the class numbering ran out
    static constexpr std::int32_t kBadClass = 3;   // unregistered or malformed class reference
    static constexpr std::int32_t kEndOfFile = 4;  // the stream ended early

    YArchiveException(std::int32_t nCause, const YString& fileName)
        : YException(nCause), m_FileName(fileName) {}

    // The file's title, "> ", then the cause's name, e.g. "grid> endOfFile".
    YString GetErrorMessage() const override;
    const YString& GetFileName() const { return m_FileName; }

private:
    YString m_FileName;
};

// Throws a YArchiveException with the cause and a copy of the file name.
[[noreturn]] void RaiseArchiveError(std::int32_t nCause, const YString& fileName);
