/*
 * Turns one macro list into the compile-time contract between a driver library, its loader and the
 * modules that call it. Each use hands the list a small helper macro, which receives the four
 * columns of a row and keeps those it needs, so slot numbers, signatures and names come from the
 * same row. Including the header yields constants, types and a constant table; the C-linkage
 * declarations appear only where YRD_CC_DECLARE_ENTRY_POINTS() is expanded. Slot numbers and the
 * total are written by hand, so adding a row means giving it the next number and raising the
 * count, then rebuilding both sides of the boundary.
 */
#pragma once

// The one list of the driver's 201 plain entry points.
//
// YRD_CC_ENTRY_POINTS(X) calls X(slot, name, result, (parameters)) once per entry point, in
// slot order of the driver handle YRDccGlobal (slots 0 and 1 are the initialised flag and the
// module handle). Everything that must agree on the entry points is generated from this list:
// the driver's declarations (YRD_CC_DECLARE_ENTRY_POINTS), the function-pointer types
// (PFN_<name>), the slots of YRDccGlobal, the loader's resolution order and the name table
// used by tests.
//
// Handles are typed opaque pointers: a spatial reference handle is the address of the
// driver's spatial reference (its OGRSpatialReference part comes first), a node handle the
// address of a GDAL OGR_SRSNode, a transformation handle the address of a GDAL
// OGRCoordinateTransformation. Modules that only forward through the table never need GDAL's
// headers. GDAL's error code OGRErr is an int; GDAL's own `long` parameters stay `long`.
//
// Each eYSRef_, eYSRSNode_ and eYSRCT_ entry point does what the facade operation of the same
// name does (facade/CCSpatialReference.h, CCSRSNode.h, CCCoordinateTransformation.h, which
// state units and results) on the handle it takes first, and answers with the driver's own
// result: the facade's failure values stand only for a missing driver or entry point. The
// eYRDcc entry points: CreateCoordTrans makes GDAL's transformation between two spatial
// reference handles (null when GDAL cannot; freed with eYSRCT_Destory); GetColomnCSV,
// GetRecordCSV and GetIndexCSV read the resource folder's EPSG tables as Ycc's members of the
// same names do (driver/Ycc.h); GetProjTRFInfo gives the seven parameters of a
// projected system (1 when found, else 0); HandleInitialize and HandleUnInitialize are the
// loader's.

#include "runtime/YExport.h"
#include "runtime/YString.h"

// Declared in the global namespace without a body, which is enough for pointers to be stored,
// compared and passed on. A module that sees only this declaration cannot reach members, and must
// not call delete on the pointer: deleting an incomplete type does not run its destructor. The
// object therefore has to go back through an entry point. Most of rows 30 to 195 take such a
// handle first; rows 137 to 139 take only a parameter name and so work without any object.
class OGRSpatialReference;
// A separate type from the spatial reference, so the compiler rejects a spatial reference handle
// passed to one of the eYSRCT_ rows, which untyped pointers would let through. Rows 2 and 196
// return this handle and rows 197 to 202 take it. That checking ends where a slot is read as a raw
// address, so the pointer must first be given the PFN_ type of its own entry point.
class OGRCoordinateTransformation;
// Rows 9 to 29 work on this handle directly. It also links to the spatial reference rows:
// eYSRef_GetRoot and eYSRef_GetAttrNode return a node, while eYSRef_SetRoot, eYSRef_StripCTParms
// and eYSRef_FindProjParm take one next to the spatial reference. The declaration has to stay at
// global scope and keep this exact name, because placing it in a namespace would create a
// different type that no longer matches GDAL's class.
class OGR_SRSNode;

// Declaring the template is enough here, because rows 3 and 4 mention YArray<YString> only by
// reference and that does not instantiate it. A caller that creates the array to be filled needs
// the full definition. The array crosses the module boundary by reference, so caller and driver
// must be built with the same definition of it. YString is included in full instead: row 7 takes
// one by value and rows 192 to 194 return one, and such calls need a complete type.
template <class TYPE>
class YArray;

// clang-format off
#define YRD_CC_ENTRY_POINTS(X)                                                                  \
    /* Driver utilities and initialisation */                                                   \
    X(2, eYRDccCreateCoordTrans, OGRCoordinateTransformation*,                                  \
      (OGRSpatialReference * hSource, OGRSpatialReference * hTarget))                           \
    X(3, eYRDccGetColomnCSV, void,                                                              \
      (const char* pszTable, const char* pszColumn, YArray<YString>& values))                   \
    X(4, eYRDccGetRecordCSV, void,                                                              \
      (const char* pszTable, const char* pszColumn, const char* pszValue,                       \
       YArray<YString>& record))                                                                \
    X(5, eYRDccGetIndexCSV, int, (const char* pszTable, const char* pszColumn, int nCode))      \
    X(6, eYRDccGetProjTRFInfo, int, (int nPCSCode, double* padfParams))                         \
    X(7, eYRDccHandleInitialize, bool, (YString resourceFolder, YString * pError))              \
    X(8, eYRDccHandleUnInitialize, bool, ())                                                    \
    /* WKT nodes */                                                                             \
    X(9, eYSRSNode_Create, OGR_SRSNode*, (const char* pszValue))                                \
    X(10, eYSRSNode_Destory, bool, (OGR_SRSNode * hNode))                                       \
    X(11, eYSRSNode_IsLeafNode, int, (OGR_SRSNode * hNode))                                     \
    X(12, eYSRSNode_GetChildCount, int, (OGR_SRSNode * hNode))                                  \
    X(13, eYSRSNode_GetChild, OGR_SRSNode*, (OGR_SRSNode * hNode, int iChild))                  \
    X(14, eYSRSNode_GetNode, OGR_SRSNode*, (OGR_SRSNode * hNode, const char* pszName))          \
    X(15, eYSRSNode_InsertChild, void,                                                          \
      (OGR_SRSNode * hNode, OGR_SRSNode * hChild, int iPosition))                               \
    X(16, eYSRSNode_AddChild, void, (OGR_SRSNode * hNode, OGR_SRSNode * hChild))                \
    X(17, eYSRSNode_FindChild, int, (OGR_SRSNode * hNode, const char* pszValue))                \
    X(18, eYSRSNode_DestroyChild, void, (OGR_SRSNode * hNode, int iChild))                      \
    X(19, eYSRSNode_ClearChildren, void, (OGR_SRSNode * hNode))                                 \
    X(20, eYSRSNode_StripNodes, void, (OGR_SRSNode * hNode, const char* pszName))               \
    X(21, eYSRSNode_GetValue, const char*, (OGR_SRSNode * hNode))                               \
    X(22, eYSRSNode_SetValue, void, (OGR_SRSNode * hNode, const char* pszValue))                \
    X(23, eYSRSNode_MakeValueSafe, void, (OGR_SRSNode * hNode))                                 \
    X(24, eYSRSNode_FixupOrdering, int, (OGR_SRSNode * hNode))                                  \
    X(25, eYSRSNode_Clone, OGR_SRSNode*, (OGR_SRSNode * hNode))                                 \
    X(26, eYSRSNode_importFromWkt, int, (OGR_SRSNode * hNode, char** ppszInput))                \
    X(27, eYSRSNode_exportToWkt, int, (OGR_SRSNode * hNode, char** ppszResult))                 \
    X(28, eYSRSNode_exportToPrettyWkt, int,                                                     \
      (OGR_SRSNode * hNode, char** ppszResult, int bSimplify))                                  \
    X(29, eYSRSNode_applyRemapper, int,                                                         \
      (OGR_SRSNode * hNode, const char* pszNode, char** papszSrcValues,                         \
       char** papszDstValues, int nStepSize, int bChildOfHit))                                  \
    /* Spatial references: life cycle */                                                        \
    X(30, eYSRef_Create, OGRSpatialReference*, (const char* pszWKT))                            \
    X(31, eYSRef_Create2, OGRSpatialReference*, (OGRSpatialReference * hSource))                \
    X(32, eYSRef_Destory, bool, (OGRSpatialReference * hSRS))                                   \
    X(33, eYSRef_Clear, void, (OGRSpatialReference * hSRS))                                     \
    X(34, eYSRef_DestroySpatialReference, void, (OGRSpatialReference * hSRS))                   \
    X(35, eYSRef_SetCoordType, void, (OGRSpatialReference * hSRS, int nCoordType))              \
    X(36, eYSRef_GetCoordType, int, (OGRSpatialReference * hSRS))                               \
    X(37, eYSRef_Reference, int, (OGRSpatialReference * hSRS))                                  \
    X(38, eYSRef_Dereference, int, (OGRSpatialReference * hSRS))                                \
    X(39, eYSRef_GetReferenceCount, int, (OGRSpatialReference * hSRS))                          \
    X(40, eYSRef_Release, void, (OGRSpatialReference * hSRS))                                   \
    X(41, eYSRef_Clone, OGRSpatialReference*, (OGRSpatialReference * hSRS))                     \
    X(42, eYSRef_CloneGeogCS, OGRSpatialReference*, (OGRSpatialReference * hSRS))               \
    X(43, eYSRef_dumpReadable, void, (OGRSpatialReference * hSRS))                              \
    /* Spatial references: exports */                                                           \
    X(44, eYSRef_exportToWkt, int, (OGRSpatialReference * hSRS, YString & out))                 \
    X(45, eYSRef_exportToPrettyWkt, int,                                                        \
      (OGRSpatialReference * hSRS, YString & out, int bSimplify))                               \
    X(46, eYSRef_exportToProj4, int, (OGRSpatialReference * hSRS, YString & out))               \
    X(47, eYSRef_exportToPCI, int,                                                              \
      (OGRSpatialReference * hSRS, char** ppszProj, char** ppszUnits,                           \
       double** ppadfPrjParams))                                                                \
    X(48, eYSRef_exportToUSGS, int,                                                             \
      (OGRSpatialReference * hSRS, long* piProjSys, long* piZone, double** ppadfPrjParams,      \
       long* piDatum))                                                                          \
    X(49, eYSRef_exportToXML, int,                                                              \
      (OGRSpatialReference * hSRS, char** ppszRawXML, const char* pszDialect))                  \
    X(50, eYSRef_exportToPanorama, int,                                                         \
      (OGRSpatialReference * hSRS, long* piProjSys, long* piDatum, long* piEllips,              \
       long* piZone, double* padfPrjParams))                                                    \
    X(51, eYSRef_exportToERM, int,                                                              \
      (OGRSpatialReference * hSRS, char* pszProj, char* pszDatum, char* pszUnits))              \
    X(52, eYSRef_exportToMICoordSys, int, (OGRSpatialReference * hSRS, char** ppszResult))      \
    X(53, eYSRef_exportToGcsKVT, int,                                                           \
      (OGRSpatialReference * hSRS, int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode))     \
    X(54, eYSRef_exportToPcsKVT, int,                                                           \
      (OGRSpatialReference * hSRS, int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode,      \
       int* pnMethod, double* padfParams))                                                      \
    /* Spatial references: imports */                                                           \
    X(55, eYSRef_importFromWkt, int, (OGRSpatialReference * hSRS, char** ppszInput))            \
    X(56, eYSRef_importFromProj4, int, (OGRSpatialReference * hSRS, const char* pszProj4))      \
    X(57, eYSRef_importFromEPSG, int, (OGRSpatialReference * hSRS, int nCode))                  \
    X(58, eYSRef_importFromEPSGA, int, (OGRSpatialReference * hSRS, int nCode))                 \
    X(59, eYSRef_importFromESRI, int, (OGRSpatialReference * hSRS, char** ppszInput))           \
    X(60, eYSRef_importFromPCI, int,                                                            \
      (OGRSpatialReference * hSRS, const char* pszProj, const char* pszUnits,                   \
       double* padfPrjParams))                                                                  \
    X(61, eYSRef_importFromUSGS, int,                                                           \
      (OGRSpatialReference * hSRS, long iProjSys, long iZone, double* padfPrjParams,            \
       long iDatum, int bAnglesInPackedDMSFormat))                                              \
    X(62, eYSRef_importFromPanorama, int,                                                       \
      (OGRSpatialReference * hSRS, long iProjSys, long iDatum, long iEllips,                    \
       double* padfPrjParams))                                                                  \
    X(63, eYSRef_importFromOzi, int,                                                            \
      (OGRSpatialReference * hSRS, const char* pszDatum, const char* pszProj,                   \
       const char* pszProjParms))                                                               \
    X(64, eYSRef_importFromOzi2, int,                                                           \
      (OGRSpatialReference * hSRS, const char* const* papszLines))                              \
    X(65, eYSRef_importFromWMSAUTO, int, (OGRSpatialReference * hSRS, const char* pszAutoDef))  \
    X(66, eYSRef_importFromXML, int, (OGRSpatialReference * hSRS, const char* pszXML))          \
    X(67, eYSRef_importFromDict, int,                                                           \
      (OGRSpatialReference * hSRS, const char* pszDictFile, const char* pszCode))               \
    X(68, eYSRef_importFromURN, int, (OGRSpatialReference * hSRS, const char* pszURN))          \
    X(69, eYSRef_importFromCRSURL, int, (OGRSpatialReference * hSRS, const char* pszURL))       \
    X(70, eYSRef_importFromERM, int,                                                            \
      (OGRSpatialReference * hSRS, const char* pszProj, const char* pszDatum,                   \
       const char* pszUnits))                                                                   \
    X(71, eYSRef_importFromUrl, int, (OGRSpatialReference * hSRS, const char* pszURL))          \
    X(72, eYSRef_importFromMICoordSys, int,                                                     \
      (OGRSpatialReference * hSRS, const char* pszCoordSys))                                    \
    X(73, eYSRef_importFromKVT, int,                                                            \
      (OGRSpatialReference * hSRS, int nCode, int nUnitCode, int nGeogCode, int nMethod,        \
       double dfParam1, double dfParam2, double dfParam3, double dfParam4, double dfParam5,     \
       double dfParam6, double dfParam7))                                                       \
    X(74, eYSRef_importFromOldKVT, int,                                                         \
      (OGRSpatialReference * hSRS, int nProjection, int nDatum, int nZone, int nHemisphere,     \
       int nUnitCode))                                                                          \
    /* Spatial references: morphing, validation, clean-up */                                    \
    X(75, eYSRef_morphToESRI, int, (OGRSpatialReference * hSRS))                                \
    X(76, eYSRef_morphFromESRI, int, (OGRSpatialReference * hSRS))                              \
    X(77, eYSRef_GetRefSysCode, int, (OGRSpatialReference * hSRS, int* pnCode))                 \
    X(78, eYSRef_Validate2, int, (OGRSpatialReference * hSRS))                                  \
    X(79, eYSRef_StripCTParms, int, (OGRSpatialReference * hSRS, OGR_SRSNode * hNode))          \
    X(80, eYSRef_StripVertical, int, (OGRSpatialReference * hSRS))                              \
    X(81, eYSRef_FixupOrdering, int, (OGRSpatialReference * hSRS))                              \
    X(82, eYSRef_Fixup, int, (OGRSpatialReference * hSRS))                                      \
    X(83, eYSRef_EPSGTreatsAsLatLong, int, (OGRSpatialReference * hSRS))                        \
    X(84, eYSRef_EPSGTreatsAsNorthingEasting, int, (OGRSpatialReference * hSRS))                \
    /* Spatial references: axes and nodes */                                                    \
    X(85, eYSRef_GetAxis, const char*,                                                          \
      (OGRSpatialReference * hSRS, const char* pszTargetKey, int iAxis, int* peOrientation))    \
    X(86, eYSRef_SetAxes, int,                                                                  \
      (OGRSpatialReference * hSRS, const char* pszTargetKey, const char* pszXAxisName,          \
       int eXAxisOrientation, const char* pszYAxisName, int eYAxisOrientation))                 \
    X(87, eYSRef_GetRoot, OGR_SRSNode*, (OGRSpatialReference * hSRS))                           \
    X(88, eYSRef_SetRoot, void, (OGRSpatialReference * hSRS, OGR_SRSNode * hNode))              \
    X(89, eYSRef_GetAttrNode, OGR_SRSNode*, (OGRSpatialReference * hSRS, const char* pszPath))  \
    X(90, eYSRef_GetAttrValue, const char*,                                                     \
      (OGRSpatialReference * hSRS, const char* pszPath, int iChild))                            \
    X(91, eYSRef_SetNode, int,                                                                  \
      (OGRSpatialReference * hSRS, const char* pszPath, const char* pszValue))                  \
    X(92, eYSRef_SetNode2, int, (OGRSpatialReference * hSRS, const char* pszPath, double dfValue)) \
    /* Spatial references: units */                                                             \
    X(93, eYSRef_SetLinearUnitsAndUpdateParameters, int,                                        \
      (OGRSpatialReference * hSRS, const char* pszName, double dfInMeters))                     \
    X(94, eYSRef_SetLinearUnits, int,                                                           \
      (OGRSpatialReference * hSRS, const char* pszName, double dfInMeters))                     \
    X(95, eYSRef_SetTargetLinearUnits, int,                                                     \
      (OGRSpatialReference * hSRS, const char* pszTargetKey, const char* pszName,               \
       double dfInMeters))                                                                      \
    X(96, eYSRef_GetLinearUnits, double, (OGRSpatialReference * hSRS, char** ppszName))         \
    X(97, eYSRef_GetTargetLinearUnits, double,                                                  \
      (OGRSpatialReference * hSRS, const char* pszTargetKey, char** ppszName))                  \
    X(98, eYSRef_SetAngularUnits, int,                                                          \
      (OGRSpatialReference * hSRS, const char* pszName, double dfInRadians))                    \
    X(99, eYSRef_GetAngularUnits, double, (OGRSpatialReference * hSRS, char** ppszName))        \
    X(100, eYSRef_GetPrimeMeridian, double, (OGRSpatialReference * hSRS, char** ppszName))      \
    /* Spatial references: kind and comparison */                                               \
    X(101, eYSRef_IsGeographic, int, (OGRSpatialReference * hSRS))                              \
    X(102, eYSRef_IsProjected, int, (OGRSpatialReference * hSRS))                               \
    X(103, eYSRef_IsGeocentric, int, (OGRSpatialReference * hSRS))                              \
    X(104, eYSRef_IsLocal, int, (OGRSpatialReference * hSRS))                                   \
    X(105, eYSRef_IsVertical, int, (OGRSpatialReference * hSRS))                                \
    X(106, eYSRef_IsCompound, int, (OGRSpatialReference * hSRS))                                \
    X(107, eYSRef_IsSameGeogCS, int, (OGRSpatialReference * hSRS, OGRSpatialReference * hOther)) \
    X(108, eYSRef_IsSameVertCS, int, (OGRSpatialReference * hSRS, OGRSpatialReference * hOther)) \
    X(109, eYSRef_IsSame, int, (OGRSpatialReference * hSRS, OGRSpatialReference * hOther))     \
    /* Spatial references: building a definition */                                             \
    X(110, eYSRef_SetLocalCS, int, (OGRSpatialReference * hSRS, const char* pszName))           \
    X(111, eYSRef_SetProjCS, int, (OGRSpatialReference * hSRS, const char* pszName))            \
    X(112, eYSRef_SetProjection, int, (OGRSpatialReference * hSRS, const char* pszProjection))  \
    X(113, eYSRef_SetGeocCS, int, (OGRSpatialReference * hSRS, const char* pszGeocName))        \
    X(114, eYSRef_SetGeogCS, int,                                                               \
      (OGRSpatialReference * hSRS, const char* pszGeogName, const char* pszDatumName,           \
       const char* pszEllipsoidName, double dfSemiMajor, double dfInvFlattening,                \
       const char* pszPMName, double dfPMOffset, const char* pszUnits,                          \
       double dfConvertToRadians))                                                              \
    X(115, eYSRef_SetWellKnownGeogCS, int, (OGRSpatialReference * hSRS, const char* pszName))   \
    X(116, eYSRef_CopyGeogCSFrom, int,                                                          \
      (OGRSpatialReference * hSRS, OGRSpatialReference * hSource))                              \
    X(117, eYSRef_SetVertCS, int,                                                               \
      (OGRSpatialReference * hSRS, const char* pszVertCSName, const char* pszVertDatumName,     \
       int nVertDatumClass))                                                                    \
    X(118, eYSRef_SetCompoundCS, int,                                                           \
      (OGRSpatialReference * hSRS, const char* pszName, OGRSpatialReference * hHorizSRS,        \
       OGRSpatialReference * hVertSRS))                                                         \
    X(119, eYSRef_SetFromUserInput, int, (OGRSpatialReference * hSRS, const char* pszDefinition)) \
    X(120, eYSRef_SetTOWGS84, int,                                                              \
      (OGRSpatialReference * hSRS, double dfDX, double dfDY, double dfDZ, double dfEX,          \
       double dfEY, double dfEZ, double dfPPM))                                                 \
    X(121, eYSRef_GetTOWGS84, int, (OGRSpatialReference * hSRS, double* padfCoef, int nCoeff))  \
    X(122, eYSRef_GetSemiMajor, double, (OGRSpatialReference * hSRS, int* pnErr))               \
    X(123, eYSRef_GetSemiMinor, double, (OGRSpatialReference * hSRS, int* pnErr))               \
    X(124, eYSRef_GetInvFlattening, double, (OGRSpatialReference * hSRS, int* pnErr))           \
    /* Spatial references: authorities and extensions */                                        \
    X(125, eYSRef_SetAuthority, int,                                                            \
      (OGRSpatialReference * hSRS, const char* pszTargetKey, const char* pszAuthority,          \
       int nCode))                                                                              \
    X(126, eYSRef_AutoIdentifyEPSG, int, (OGRSpatialReference * hSRS))                          \
    X(127, eYSRef_GetEPSGGeogCS, int, (OGRSpatialReference * hSRS))                             \
    X(128, eYSRef_GetAuthorityCode, const char*,                                                \
      (OGRSpatialReference * hSRS, const char* pszTargetKey))                                   \
    X(129, eYSRef_GetAuthorityName, const char*,                                                \
      (OGRSpatialReference * hSRS, const char* pszTargetKey))                                   \
    X(130, eYSRef_GetExtension, const char*,                                                    \
      (OGRSpatialReference * hSRS, const char* pszTargetKey, const char* pszName,               \
       const char* pszDefault))                                                                 \
    X(131, eYSRef_SetExtension, int,                                                            \
      (OGRSpatialReference * hSRS, const char* pszTargetKey, const char* pszName,               \
       const char* pszValue))                                                                   \
    /* Spatial references: projection parameters */                                             \
    X(132, eYSRef_FindProjParm, int,                                                            \
      (OGRSpatialReference * hSRS, const char* pszParameter, OGR_SRSNode * hPROJCS))            \
    X(133, eYSRef_SetProjParm, int,                                                             \
      (OGRSpatialReference * hSRS, const char* pszName, double dfValue))                        \
    X(134, eYSRef_GetProjParm, double,                                                          \
      (OGRSpatialReference * hSRS, const char* pszName, double dfDefault, int* pnErr))          \
    X(135, eYSRef_SetNormProjParm, int,                                                         \
      (OGRSpatialReference * hSRS, const char* pszName, double dfValue))                        \
    X(136, eYSRef_GetNormProjParm, double,                                                      \
      (OGRSpatialReference * hSRS, const char* pszName, double dfDefault, int* pnErr))          \
    X(137, eYSRef_IsAngularParameter, int, (const char* pszParameterName))                      \
    X(138, eYSRef_IsLongitudeParameter, int, (const char* pszParameterName))                    \
    X(139, eYSRef_IsLinearParameter, int, (const char* pszParameterName))                       \
    /* Spatial references: projection setters */                                                \
    X(140, eYSRef_SetACEA, int,                                                                 \
      (OGRSpatialReference * hSRS, double dfStdP1, double dfStdP2, double dfCenterLat,          \
       double dfCenterLong, double dfFalseEasting, double dfFalseNorthing))                     \
    X(141, eYSRef_SetAE, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(142, eYSRef_SetBonne, int,                                                                \
      (OGRSpatialReference * hSRS, double dfStdP1, double dfCentralMeridian,                    \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(143, eYSRef_SetCEA, int,                                                                  \
      (OGRSpatialReference * hSRS, double dfStdP1, double dfCentralMeridian,                    \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(144, eYSRef_SetCS, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(145, eYSRef_SetEC, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfStdP1, double dfStdP2, double dfCenterLat,          \
       double dfCenterLong, double dfFalseEasting, double dfFalseNorthing))                     \
    X(146, eYSRef_SetEckert, int,                                                               \
      (OGRSpatialReference * hSRS, int nVariation, double dfCentralMeridian,                    \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(147, eYSRef_SetEckertIV, int,                                                             \
      (OGRSpatialReference * hSRS, double dfCentralMeridian, double dfFalseEasting,             \
       double dfFalseNorthing))                                                                 \
    X(148, eYSRef_SetEckertVI, int,                                                             \
      (OGRSpatialReference * hSRS, double dfCentralMeridian, double dfFalseEasting,             \
       double dfFalseNorthing))                                                                 \
    X(149, eYSRef_SetEquirectangular, int,                                                      \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(150, eYSRef_SetEquirectangular2, int,                                                     \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfPseudoStdParallel1, double dfFalseEasting, double dfFalseNorthing))             \
    X(151, eYSRef_SetGEOS, int,                                                                 \
      (OGRSpatialReference * hSRS, double dfCentralMeridian, double dfSatelliteHeight,          \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(152, eYSRef_SetGH, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfCentralMeridian, double dfFalseEasting,             \
       double dfFalseNorthing))                                                                 \
    X(153, eYSRef_SetIGH, int, (OGRSpatialReference * hSRS))                                    \
    X(154, eYSRef_SetGS, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfCentralMeridian, double dfFalseEasting,             \
       double dfFalseNorthing))                                                                 \
    X(155, eYSRef_SetGaussSchreiberTMercator, int,                                              \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfScale,     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(156, eYSRef_SetGnomonic, int,                                                             \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(157, eYSRef_SetHOM, int,                                                                  \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfAzimuth,   \
       double dfRectToSkew, double dfScale, double dfFalseEasting, double dfFalseNorthing))     \
    X(158, eYSRef_SetHOM2PNO, int,                                                              \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfLat1, double dfLong1,           \
       double dfLat2, double dfLong2, double dfScale, double dfFalseEasting,                    \
       double dfFalseNorthing))                                                                 \
    X(159, eYSRef_SetOM, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfAzimuth,   \
       double dfRectToSkew, double dfScale, double dfFalseEasting, double dfFalseNorthing))     \
    X(160, eYSRef_SetHOMAC, int,                                                                \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfAzimuth,   \
       double dfRectToSkew, double dfScale, double dfFalseEasting, double dfFalseNorthing))     \
    X(161, eYSRef_SetIWMPolyconic, int,                                                         \
      (OGRSpatialReference * hSRS, double dfLat1, double dfLat2, double dfCenterLong,           \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(162, eYSRef_SetKrovak, int,                                                               \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfAzimuth,   \
       double dfPseudoStdParallelLat, double dfScale, double dfFalseEasting,                    \
       double dfFalseNorthing))                                                                 \
    X(163, eYSRef_SetLAEA, int,                                                                 \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(164, eYSRef_SetLCC, int,                                                                  \
      (OGRSpatialReference * hSRS, double dfStdP1, double dfStdP2, double dfCenterLat,          \
       double dfCenterLong, double dfFalseEasting, double dfFalseNorthing))                     \
    X(165, eYSRef_SetLCC1SP, int,                                                               \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfScale,     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(166, eYSRef_SetLCCB, int,                                                                 \
      (OGRSpatialReference * hSRS, double dfStdP1, double dfStdP2, double dfCenterLat,          \
       double dfCenterLong, double dfFalseEasting, double dfFalseNorthing))                     \
    X(167, eYSRef_SetMC, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(168, eYSRef_SetMercator, int,                                                             \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfScale,     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(169, eYSRef_SetMercator2SP, int,                                                          \
      (OGRSpatialReference * hSRS, double dfStdP1, double dfCenterLat, double dfCenterLong,     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(170, eYSRef_SetMollweide, int,                                                            \
      (OGRSpatialReference * hSRS, double dfCentralMeridian, double dfFalseEasting,             \
       double dfFalseNorthing))                                                                 \
    X(171, eYSRef_SetNZMG, int,                                                                 \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(172, eYSRef_SetOS, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfOriginLat, double dfCMeridian, double dfScale,      \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(173, eYSRef_SetOrthographic, int,                                                         \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(174, eYSRef_SetPolyconic, int,                                                            \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(175, eYSRef_SetPS, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfScale,     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(176, eYSRef_SetRobinson, int,                                                             \
      (OGRSpatialReference * hSRS, double dfCenterLong, double dfFalseEasting,                  \
       double dfFalseNorthing))                                                                 \
    X(177, eYSRef_SetSinusoidal, int,                                                           \
      (OGRSpatialReference * hSRS, double dfCenterLong, double dfFalseEasting,                  \
       double dfFalseNorthing))                                                                 \
    X(178, eYSRef_SetStereographic, int,                                                        \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfScale,     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(179, eYSRef_SetSOC, int,                                                                  \
      (OGRSpatialReference * hSRS, double dfLatitudeOfOrigin, double dfCentralMeridian,         \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(180, eYSRef_SetTM, int,                                                                   \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfScale,     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(181, eYSRef_SetTMVariant, int,                                                            \
      (OGRSpatialReference * hSRS, const char* pszVariantName, double dfCenterLat,              \
       double dfCenterLong, double dfScale, double dfFalseEasting, double dfFalseNorthing))     \
    X(182, eYSRef_SetTMG, int,                                                                  \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong,                     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(183, eYSRef_SetTMSO, int,                                                                 \
      (OGRSpatialReference * hSRS, double dfCenterLat, double dfCenterLong, double dfScale,     \
       double dfFalseEasting, double dfFalseNorthing))                                          \
    X(184, eYSRef_SetTPED, int,                                                                 \
      (OGRSpatialReference * hSRS, double dfLat1, double dfLong1, double dfLat2,                \
       double dfLong2, double dfFalseEasting, double dfFalseNorthing))                          \
    X(185, eYSRef_SetVDG, int,                                                                  \
      (OGRSpatialReference * hSRS, double dfCenterLong, double dfFalseEasting,                  \
       double dfFalseNorthing))                                                                 \
    X(186, eYSRef_SetUTM, int, (OGRSpatialReference * hSRS, int nZone, int bNorth))             \
    X(187, eYSRef_GetUTMZone, int, (OGRSpatialReference * hSRS, int* pbNorth))                  \
    X(188, eYSRef_SetWagner, int,                                                               \
      (OGRSpatialReference * hSRS, int nVariation, double dfCenterLat, double dfFalseEasting,   \
       double dfFalseNorthing))                                                                 \
    X(189, eYSRef_SetStatePlane, int,                                                           \
      (OGRSpatialReference * hSRS, int nZone, int bNAD83, const char* pszOverrideUnitName,      \
       double dfOverrideUnit))                                                                  \
    X(190, eYSRef_ImportFromESRIStatePlaneWKT, int,                                             \
      (OGRSpatialReference * hSRS, int nCode, const char* pszDatumName,                         \
       const char* pszUnitsName, int nPCSCode, const char* pszCSName))                          \
    X(191, eYSRef_ImportFromESRIWisconsinWKT, int,                                              \
      (OGRSpatialReference * hSRS, const char* pszPrjName, double dfCentralMeridian,            \
       double dfLatOfOrigin, const char* pszUnitsName, const char* pszCSName))                  \
    /* Spatial references: the driver's names */                                                \
    X(192, eYSRef_GetProjectionName, YString, (OGRSpatialReference * hSRS))                     \
    X(193, eYSRef_GetDatumName, YString, (OGRSpatialReference * hSRS))                          \
    X(194, eYSRef_GetUnitName, YString, (OGRSpatialReference * hSRS))                           \
    X(195, eYSRef_GetUnitCode, int, (OGRSpatialReference * hSRS))                               \
    /* Coordinate transformations */                                                            \
    X(196, eYSRCT_Create, OGRCoordinateTransformation*, ())                                     \
    X(197, eYSRCT_Destory, bool, (OGRCoordinateTransformation * hCT))                           \
    X(198, eYSRCT_DestroyCT, void, (OGRCoordinateTransformation * hCT))                         \
    X(199, eYSRCT_GetSourceCS, OGRSpatialReference*, (OGRCoordinateTransformation * hCT))       \
    X(200, eYSRCT_GetTargetCS, OGRSpatialReference*, (OGRCoordinateTransformation * hCT))       \
    X(201, eYSRCT_Transform, int,                                                               \
      (OGRCoordinateTransformation * hCT, int nCount, double* x, double* y, double* z))         \
    X(202, eYSRCT_TransformEx, int,                                                             \
      (OGRCoordinateTransformation * hCT, int nCount, double* x, double* y, double* z,          \
       int* pabSuccess))
// clang-format on

// Slot layout of the driver handle.
constexpr int kYRDccFlagSlot = 0;        // m_bInitialized
// Slots 0 and 1 hold state rather than functions. A loop that resolves, checks or clears entry
// points must therefore start at kYRDccFirstEntrySlot; starting at 0 would treat the initialised
// flag and the module handle as function pointers, and clearing from 0 would lose the handle
// needed to unload the library.
constexpr int kYRDccModuleSlot = 1;      // m_hDriver
// Has to equal the number in the list's first row, which is 2 for eYRDccCreateCoordTrans. It is
// also the offset between a slot and its position in kYRDccEntryPointNames: eYRDccHandleInitialize
// has slot 7 and so sits at index 7 - 2 = 5. Adding another state slot in front would mean raising
// this value and renumbering each row of the list by the same amount, since the rows carry literal
// numbers and do not refer to this constant.
constexpr int kYRDccFirstEntrySlot = 2;  // first entry point
// Written by hand, not counted from the list, so it must change together with the rows. The
// present rows run from 2 to 202, which gives 202 - 2 + 1 = 201. A value that is too small stops
// the build, because kYRDccEntryPointNames would get more initialisers than it has elements. A
// value that is too large still compiles and leaves zeroed elements, with slot 0 and a null name,
// at the end of that table.
constexpr int kYRDccEntryPointCount = 201;
// The total number of slots, state slots included: 2 + 201 = 203. It is a size and not an index,
// so valid slots are 0 to 202 and the last one is eYSRCT_TransformEx. Use it as the exclusive
// bound of a loop that starts at kYRDccFirstEntrySlot; using kYRDccEntryPointCount as that bound
// would stop after slot 200 and leave out eYSRCT_Transform and eYSRCT_TransformEx.
constexpr int kYRDccSlotCount = kYRDccFirstEntrySlot + kYRDccEntryPointCount;

// The slot of each entry point: kYRDccSlot_<name>.
#define YRD_CC_DEFINE_SLOT_CONSTANT(slot, name, result, params) \
    inline constexpr int kYRDccSlot_##name = slot;
// Row 7, for example, becomes an inline constexpr int named kYRDccSlot_eYRDccHandleInitialize with
// the value 7. The value is the literal from the row, not its position, so moving a row without
// renumbering it keeps its slot. A name used twice fails to compile as a redefinition, but a
// number used twice does not, so uniqueness and the absence of gaps have to be kept by hand. Being
// inline, each constant is one object across all files that include the header. The result and
// parameter columns are accepted and dropped.
YRD_CC_ENTRY_POINTS(YRD_CC_DEFINE_SLOT_CONSTANT)
#undef YRD_CC_DEFINE_SLOT_CONSTANT

// The initialisation pair, which the loader resolves before the others: a library without
// them is not a driver.
constexpr bool IsYRDccInitializationSlot(int slot) {
    // True for slots 7 and 8 only. The test uses the generated constants, so it follows the two
    // rows if they are renumbered. No range check is needed: state slots, negative numbers and
    // numbers past the end match neither constant and give false. A loader can thus use one
    // predicate twice, first to pick the pair and later to skip it while walking the remaining
    // slots; with slots 2 to 202 the second pass has 199 entries. As a constexpr function it can
    // also be evaluated at compile time.
    return slot == kYRDccSlot_eYRDccHandleInitialize || slot == kYRDccSlot_eYRDccHandleUnInitialize;
}

// Function-pointer types: PFN_<name>.
#define YRD_CC_DEFINE_PFN(slot, name, result, params) typedef result(*PFN_##name) params;
// Row 5 becomes typedef int(*PFN_eYRDccGetIndexCSV)(const char* pszTable, const char* pszColumn,
// int nCode). The parameter column carries its own parentheses, which keeps its commas from
// splitting the macro argument and lets it be pasted straight after the pointer name; a row
// without parameters must still write (). The list puts nothing between rows, so each helper has
// to end its own output, here with a semicolon. An address looked up by name has no type, so the
// compiler cannot notice if it is cast to the PFN_ type of another row, and calling through a
// wrong signature is undefined.
YRD_CC_ENTRY_POINTS(YRD_CC_DEFINE_PFN)
#undef YRD_CC_DEFINE_PFN

// Declares every entry point with C linkage, exported. The driver expands this once at
// namespace scope in each file that defines entry points, so that every definition must match
// the list:  YRD_CC_DECLARE_ENTRY_POINTS()
// Three entry points return a YString by value across C linkage; every module that calls them
// is C++ built with the same compiler, so clang's warning about that is silenced here.
#define YRD_CC_DECLARE_ONE_ENTRY_POINT(slot, name, result, params) YRD_EXTERN_C result name params;
#if defined(__clang__)
#define YRD_CC_DECLARE_ENTRY_POINTS()                                   \
    _Pragma("clang diagnostic push")                                    \
        _Pragma("clang diagnostic ignored \"-Wreturn-type-c-linkage\"") \
            YRD_CC_ENTRY_POINTS(YRD_CC_DECLARE_ONE_ENTRY_POINT) _Pragma("clang diagnostic pop")
#else
#define YRD_CC_DECLARE_ENTRY_POINTS() YRD_CC_ENTRY_POINTS(YRD_CC_DECLARE_ONE_ENTRY_POINT)
#endif

// The entry points' names and slots, in slot order.
struct YRDccEntryPointName {
    // The slot number as written in the row, stored beside the name so that a reader of the table
    // does not have to derive it from the index. The two agree as long as the rows stay in order
    // without gaps: the element at index i then has slot i + kYRDccFirstEntrySlot, which a test
    // can compare for each element.
    int nSlot;
    // Points to a string literal, which lives as long as the module that contains it, so nobody
    // frees it and it can be kept without copying. It is the plain entry point name without the
    // kYRDccSlot_ or PFN_ prefix, and so the text to use for a lookup by name in a library whose
    // entry points are exported with C linkage.
    const char* pszName;
};

// Row 2 becomes {2, "eYRDccCreateCoordTrans"}, followed by a comma; the comma after the last row
// is allowed in a braced initialiser. The # operator turns the name into text exactly as the row
// spells it, so eYSRCT_Destory has to be looked up with that spelling. Changing a spelling in the
// list changes the exported symbol, the constant, the pointer type and this text together, and a
// driver built with the earlier spelling would no longer be found under the new name.
#define YRD_CC_NAME_ENTRY(slot, name, result, params) {slot, #name},
// Index 0 holds slot 2 and index 200 holds slot 202. The explicit bound makes the compiler check
// one direction: a row added without raising kYRDccEntryPointCount is an error here. A row removed
// without lowering it is accepted and leaves a last element with slot 0 and a null pszName, so a
// loop over the full count would meet a null name. The table is filled at compile time and can be
// read during static initialisation; being inline, it is one shared object for the files of a
// program that include it.
inline constexpr YRDccEntryPointName kYRDccEntryPointNames[kYRDccEntryPointCount] = {
    YRD_CC_ENTRY_POINTS(YRD_CC_NAME_ENTRY)};
#undef YRD_CC_NAME_ENTRY
