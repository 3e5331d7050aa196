#pragma once

// Forward declarations of the types that Ycc's static members name. Each subsystem adds the
// ones it needs here (forward declarations only, no definitions).
class OGRCoordinateTransformation;
class OGRSpatialReference;

template <typename T>
class YArray;

namespace MT {
class YWarp2D;
}

namespace CCPlugIns {
class YSpatialReference;
class YCoordinateTransformation;
struct tabProjection;
struct tabAngleUnits;
}  // namespace CCPlugIns
