#pragma once

// Helpers shared by the plain entry points: the exception barrier and the reading of text
// arguments. Internal to the driver (nothing here is exported).

#include <exception>
#include <new>
#include <utility>

#include "cpl_error.h"

namespace CCPlugIns {
namespace EntryPoints {

// Reports an exception that reached an entry point through GDAL's error channel. The caller
// then answers with its failure value; nothing propagates to the calling module.
inline void ReportCaughtException(const char* pszEntryPoint, const char* pszWhat) noexcept {
    CPLError(CE_Failure, CPLE_AppDefined, "%s: %s", pszEntryPoint, pszWhat);
}

// Runs body() and returns its result; if it throws, reports the exception and returns
// fallback instead. Every entry point runs its work through this (or the void form below), so
// that no exception crosses into a module that may not even be C++.
template <class Result, class Body>
Result Guarded(const char* pszEntryPoint, Result fallback, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        ReportCaughtException(pszEntryPoint, "out of memory");
    } catch (const std::exception& e) {
        ReportCaughtException(pszEntryPoint, e.what());
    } catch (...) {
        ReportCaughtException(pszEntryPoint, "unexpected exception");
    }
    return fallback;
}

template <class Body>
void GuardedVoid(const char* pszEntryPoint, Body&& body) noexcept {
    Guarded(pszEntryPoint, 0, [&body] {
        std::forward<Body>(body)();
        return 0;
    });
}

// The text an importer reads: a null pointer is imported as empty text.
inline const char* TextOrEmpty(const char* pszText) noexcept {
    return pszText != nullptr ? pszText : "";
}

// The text behind a pointer to a text pointer (either may be null), for the importers that
// take GDAL's char** form but only read it.
inline const char* TextBehind(char* const* ppszText) noexcept {
    return ppszText != nullptr ? TextOrEmpty(*ppszText) : "";
}

}  // namespace EntryPoints
}  // namespace CCPlugIns
