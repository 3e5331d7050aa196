/*
 * Turns an archive failure into text and throws it: the cause number selects a fixed name, which
 * is joined to the title of the archive's file.
 */
#include "runtime/YException.h"

#include "runtime/YArchiveException.h"

namespace {

const char* CauseName(std::int32_t nCause) {
    switch (nCause) {
    case YArchiveException::kNone:
        return "none";
    case YArchiveException::kBadSchema:
        return "badSchema";
    case YArchiveException::kBadIndex:
        return "badIndex";
    case YArchiveException::kBadClass:
        return "badClass";
    case YArchiveException::kEndOfFile:
        return "endOfFile";
    // Causes outside 0 to 4, such as the base's -1, end here, so the result is never null.
    default:
        return "Unknown";
    }
}

}  // namespace

YString YException::GetErrorMessage() const { return YString(); }

YString YArchiveException::GetErrorMessage() const {
    return GetPathFileTitle(m_FileName) + "> " + CauseName(m_nCause);
}

void RaiseArchiveError(std::int32_t nCause, const YString& fileName) {
    throw YArchiveException(nCause, fileName);
}
