#pragma once

// EPSG definitions read from the resource folder's CSV tables through GDAL's CSV functions:
// units, prime meridians, datums, ellipsoids, datum shifts, projection parameters and axes,
// and the geographic part of a spatial reference built from an EPSG code.
//
// The look-ups return 1 for success and 0 for failure. Names handed out are CPLStrdup copies
// that the caller frees with VSIFree (CPLFree); every output pointer may be null unless noted.
// Angles come out in decimal degrees, lengths in metres.

#include <ogr_core.h>

class OGRSpatialReference;

namespace CCPlugIns {

// Number of parameters a projected system's table row holds.
constexpr int kEPSGProjParameterCount = 7;
// Number of values of a datum shift to WGS 84 (DX, DY, DZ, RX, RY, RZ, DS).
constexpr int kEPSGTOWGS84Count = 7;

// Rewrites a datum name in place: every character other than an ASCII letter or digit becomes
// '_', runs of '_' collapse to one, one trailing '_' is dropped, and a few well-known names are
// replaced by GDAL's usual ones (e.g. "World_Geodetic_System_1984" -> "WGS_1984").
// *name is a CPLStrdup heap string and may be replaced by another.
void NormalizeEPSGDatumName(char** name);

// An angle written in the given EPSG unit, in decimal degrees. Unit 9110 is the packed
// sexagesimal form D.MMSSsss ("-10.3015" is -(10 + 30/60 + 15/3600)).
double EPSGAngleToDegrees(const char* text, int uomCode);

int EPSGGetAngleUnit(int code, char** name, double* inDegrees);
int EPSGGetLengthUnit(int code, char** name, double* inMetres);
// The Helmert shift to WGS 84 of a geographic system (rotations in arc-seconds as position
// vector, scale in parts per million); values has room for kEPSGTOWGS84Count doubles.
int EPSGGetTOWGS84(int gcsCode, double* values);
int EPSGGetPrimeMeridian(int code, char** name, double* longitude);
int EPSGGetGeogCSInfo(int code, char** name, int* datumCode, char** datumName,
                      int* primeMeridianCode, int* ellipsoidCode, int* angleUnitCode,
                      int* coordSysCode);
int EPSGGetEllipsoid(int code, char** name, double* semiMajor, double* invFlattening);
// parameterCodes (required) and values have room for kEPSGProjParameterCount entries.
int EPSGGetProjParameters(int pcsCode, int* parameterCodes, int* method, double* values);
int EPSGGetProjCSInfo(int pcsCode, char** name, int* linearUnitCode, int* angleUnitCode,
                      int* geogCode, int* operationCode, int* coordSysCode);

// Sets the two axes of the GEOGCS of srs from an EPSG coordinate system; GDAL's error code.
OGRErr SetEPSGGeogAxes(OGRSpatialReference* srs, int csCode);
// Replaces the geographic part of srs with the EPSG geographic system gcsCode; 0, or 7 when
// the system or one of its parts is not found (srs is then unchanged).
OGRErr SetGeogCSFromEPSG(OGRSpatialReference* srs, int gcsCode);

}  // namespace CCPlugIns
