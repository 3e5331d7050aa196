#pragma once

#include <cstdint>

#include "driver/catalogue/YCoordNode.h"
#include "runtime/YExport.h"

namespace CCPlugIns {

// An entry of the catalogue: a coordinate system given by its EPSG code, or by its own
// definition text (code kCodeOwnDefinition).
class YRD_EXPORT YCoordFile : public YCoordNode {
public:
    // Code of an entry that carries its own definition (WKT).
    static constexpr std::int32_t kCodeOwnDefinition = -2;
    // Code of a freshly constructed entry.
    static constexpr std::int32_t kCodeUnset = -1;

    YCoordFile();
    YCoordFile(const YCoordFile& other);
    YCoordFile& operator=(const YCoordFile& other);
    ~YCoordFile() override;

    int IsFolder() override { return 0; }

    // EPSG code, kCodeOwnDefinition or kCodeUnset.
    std::int32_t m_nCode;
    // The entry's definition text; may be empty.
    YString m_Definition;
};

}  // namespace CCPlugIns
