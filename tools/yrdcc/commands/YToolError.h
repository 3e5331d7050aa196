#pragma once

#include <stdexcept>
#include <string>

#include "tools/yrdcc/YExitCode.h"

namespace yrdcc {

// A failure a person can act on: one line saying what is wrong and how to mend it, and the
// exit status it ends the tool with. Thrown inside the commands module only; YrdccRun catches
// every exception before it returns to the launcher.
class YToolError : public std::runtime_error {
public:
    YToolError(YExitCode code, const std::string& message)
        : std::runtime_error(message), m_nExitCode(code) {}

    static YToolError Usage(const std::string& message) { return {kExitUsage, message}; }
    static YToolError Data(const std::string& message) { return {kExitDataError, message}; }
    static YToolError Installation(const std::string& message) {
        return {kExitInstallation, message};
    }

    YExitCode ExitCode() const { return m_nExitCode; }

private:
    YExitCode m_nExitCode;
};

}  // namespace yrdcc
