#include "tools/yrdcc/commands/YTargetAxes.h"

#include <cstdlib>
#include <memory>

#include <ogr_spatialref.h>

#include "driver/sref/YSpatialReference.h"
#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"

namespace yrdcc {

namespace {

// Names for axes a definition leaves unnamed, by position in the written order.
constexpr const char* kFallbackNames[] = {"x", "y", "z"};
constexpr int kMostAxes = 3;

}  // namespace

YTargetAxes YTargetAxes::Of(CC::YSpatialReference& reference) {
    const OGRSpatialReference& definition = YDefinitionReader::DriverObject(reference);
    // The written order is GIS order (longitude, latitude), whatever order the EPSG database
    // gives: a copy in that order maps each written coordinate to its axis.
    std::unique_ptr<OGRSpatialReference> gisOrder(definition.Clone());
    gisOrder->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const std::vector<int> mapping = gisOrder->GetDataAxisToSRSAxisMapping();
    const int count = std::min(gisOrder->GetAxesCount(), kMostAxes);
    YTargetAxes axes;
    for (int i = 0; i < std::max(count, 2); ++i) {
        const int axis = i < static_cast<int>(mapping.size()) ? std::abs(mapping[i]) - 1 : i;
        const char* name = i < count ? gisOrder->GetAxis(nullptr, axis, nullptr) : nullptr;
        axes.names.emplace_back(name != nullptr && *name != '\0' ? name : kFallbackNames[i]);
    }
    return axes;
}

}  // namespace yrdcc
