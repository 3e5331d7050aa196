#pragma once

#include <cstdint>
#include <exception>

#include "runtime/YString.h"

// The SDK's base exception. Its cause is -1 until a derived exception sets it.
class YException : public std::exception {
public:
    static constexpr std::int32_t kNoCause = -1;

    YException() = default;
    explicit YException(std::int32_t nCause) : m_nCause(nCause) {}
    ~YException() override = default;

    // The text of the error; empty for the base exception.
    virtual YString GetErrorMessage() const;
    std::int32_t GetCause() const { return m_nCause; }

protected:
    std::int32_t m_nCause = kNoCause;
};
