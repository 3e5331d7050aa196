#pragma once

// Shared pieces of the facade classes of namespace CC.

class OGRSpatialReference;
class OGRCoordinateTransformation;
class OGR_SRSNode;
struct YRDccGlobal;

namespace CC {

// Selects the constructors that the driver's own classes use: they stand for themselves, so
// no driver object is created for them and the deriving class sets m_hDriverObject to its own
// GDAL part (and back to null before its facade part is destroyed).
struct YDriverClassTag {
    explicit YDriverClassTag() = default;
};
inline constexpr YDriverClassTag kDriverClass{};

// The text of every YString result when the driver or its entry point is missing.
inline constexpr const char kDriverNotLoaded[] = "Error: YRDcc Ext driver not loaded";

// Failure values when the driver or one of its entry points is missing.
inline constexpr int kFailureCode = -1;        // error codes and integer queries
inline constexpr int kFailureFlag = 0;         // int flags
inline constexpr double kFailureValue = -1.0;  // doubles

// GDAL's general failure code, for calls that lack a required argument.
inline constexpr int kGdalFailure = 6;

// Coordinate types kept with a spatial reference.
inline constexpr int kCoordTypeNotSet = 0;
inline constexpr int kCoordTypeNotGeoreferenced = 1;
inline constexpr int kCoordTypeUnknown = 2;
inline constexpr int kCoordTypeGeoreferenced = 3;

}  // namespace CC
