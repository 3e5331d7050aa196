// Plain entry points of the spatial reference family (eYSRef_*): life cycle, coordinate type,
// exports, imports, whole-definition operations, axes and the node tree.
//
// A handle is the address of a CCPlugIns::YSpatialReference, whose OGRSpatialReference part
// comes first, so the handle is handed to GDAL unchanged. Members that reach the driver class's
// own operations (creation, copies, the coordinate type, the YString exports, the WKT and ESRI
// importers) cast the handle to the class; every other member calls GDAL's operation of the
// same name on the handle and passes GDAL's result through.

#include <memory>

#include "abi/YRDccEntryPoints.h"

#include "ogr_core.h"
#include "ogr_spatialref.h"

#include "driver/exports/EntryPointGuard.h"
#include "driver/sref/EpsgBeyondProj.h"
#include "driver/sref/SrsNodeOps.h"
#include "driver/sref/YDefinitionAccess.h"
#include "driver/sref/YSpatialReference.h"

// Turns calls on a handle into method calls on the C++ object behind it. The creating functions
// build a YSpatialReference and give out its base-class pointer; the others take that pointer back
// and use it as it is or cast it down to the driver class. The work runs in a lambda under Guarded
// or GuardedVoid, next to a fallback of the result's own type; the three plain reference-count
// functions are called directly. State lives in the object, so a caller creates it first, then
// defines or imports, then reads or exports, and gives the handle back last.
YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::YSpatialReference;
using CCPlugIns::EntryPoints::Guarded;
using CCPlugIns::EntryPoints::GuardedVoid;
using CCPlugIns::EntryPoints::TextBehind;
using CCPlugIns::EntryPoints::TextOrEmpty;

namespace {

// Status results are GDAL's OGRErr codes carried as int. OGRERR_NONE is 0, so callers that test
// for nonzero see this fallback as an error.
constexpr int kFailure = OGRERR_FAILURE;
// Typed as a base-class pointer so that the fallback and the lambda's result have one type; a bare
// nullptr would bring in std::nullptr_t instead.
OGRSpatialReference* const kNoReference = nullptr;

// The driver object behind a handle made by this family.
YSpatialReference* DriverObject(OGRSpatialReference* hSRS) {
    // No run-time check is made, so the object must have been created as a YSpatialReference. For
    // a plain OGRSpatialReference, such as GDAL's own CloneGeogCS returns, using the result is
    // undefined behaviour.
    return static_cast<YSpatialReference*>(hSRS);
}

// The way back from DriverObject. The conversion is implicit, but it gives the creating lambdas
// the result type OGRSpatialReference*, the same as kNoReference, rather than YSpatialReference*.
OGRSpatialReference* Handle(YSpatialReference* poSRS) { return poSRS; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle and coordinate type
// ---------------------------------------------------------------------------------------------

OGRSpatialReference* eYSRef_Create(const char* pszWKT) {
    // The new object starts with a reference count of 1, which belongs to the caller. The text
    // reaches the constructor as received, null included, without the TextOrEmpty step used by
    // importers below.
    return Guarded(__func__, kNoReference, [&] { return Handle(new YSpatialReference(pszWKT)); });
}

// Copies into a new driver object rather than through GDAL's Clone, whose plain
// OGRSpatialReference could not be cast back by DriverObject. The copy has its own reference count
// of 1, so source and copy are released separately.
OGRSpatialReference* eYSRef_Create2(OGRSpatialReference* hSource) {
    return Guarded(__func__, kNoReference,
                   [&] { return Handle(new YSpatialReference(*DriverObject(hSource))); });
}

// Deletes at once without looking at the reference count. With a count of 2 the object still goes,
// and the second holder keeps a dangling pointer; shared handles need eYSRef_Release. A null
// handle does nothing, since delete on null is a no-op.
bool eYSRef_Destory(OGRSpatialReference* hSRS) {
    // The destructor is virtual, so this destroys the whole driver object.
    GuardedVoid(__func__, [&] { delete hSRS; });
    return true;
}

// Empties the definition but keeps the object, so the handle and its reference count stay valid.
// Node and text pointers borrowed earlier from the definition must not be used afterwards.
void eYSRef_Clear(OGRSpatialReference* hSRS) {
    GuardedVoid(__func__, [&] { hSRS->Clear(); });
}

// Same effect as a delete: the reference count is ignored here too, and the virtual destructor
// takes down the driver part along with GDAL's.
void eYSRef_DestroySpatialReference(OGRSpatialReference* hSRS) {
    GuardedVoid(__func__, [&] { OGRSpatialReference::DestroySpatialReference(hSRS); });
}

void eYSRef_SetCoordType(OGRSpatialReference* hSRS, int nCoordType) {
    GuardedVoid(__func__, [&] { DriverObject(hSRS)->SetCoordType(nCoordType); });
}

int eYSRef_GetCoordType(OGRSpatialReference* hSRS) {
    // The cast makes the fallback an int like the function's result, and gives the same value that
    // stands for a type not set.
    return Guarded(__func__, static_cast<int>(YSpatialReference::kCoordTypeNotSet),
                   [&] { return DriverObject(hSRS)->GetCoordType(); });
}

// Returns the count after the increment: a fresh handle goes from 1 to 2. Balance it with
// eYSRef_Release.
int eYSRef_Reference(OGRSpatialReference* hSRS) { return hSRS->Reference(); }

// Lowers the count without deleting, even when it reaches 0; a caller that drops the last
// reference this way still has to destroy the object.
int eYSRef_Dereference(OGRSpatialReference* hSRS) { return hSRS->Dereference(); }

int eYSRef_GetReferenceCount(OGRSpatialReference* hSRS) { return hSRS->GetReferenceCount(); }

// Lowers the count and deletes the object when it reaches 0. From 2 the object survives for the
// other holder; from 1 the handle is dead on return.
void eYSRef_Release(OGRSpatialReference* hSRS) {
    GuardedVoid(__func__, [&] { hSRS->Release(); });
}

// Needs no Guarded of its own, because eYSRef_Create2 already runs the copy inside one.
OGRSpatialReference* eYSRef_Clone(OGRSpatialReference* hSRS) { return eYSRef_Create2(hSRS); }

// The geographic part of the definition in a new driver object. It carries the source's
// coordinate type: the geographic system of a georeferenced definition is georeferenced too.
OGRSpatialReference* eYSRef_CloneGeogCS(OGRSpatialReference* hSRS) {
    // The result type has to be spelled out: one return gives nullptr and the other a pointer, and
    // the compiler cannot deduce one type from both.
    return Guarded(__func__, kNoReference, [&]() -> OGRSpatialReference* {
        // GDAL returns a new plain OGRSpatialReference that this function owns. The unique_ptr
        // deletes it on each way out, including an exception while the driver copy is built.
        const std::unique_ptr<OGRSpatialReference> poGeog(hSRS->CloneGeogCS());
        // GDAL gives null when the definition has no geographic part to extract; the caller then
        // gets a null handle.
        if (!poGeog)
            return nullptr;
        // A second copy is needed because the handle must point to a YSpatialReference. Held in a
        // unique_ptr until the coordinate type is set, so a throw in between does not leak it.
        auto poClone = std::make_unique<YSpatialReference>(*poGeog);
        // Must be read from the original handle: poGeog is a plain GDAL object and has no
        // coordinate type to pass on.
        poClone->SetCoordType(DriverObject(hSRS)->GetCoordType());
        // Ownership leaves the unique_ptr here as the last step; from now on the caller must
        // release the handle.
        return Handle(poClone.release());
    });
}

void eYSRef_dumpReadable(OGRSpatialReference* hSRS) {
    GuardedVoid(__func__, [&] { hSRS->dumpReadable(); });
}

// ---------------------------------------------------------------------------------------------
// Exports
// ---------------------------------------------------------------------------------------------

int eYSRef_exportToWkt(OGRSpatialReference* hSRS, YString& out) {
    // The status is the return value and the text goes into out, so check the status before using
    // the text.
    return Guarded(__func__, kFailure, [&] { return DriverObject(hSRS)->exportToWkt(out); });
}

int eYSRef_exportToPrettyWkt(OGRSpatialReference* hSRS, YString& out, int bSimplify) {
    return Guarded(__func__, kFailure,
                   [&] { return DriverObject(hSRS)->exportToPrettyWkt(out, bSimplify); });
}

int eYSRef_exportToProj4(OGRSpatialReference* hSRS, YString& out) {
    return Guarded(__func__, kFailure, [&] { return DriverObject(hSRS)->exportToProj4(out); });
}

int eYSRef_exportToPCI(OGRSpatialReference* hSRS, char** ppszProj, char** ppszUnits,
                       double** ppadfPrjParams) {
    // GDAL allocates the two strings and the parameter array and hands them over; the caller frees
    // them with CPLFree.
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->exportToPCI(ppszProj, ppszUnits, ppadfPrjParams); });
}

int eYSRef_exportToUSGS(OGRSpatialReference* hSRS, long* piProjSys, long* piZone,
                        double** ppadfPrjParams, long* piDatum) {
    // The parameter array is allocated by GDAL and must be freed with CPLFree. The other outputs
    // are written straight into the caller's variables.
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->exportToUSGS(piProjSys, piZone, ppadfPrjParams, piDatum); });
}

int eYSRef_exportToXML(OGRSpatialReference* hSRS, char** ppszRawXML, const char* pszDialect) {
    // The XML text is allocated by GDAL; the caller frees it with CPLFree.
    return Guarded(__func__, kFailure, [&] { return hSRS->exportToXML(ppszRawXML, pszDialect); });
}

int eYSRef_exportToPanorama(OGRSpatialReference* hSRS, long* piProjSys, long* piDatum,
                            long* piEllips, long* piZone, double* padfPrjParams) {
    // Unlike the PCI and USGS exports, this one allocates nothing: padfPrjParams must already
    // point to room for GDAL's seven parameters.
    return Guarded(__func__, kFailure, [&] {
        return hSRS->exportToPanorama(piProjSys, piDatum, piEllips, piZone, padfPrjParams);
    });
}

int eYSRef_exportToERM(OGRSpatialReference* hSRS, char* pszProj, char* pszDatum, char* pszUnits) {
    // GDAL writes into the caller's three buffers and is told no size; its contract is 32
    // characters for each, terminator included.
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->exportToERM(pszProj, pszDatum, pszUnits); });
}

int eYSRef_exportToMICoordSys(OGRSpatialReference* hSRS, char** ppszResult) {
    return Guarded(__func__, kFailure, [&] { return hSRS->exportToMICoordSys(ppszResult); });
}

// ---------------------------------------------------------------------------------------------
// Imports. A null text is imported as empty text. The WKT and ESRI importers read the text
// through the caller's pointer without advancing it and go to the driver class, which keeps
// the coordinate type; the others go to GDAL and leave the type as it was.
// ---------------------------------------------------------------------------------------------

int eYSRef_importFromWkt(OGRSpatialReference* hSRS, char** ppszInput) {
    // GDAL's own char** importer moves the pointer past the text it has consumed. Callers that
    // parse several definitions from one buffer cannot rely on that here and must advance by
    // themselves.
    return Guarded(__func__, kFailure, [&] {
        return DriverObject(hSRS)->importFromWkt(YString(TextBehind(ppszInput)));
    });
}

int eYSRef_importFromProj4(OGRSpatialReference* hSRS, const char* pszProj4) {
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->importFromProj4(TextOrEmpty(pszProj4)); });
}

int eYSRef_importFromEPSG(OGRSpatialReference* hSRS, int nCode) {
    // Goes through ImportEPSGCode with the driver object instead of GDAL's member directly.
    // eYSRef_importFromEPSGA takes the same route and differs in the enumerator alone, so a change
    // to code lookup affects both.
    return Guarded(__func__, kFailure, [&] {
        return CCPlugIns::ImportEPSGCode(*DriverObject(hSRS), nCode,
                                         CCPlugIns::EPSGImporter::kEPSG);
    });
}

int eYSRef_importFromEPSGA(OGRSpatialReference* hSRS, int nCode) {
    return Guarded(__func__, kFailure, [&] {
        return CCPlugIns::ImportEPSGCode(*DriverObject(hSRS), nCode,
                                         CCPlugIns::EPSGImporter::kEPSGA);
    });
}

int eYSRef_importFromESRI(OGRSpatialReference* hSRS, char** ppszInput) {
    return Guarded(__func__, kFailure, [&] {
        return DriverObject(hSRS)->importFromESRI(YString(TextBehind(ppszInput)));
    });
}

int eYSRef_importFromPCI(OGRSpatialReference* hSRS, const char* pszProj, const char* pszUnits,
                         double* padfPrjParams) {
    // The units are not passed through TextOrEmpty, so a null pointer reaches GDAL as null and
    // stays distinct from empty text.
    return Guarded(__func__, kFailure, [&] {
        return hSRS->importFromPCI(TextOrEmpty(pszProj), pszUnits, padfPrjParams);
    });
}

int eYSRef_importFromUSGS(OGRSpatialReference* hSRS, long iProjSys, long iZone,
                          double* padfPrjParams, long iDatum, int bAnglesInPackedDMSFormat) {
    // A nonzero last argument tells GDAL that angles come as packed DDDMMMSSS.SS, where 120
    // degrees 30 minutes is 120030000.0; with zero they are plain decimal degrees.
    return Guarded(__func__, kFailure, [&] {
        return hSRS->importFromUSGS(iProjSys, iZone, padfPrjParams, iDatum,
                                    bAnglesInPackedDMSFormat);
    });
}

int eYSRef_importFromPanorama(OGRSpatialReference* hSRS, long iProjSys, long iDatum, long iEllips,
                              double* padfPrjParams) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->importFromPanorama(iProjSys, iDatum, iEllips, padfPrjParams);
    });
}

int eYSRef_importFromOzi(OGRSpatialReference* hSRS, const char* pszDatum, const char* pszProj,
                         const char* pszProjParms) {
    // The three texts go on as received, nulls included, so SRSImportFromOzi has to deal with them
    // itself.
    return Guarded(__func__, kFailure, [&] {
        return CCPlugIns::SRSImportFromOzi(hSRS, pszDatum, pszProj, pszProjParms);
    });
}

int eYSRef_importFromOzi2(OGRSpatialReference* hSRS, const char* const* papszLines) {
    // A list of zero lines: the terminating null is its first entry. It replaces a null list, so
    // the reader can walk to the terminator without a separate null test.
    static const char* const kNoLines[] = {nullptr};
    return Guarded(__func__, kFailure, [&] {
        return CCPlugIns::SRSImportFromOziLines(hSRS,
                                                papszLines != nullptr ? papszLines : kNoLines);
    });
}

int eYSRef_importFromWMSAUTO(OGRSpatialReference* hSRS, const char* pszAutoDef) {
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->importFromWMSAUTO(TextOrEmpty(pszAutoDef)); });
}

int eYSRef_importFromXML(OGRSpatialReference* hSRS, const char* pszXML) {
    return Guarded(__func__, kFailure, [&] { return hSRS->importFromXML(TextOrEmpty(pszXML)); });
}

int eYSRef_importFromDict(OGRSpatialReference* hSRS, const char* pszDictFile, const char* pszCode) {
    // Takes YDefinitionAccess rather than GDAL's member, as eYSRef_importFromUrl does; how the
    // dictionary is reached is decided there.
    return Guarded(__func__, kFailure, [&] {
        return CCPlugIns::YDefinitionAccess::ImportFromDict(*hSRS, TextOrEmpty(pszDictFile),
                                                            TextOrEmpty(pszCode));
    });
}

int eYSRef_importFromURN(OGRSpatialReference* hSRS, const char* pszURN) {
    return Guarded(__func__, kFailure, [&] { return hSRS->importFromURN(TextOrEmpty(pszURN)); });
}

int eYSRef_importFromCRSURL(OGRSpatialReference* hSRS, const char* pszURL) {
    return Guarded(__func__, kFailure, [&] { return hSRS->importFromCRSURL(TextOrEmpty(pszURL)); });
}

int eYSRef_importFromERM(OGRSpatialReference* hSRS, const char* pszProj, const char* pszDatum,
                         const char* pszUnits) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->importFromERM(TextOrEmpty(pszProj), TextOrEmpty(pszDatum),
                                   TextOrEmpty(pszUnits));
    });
}

int eYSRef_importFromUrl(OGRSpatialReference* hSRS, const char* pszURL) {
    return Guarded(__func__, kFailure, [&] {
        return CCPlugIns::YDefinitionAccess::ImportFromUrl(*hSRS, TextOrEmpty(pszURL));
    });
}

int eYSRef_importFromMICoordSys(OGRSpatialReference* hSRS, const char* pszCoordSys) {
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->importFromMICoordSys(TextOrEmpty(pszCoordSys)); });
}

// ---------------------------------------------------------------------------------------------
// Whole-definition operations
// ---------------------------------------------------------------------------------------------

int eYSRef_morphToESRI(OGRSpatialReference* hSRS) {
    // Rewrites the definition in place. Clone the handle first if the original form is still
    // needed.
    return Guarded(__func__, kFailure, [&] { return hSRS->morphToESRI(); });
}

int eYSRef_morphFromESRI(OGRSpatialReference* hSRS) {
    return Guarded(__func__, kFailure, [&] { return hSRS->morphFromESRI(); });
}

int eYSRef_Validate2(OGRSpatialReference* hSRS) {
    return Guarded(__func__, kFailure, [&] { return hSRS->Validate(); });
}

int eYSRef_StripCTParms(OGRSpatialReference* hSRS, OGR_SRSNode* hNode) {
    // The start node goes on unchanged, null included. It must belong to this handle's tree.
    return Guarded(__func__, kFailure, [&] { return CCPlugIns::SRSStripCTParms(hSRS, hNode); });
}

int eYSRef_StripVertical(OGRSpatialReference* hSRS) {
    return Guarded(__func__, kFailure, [&] { return hSRS->StripVertical(); });
}

int eYSRef_FixupOrdering(OGRSpatialReference* hSRS) {
    return Guarded(__func__, kFailure, [&] { return CCPlugIns::SRSFixupOrdering(hSRS); });
}

int eYSRef_Fixup(OGRSpatialReference* hSRS) {
    return Guarded(__func__, kFailure, [&] { return CCPlugIns::SRSFixup(hSRS); });
}

int eYSRef_EPSGTreatsAsLatLong(OGRSpatialReference* hSRS) {
    return Guarded(__func__, FALSE, [&] { return hSRS->EPSGTreatsAsLatLong(); });
}

int eYSRef_EPSGTreatsAsNorthingEasting(OGRSpatialReference* hSRS) {
    return Guarded(__func__, FALSE, [&] { return hSRS->EPSGTreatsAsNorthingEasting(); });
}

// ---------------------------------------------------------------------------------------------
// Axes and the node tree
// ---------------------------------------------------------------------------------------------

const char* eYSRef_GetAxis(OGRSpatialReference* hSRS, const char* pszTargetKey, int iAxis,
                           int* peOrientation) {
    return Guarded(__func__, static_cast<const char*>(nullptr), [&] {
        // GDAL wants an enum pointer while callers pass an int pointer, so the value goes through
        // a local. OAO_Other (0) is what the caller sees when GDAL finds no axis.
        OGRAxisOrientation eOrientation = OAO_Other;
        const char* pszName = hSRS->GetAxis(pszTargetKey, iAxis, &eOrientation);
        // Written after GetAxis has returned, and skipped for callers that want just the name. An
        // axis pointing north gives 1, one pointing east 3.
        if (peOrientation != nullptr)
            *peOrientation = static_cast<int>(eOrientation);
        return pszName;
    });
}

int eYSRef_SetAxes(OGRSpatialReference* hSRS, const char* pszTargetKey, const char* pszXAxisName,
                   int eXAxisOrientation, const char* pszYAxisName, int eYAxisOrientation) {
    // The orientation numbers are cast without a range check and must be OGRAxisOrientation
    // values, 0 to 6. An east and north pair is 3 and 1.
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetAxes(pszTargetKey, pszXAxisName,
                             static_cast<OGRAxisOrientation>(eXAxisOrientation), pszYAxisName,
                             static_cast<OGRAxisOrientation>(eYAxisOrientation));
    });
}

OGR_SRSNode* eYSRef_GetRoot(OGRSpatialReference* hSRS) {
    // The node is borrowed: the reference owns the tree. Clearing, importing or setting another
    // root makes the pointer invalid.
    return Guarded(__func__, static_cast<OGR_SRSNode*>(nullptr), [&] { return hSRS->GetRoot(); });
}

// The reference adopts the node as its root. No node means no definition: GDAL would rebuild
// the old tree from its cached definition, so the definition is cleared instead.
void eYSRef_SetRoot(OGRSpatialReference* hSRS, OGR_SRSNode* hNode) {
    // After adoption the caller must not delete the node, nor pass one that still belongs to
    // another reference, or it would be deleted twice. A previous, different root is deleted by
    // GDAL.
    GuardedVoid(__func__, [&] {
        if (hNode != nullptr)
            hSRS->SetRoot(hNode);
        else
            hSRS->Clear();
    });
}

OGR_SRSNode* eYSRef_GetAttrNode(OGRSpatialReference* hSRS, const char* pszPath) {
    // The path is a node name or a chain joined by bars, such as PROJCS|GEOGCS. The node found
    // stays owned by the reference; null means no match.
    return Guarded(__func__, static_cast<OGR_SRSNode*>(nullptr),
                   [&] { return hSRS->GetAttrNode(pszPath); });
}

const char* eYSRef_GetAttrValue(OGRSpatialReference* hSRS, const char* pszPath, int iChild) {
    // iChild counts from 0, so on a node such as DATUM index 0 is its name. The text is borrowed
    // from the tree and ends with it.
    return Guarded(__func__, static_cast<const char*>(nullptr),
                   [&] { return hSRS->GetAttrValue(pszPath, iChild); });
}

int eYSRef_SetNode(OGRSpatialReference* hSRS, const char* pszPath, const char* pszValue) {
    // GDAL creates the nodes missing along the path, so a misspelt path adds nodes instead of
    // failing.
    return Guarded(__func__, kFailure, [&] { return hSRS->SetNode(pszPath, pszValue); });
}

int eYSRef_SetNode2(OGRSpatialReference* hSRS, const char* pszPath, double dfValue) {
    // Resolves to GDAL's double overload of SetNode, which stores the number as text in the tree.
    return Guarded(__func__, kFailure, [&] { return hSRS->SetNode(pszPath, dfValue); });
}
