#pragma once

#include <array>
#include <cstdint>

#include "runtime/YExport.h"

namespace CCPlugIns {

// One row of a KVT code table: a KVT code and the EPSG code it stands for (0: none).
struct KVTCodePair {
    int32_t nKVTCode;
    int32_t nEPSGCode;
};

// A projection method with the display names of its parameters.
struct tabProjection {
    static constexpr int kMaxParams = 7;
    static constexpr int kNameSize = 52;
    static constexpr int kParamNameSize = 30;

    int32_t nMethodCode;  // EPSG coordinate-operation method code; 0 for the geographic row
    char szName[kNameSize];
    int32_t nParamCount;               // 0 to 7
    int32_t anParamCodes[kMaxParams];  // EPSG parameter codes, the first nParamCount used
    int32_t anUnitCodes[kMaxParams];   // EPSG unit-of-measure code of each parameter
    char aszParamNames[kMaxParams][kParamNameSize];
};

// An angular unit: EPSG unit code and display name.
struct tabAngleUnits {
    static constexpr int kNameSize = 52;

    int32_t nCode;
    char szName[kNameSize];
};

namespace kvt {

// KVT projection codes with a meaning of their own.
constexpr int kProjNotGeoreferenced = -1;
constexpr int kProjGeographicWGS84 = 0;
constexpr int kProjUTM = 1;

constexpr int kProjectionTableRows = 416;  // codes 0 and 2-415, then a final (0, 0) row
constexpr int kDatumTableRows = 127;       // datum codes 0-126
constexpr int kProjectionMethodRows = 25;  // 24 methods, then the geographic row
constexpr int kProjectionMethodSearchRows = 24;
constexpr int kAngleUnitRows = 4;

// EPSG bases of the UTM projected systems on WGS 84.
constexpr int kUTMNorthBase = 32600;
constexpr int kUTMSouthBase = 32700;
constexpr int kHemisphereNorth = 1;

// Both tables are built at compile time from their runs of consecutive codes.
extern const std::array<KVTCodePair, kProjectionTableRows> kProjectionTable;
extern const std::array<KVTCodePair, kDatumTableRows> kDatumTable;
extern const tabProjection kProjectionMethods[kProjectionMethodRows];
extern const tabAngleUnits kAngleUnits[kAngleUnitRows];

// EPSG coordinate-operation method codes of the projections that KVT codes name.
namespace method {
constexpr int kLambertConic1SP = 9801;
constexpr int kLambertConic2SP = 9802;
constexpr int kLambertConic2SPBelgium = 9803;
constexpr int kMercator1SP = 9804;
constexpr int kMercator2SP = 9805;
constexpr int kCassiniSoldner = 9806;
constexpr int kTransverseMercator = 9807;
constexpr int kTransverseMercatorSouth = 9808;
constexpr int kObliqueStereographic = 9809;
constexpr int kPolarStereographicA = 9810;
constexpr int kNewZealandMapGrid = 9811;
constexpr int kHotineObliqueMercator = 9812;
constexpr int kLabordeObliqueMercator = 9813;
constexpr int kSwissObliqueCylindrical = 9814;
constexpr int kObliqueMercator = 9815;
constexpr int kTunisiaMiningGrid = 9816;
constexpr int kLambertNearConformal = 9817;
constexpr int kPolyconic = 9818;
constexpr int kKrovak = 9819;
constexpr int kLambertAzimuthalEqualArea = 9820;
constexpr int kLambertAzimuthalEqualAreaSpherical = 9821;
constexpr int kAlbersEqualArea = 9822;
constexpr int kEquirectangular = 9823;
constexpr int kBonne = 9827;
constexpr int kPolarStereographicB = 9829;
constexpr int kAzimuthalEquidistant = 9832;
constexpr int kCylindricalEqualArea = 9834;
}  // namespace method

// First row of the table with the given KVT code, or null.
const KVTCodePair* FindKVTCode(const KVTCodePair* table, int rows, int kvtCode);

}  // namespace kvt
}  // namespace CCPlugIns
