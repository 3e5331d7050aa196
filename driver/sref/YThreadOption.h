#pragma once

#include <string>

#include <cpl_conv.h>

namespace CCPlugIns {

// Sets a GDAL configuration option for the calling thread while it lives; the thread's previous
// value comes back afterwards. Other threads and the process-wide setting are left alone.
class YThreadOption {
public:
    YThreadOption(const char* name, const char* value) : m_name(name) {
        const char* previous = CPLGetThreadLocalConfigOption(name, nullptr);
        m_bHadPrevious = previous != nullptr;
        if (m_bHadPrevious)
            m_previous = previous;
        CPLSetThreadLocalConfigOption(name, value);
    }
    ~YThreadOption() {
        CPLSetThreadLocalConfigOption(m_name, m_bHadPrevious ? m_previous.c_str() : nullptr);
    }
    YThreadOption(const YThreadOption&) = delete;
    YThreadOption& operator=(const YThreadOption&) = delete;

private:
    const char* m_name;  // a literal: it outlives the object
    std::string m_previous;
    bool m_bHadPrevious = false;
};

// GDAL's EPSG importers replace a deprecated code by its successor unless this is "NO".
constexpr const char kUseNonDeprecatedOption[] = "OSR_USE_NON_DEPRECATED";

}  // namespace CCPlugIns
