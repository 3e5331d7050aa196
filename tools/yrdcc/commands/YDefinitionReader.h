#pragma once

#include <memory>
#include <string>

namespace CC {
class YSpatialReference;
}
namespace CCPlugIns {
class YSpatialReference;
}

namespace yrdcc {

// Spatial references from the definitions a person gives on the command line:
//   EPSG:n                               an EPSG code
//   kvt:PROJECTION,DATUM,ZONE,HEMISPHERE,UNIT   the old KVT codes
//   +proj=...                            PROJ.4 text
//   PROJCS[...], GEOGCS[...], ...        WKT (ESRI WKT, with its D_ datum names, is
//                                        recognised; "esri:" forces it)
//   a file name (or @file)               a file holding one of the texts above
// Each is imported through the facade spatial reference and so through the driver.
class YDefinitionReader {
public:
    // Files larger than this are not definitions.
    static constexpr long kMaxFileBytes = 1 << 20;

    // A new spatial reference holding the definition. A usage error for text that is none of
    // the forms above, a data error naming GDAL's reason when the import fails.
    static std::unique_ptr<CC::YSpatialReference> Read(const std::string& text);
    // As Read, and also a data error when the definition is empty (nothing to transform).
    static std::unique_ptr<CC::YSpatialReference> ReadGeoreferenced(const std::string& text);
    // As ReadGeoreferenced, and also a data error when the definition has no horizontal
    // coordinates (a vertical system alone), for the commands that convert points.
    static std::unique_ptr<CC::YSpatialReference> ReadHorizontal(const std::string& text);

    // The driver's own object behind a facade spatial reference, for the queries only the
    // driver's class offers. Every facade object made by the driver stands for one.
    static CCPlugIns::YSpatialReference& DriverObject(CC::YSpatialReference& reference);

    // The definition as one short name for messages: the text itself, or its start.
    static std::string Quote(const std::string& text);
};

}  // namespace yrdcc
