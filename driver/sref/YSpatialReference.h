#pragma once

#include <atomic>
#include <cstddef>

#include <ogr_spatialref.h>

#include "facade/CCSpatialReference.h"
#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CCPlugIns {

class YSRSNode;

// The driver's spatial reference: a GDAL OGRSpatialReference (first base, so the address of
// the object is the address of its GDAL part) that is also a facade spatial reference standing
// for itself (its facade part forwards the operations this class does not override through the
// driver table back to this object). It adds
//   - a coordinate type saying whether the object is georeferenced at all,
//   - a process-wide count of live instances; GDAL's process-wide caches are released when the
//     last instance goes,
//   - wrappers that take YString arguments and fill YString results.
// Every instance uses the traditional GIS axis order (x = easting/longitude,
// y = northing/latitude) in transformations.
//
// Operations named like GDAL's hide GDAL's of the same name; where GDAL's remain useful the
// class re-exposes them (using-declarations), so a `const char*` argument reaches GDAL directly
// and a YString argument reaches the wrapper. Importers and setters that keep the coordinate
// type take YString only, so a `const char*` argument converts and the type is kept. Names that
// both bases declare and this class does not override resolve to GDAL's (see the end of the
// class); the facade's forms stay reachable through a CC::YSpatialReference reference.
// The hiding is deliberate, so clang's warning about it is silenced for this class.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
class YRD_EXPORT YSpatialReference : public OGRSpatialReference, public CC::YSpatialReference {
public:
    // Coordinate type values.
    enum CoordType {
        kCoordTypeNotSet = 0,  // fresh object, or a failed SetUTM/SetWellKnownGeogCS/SetTOWGS84
        kCoordTypeNotGeoreferenced = 1,  // KVT projection code -1
        kCoordTypeUnknown = 2,           // an import left the definition empty
        kCoordTypeGeoreferenced = 3,     // a usable definition
    };

    // Number of live instances. Atomic, so that threads that each make and destroy their own
    // instances keep it exact; it has the layout of a plain int.
    static std::atomic<int> m_nSRCount;

    // Imports `wkt` when it is not null; the coordinate type starts at 0 either way. The flag
    // is accepted and ignored.
    explicit YSpatialReference(const char* wkt = nullptr, bool flag = false);
    // Copies the definition and the coordinate type. The flag is ignored.
    YSpatialReference(const YSpatialReference& other, bool flag = false);
    // Copies a plain GDAL definition (for example GDAL's CloneGeogCS result); type 0.
    explicit YSpatialReference(const OGRSpatialReference& definition);
    // Deep copy of the definition and the coordinate type; the instance count is unchanged.
    YSpatialReference& operator=(const YSpatialReference& other);
    // Lowers the instance count; at zero releases GDAL's process-wide caches (OSRCleanup,
    // CPLFinderClean, GDAL's cached CSV tables) before the definition itself is freed; the
    // calling thread's error handlers and thread-local options are left alone.
    ~YSpatialReference() override;

    // Coordinate type, stored unchecked.
    int GetCoordType() override;
    void SetCoordType(int coordType) override;
    int CoordType() const { return m_nCoordType; }

    // Root of the definition's tree (GDAL's own node), or null when empty.
    OGR_SRSNode* GetRoot() override;
    const OGR_SRSNode* GetRoot() const override;

    // GDAL's node at `path`, or null.
    using OGRSpatialReference::GetAttrNode;
    OGR_SRSNode* GetAttrNode(YString path);

    // Makes a copy of `node`'s tree (plain GDAL nodes) the root and deletes `node`: the
    // reference takes the node over, as GDAL's SetRoot does with a GDAL node. Null stays null.
    void SetRoot(YSRSNode* node);
    using OGRSpatialReference::SetRoot;  // adopts a GDAL node
    void SetRoot(std::nullptr_t) { OGRSpatialReference::SetRoot(nullptr); }

    // Removes AUTHORITY, TOWGS84, AXIS and EXTENSION below `node` (see SRSStripCTParms).
    int StripCTParms(OGR_SRSNode* node = nullptr);
    int StripCTParms(YSRSNode* node);
    int StripCTParms(std::nullptr_t) { return StripCTParms(static_cast<OGR_SRSNode*>(nullptr)); }

    // Importers. importFromWkt/importFromEPSG: type 2 when the definition is empty afterwards,
    // else 3 on success. The others: 3 on success, unchanged on failure.
    int importFromWkt(YString wkt) override;
    int importFromEPSG(int code) override;
    int importFromESRI(YString text) override;
    int importFromProj4(YString proj4);
    int importFromPCI(YString projection, const char* units = nullptr,
                      double* parameters = nullptr);
    int importFromUSGS(long projSys, long zone, double* parameters, long datum,
                       int packedDmsAngles = USGS_ANGLE_PACKEDDMS) override;
    int importFromPanorama(long projSys, long datum, long ellipsoid, double* parameters) override;
    int importFromWMSAUTO(YString request);
    int importFromXML(YString xml);
    int importFromDict(YString dictFile, YString code);

    // Setters that always overwrite the coordinate type: 3 on success, 0 on failure.
    int SetUTM(int zone, int north = TRUE) override;
    int SetWellKnownGeogCS(YString name);
    int SetTOWGS84(double dx, double dy, double dz, double ex = 0.0, double ey = 0.0,
                   double ez = 0.0, double ppm = 0.0) override;

    // Exports into YString: GDAL's buffer is copied and freed whatever the code.
    int exportToWkt(YString& out) override;
    int exportToPrettyWkt(YString& out, int simplify = FALSE) override;
    int exportToProj4(YString& out) override;
    int exportToXML(YString& out) override;
    int exportToXML(YString& out, YString dialect) override;
    // The parameter array is handed back as GDAL allocated it (free with CPLFree/VSIFree).
    int exportToPCI(YString& projection, YString& units, double** parameters) override;
    int exportToUSGS(long* projSys, long* zone, double** parameters, long* datum) const override;
    int exportToPanorama(long* projSys, long* datum, long* ellipsoid, long* zone,
                         double* parameters) const override;
    using OGRSpatialReference::exportToWkt;
    using OGRSpatialReference::exportToPrettyWkt;
    using OGRSpatialReference::exportToProj4;
    using OGRSpatialReference::exportToXML;
    using OGRSpatialReference::exportToPCI;

    // Editing operations: the coordinate type is left alone.
    // The definition reaches files and URLs only as YDefinitionAccess allows.
    int SetFromUserInput(YString definition);
    int importFromUrl(YString url);
    void Clear() override;
    int SetLocalCS(YString name);
    int SetProjCS(YString name);
    int SetProjection(YString name);
    int SetGeogCS(const char* geogName, const char* datumName, const char* ellipsoidName,
                  double semiMajor, double invFlattening, const char* pmName = nullptr,
                  double pmOffset = 0.0, const char* angularUnits = nullptr,
                  double toRadians = 0.0) override;
    int CopyGeogCSFrom(const YSpatialReference* source);
    int SetNode(YString path, YString value);
    int SetNode(YString path, double value);
    int SetLinearUnits(YString name, double inMeters);
    int SetLinearUnitsAndUpdateParameters(YString name, double inMeters);
    int SetAngularUnits(YString name, double inRadians);
    int SetAuthority(YString targetKey, YString authority, int code);
    int SetProjParm(YString name, double value);
    int SetNormProjParm(YString name, double value);

    // Queries.
    double GetProjParm(YString name, double defaultValue = 0.0, int* error = nullptr) const;
    double GetNormProjParm(YString name, double defaultValue = 0.0, int* error = nullptr) const;
    static int IsAngularParameter(YString name);
    static int IsLongitudeParameter(YString name);
    static int IsLinearParameter(YString name);
    // Borrowed from the definition; valid until it changes. Null when absent.
    const char* GetAuthorityCode(YString targetKey) const;
    const char* GetAuthorityName(YString targetKey) const;
    using OGRSpatialReference::GetAuthorityCode;
    using OGRSpatialReference::GetAuthorityName;
    // A new string with the value, empty when there is none.
    YString GetAttrValue(YString path, int child = 0) override;
    using OGRSpatialReference::GetAttrValue;
    // The optional name is borrowed from the definition.
    double GetLinearUnits(char** name = nullptr) const override;
    double GetAngularUnits(char** name = nullptr) const override;
    double GetPrimeMeridian(char** name = nullptr) const override;
    int IsGeographic() const override;
    int IsProjected() const override;
    int IsLocal() const override;
    int IsSameGeogCS(const YSpatialReference* other) const;
    int GetTOWGS84(double* coefficients, int count = 7) const override;
    double GetSemiMajor(int* error = nullptr) const override;
    double GetSemiMinor(int* error = nullptr) const override;
    double GetInvFlattening(int* error = nullptr) const override;
    // Zone, 0 when not UTM.
    int GetUTMZone(int* north = nullptr) const override;
    // 1 when GetUTMZone gives a zone, else 0.
    int IsUTM() const override;

    // Whole-definition operations.
    int AutoIdentifyEPSG() override;
    int Validate() override;
    int Fixup() override;
    int FixupOrdering() override;
    int morphToESRI() override;
    int morphFromESRI() override;

    // GDAL's forms of the operations that both bases name and this class leaves to GDAL (the
    // facade's forms would reach the same GDAL operation through the driver table).
    using OGRSpatialReference::Reference;
    using OGRSpatialReference::Dereference;
    using OGRSpatialReference::GetReferenceCount;
    using OGRSpatialReference::Release;
    using OGRSpatialReference::Clone;
    using OGRSpatialReference::CloneGeogCS;
    using OGRSpatialReference::dumpReadable;
    using OGRSpatialReference::exportToERM;
    using OGRSpatialReference::exportToMICoordSys;
    using OGRSpatialReference::importFromEPSGA;
    using OGRSpatialReference::importFromOzi;
    using OGRSpatialReference::importFromURN;
    using OGRSpatialReference::importFromCRSURL;
    using OGRSpatialReference::importFromERM;
    using OGRSpatialReference::importFromMICoordSys;
    using OGRSpatialReference::StripVertical;
    using OGRSpatialReference::EPSGTreatsAsLatLong;
    using OGRSpatialReference::EPSGTreatsAsNorthingEasting;
    using OGRSpatialReference::GetAxis;
    using OGRSpatialReference::SetAxes;
    using OGRSpatialReference::SetTargetLinearUnits;
    using OGRSpatialReference::GetTargetLinearUnits;
    using OGRSpatialReference::IsGeocentric;
    using OGRSpatialReference::IsVertical;
    using OGRSpatialReference::IsCompound;
    using OGRSpatialReference::IsSameVertCS;
    using OGRSpatialReference::IsSame;
    using OGRSpatialReference::SetGeocCS;
    using OGRSpatialReference::SetVertCS;
    using OGRSpatialReference::SetCompoundCS;
    using OGRSpatialReference::GetEPSGGeogCS;
    using OGRSpatialReference::GetExtension;
    using OGRSpatialReference::SetExtension;
    using OGRSpatialReference::FindProjParm;
    using OGRSpatialReference::SetACEA;
    using OGRSpatialReference::SetAE;
    using OGRSpatialReference::SetBonne;
    using OGRSpatialReference::SetCEA;
    using OGRSpatialReference::SetCS;
    using OGRSpatialReference::SetEC;
    using OGRSpatialReference::SetEckert;
    using OGRSpatialReference::SetEckertIV;
    using OGRSpatialReference::SetEckertVI;
    using OGRSpatialReference::SetEquirectangular;
    using OGRSpatialReference::SetEquirectangular2;
    using OGRSpatialReference::SetGEOS;
    using OGRSpatialReference::SetGH;
    using OGRSpatialReference::SetIGH;
    using OGRSpatialReference::SetGS;
    using OGRSpatialReference::SetGaussSchreiberTMercator;
    using OGRSpatialReference::SetGnomonic;
    using OGRSpatialReference::SetHOM;
    using OGRSpatialReference::SetHOM2PNO;
    using OGRSpatialReference::SetHOMAC;
    using OGRSpatialReference::SetIWMPolyconic;
    using OGRSpatialReference::SetKrovak;
    using OGRSpatialReference::SetLAEA;
    using OGRSpatialReference::SetLCC;
    using OGRSpatialReference::SetLCC1SP;
    using OGRSpatialReference::SetLCCB;
    using OGRSpatialReference::SetMC;
    using OGRSpatialReference::SetMercator;
    using OGRSpatialReference::SetMercator2SP;
    using OGRSpatialReference::SetMollweide;
    using OGRSpatialReference::SetNZMG;
    using OGRSpatialReference::SetOS;
    using OGRSpatialReference::SetOrthographic;
    using OGRSpatialReference::SetPolyconic;
    using OGRSpatialReference::SetPS;
    using OGRSpatialReference::SetRobinson;
    using OGRSpatialReference::SetSinusoidal;
    using OGRSpatialReference::SetStereographic;
    using OGRSpatialReference::SetSOC;
    using OGRSpatialReference::SetTM;
    using OGRSpatialReference::SetTMVariant;
    using OGRSpatialReference::SetTMG;
    using OGRSpatialReference::SetTMSO;
    using OGRSpatialReference::SetTPED;
    using OGRSpatialReference::SetVDG;
    using OGRSpatialReference::SetWagner;
    using OGRSpatialReference::SetStatePlane;
    using OGRSpatialReference::ImportFromESRIStatePlaneWKT;
    using OGRSpatialReference::ImportFromESRIWisconsinWKT;

    // ---- KVT codes in both directions (defined in kvt/) ----
    // Definition from the current KVT code set: an EPSG geographic or projected code (0 for an
    // unnamed projected system), a unit code, the base geographic code, the projection-method
    // code and seven parameters in the order of the method's tabProjection row. Results are
    // GDAL codes: 0, 6 (EPSG tables missing), 7 (unresolved code or unsupported method). The
    // coordinate type is left alone.
    int importFromKVT(int nCode, int nUnitCode, int nGeogCode, int nMethod, double dfParam1,
                      double dfParam2, double dfParam3, double dfParam4, double dfParam5,
                      double dfParam6, double dfParam7) override;
    // Definition from the old KVT code set (projection, datum, UTM zone and hemisphere,
    // linear unit for table-driven projections); keeps the coordinate type.
    int importFromOldKVT(int nProjection, int nDatum, int nZone, int nHemisphere,
                         int nUnitCode) override;
    // Geographic builder: the system `nCode` of the EPSG tables with the angular unit
    // `nUnitCode` (0: the table's own). 0 or 7.
    int SetGeogCSFromKVT(int nCode, int nUnitCode);
    // Projected builder: see importFromKVT. 0 or 7 (or the geographic builder's code).
    int SetProjCSFromKVT(int nCode, int nUnitCode, int nGeogCode, int nMethod, double dfParam1,
                         double dfParam2, double dfParam3, double dfParam4, double dfParam5,
                         double dfParam6, double dfParam7);

    // The projected KVT code set: geographic code, ellipsoid code, linear unit code, method
    // code and seven parameters (positions beyond the method's layout 0). 0, or 6 for an
    // empty or unprojected definition (codes written before the failure stay written). 6 with
    // nothing written for a definition the codes cannot carry, whose codes would stand for
    // another system: one with an EXTENSION node (a PROJ.4 text such as the web Mercator's) or
    // a grid (+nadgrids, +geoidgrids). A projection the method table does not know gives 0 with
    // the method left as the caller had it.
    int exportToPcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode, int* pnMethod,
                       double* padfParams) override;
    // The geographic KVT code set: geographic code, ellipsoid code, angular unit code. 0 or 6.
    int exportToGcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode) override;
    // EPSG (or catalogue) code of the whole system. 0 or 6.
    int GetRefSysCode(int* pnCode) override;
    // EPSG code of the geographic system. 0 or 6; 0 without writing for a definition that is
    // neither geographic nor projected.
    int GetGeoRefSysCode(int* pnCode);
    // EPSG code of the datum. 0 or 6.
    int GetDatumCode(int* pnCode);
    // Old KVT projection code: 0 geographic, 1 UTM, 2-415 from the table, -1 not projected or
    // not in the table, -2 projected without a code.
    int GetOldProjID();
    // Old KVT datum code; 118 (WGS 84) when none is found.
    int GetOldDatumID();

    // ---- Descriptive names, unit codes and sameness (defined in names/) ----
    // Descriptive names. Coordinate type 0 gives empty text, 1 "Not Georeferenced" and
    // 2 "Unknown"; otherwise the name comes from the definition:
    //   projection: "Geographic Lat/Lon" for a geographic system, else the PROJCS (or LOCAL_CS)
    //               name, "[NONE]" when there is neither;
    //   datum:      the GEOGCS name (the DATUM name when the GEOGCS is "unnamed" or absent).
    // A name whose EPSG code pcs.csv (gcs.csv for datums) flags as deprecated or customized
    // gets "(DEPRECATED)" or "(CUSTOMIZED)" appended.
    YString GetProjectionName() override;
    YString GetDatumName() override;
    // Unit name, whatever the coordinate type: the EPSG name of a coded linear unit ("metre"),
    // "meter" for an uncoded one; the angular-unit table's name of a coded angular unit
    // ("Degree"), "Degree" for an uncoded one; empty for other definitions or unknown codes.
    YString GetUnitName() override;
    // EPSG code of GetUnitName(): the angular-unit table first, then unit_of_measure.csv by
    // name; -1 when neither lists it.
    int GetUnitCode() override;
    // 1 when GDAL finds the two definitions the same and the coordinate types and unit names
    // are equal; 0 otherwise (GDAL's own result when that is not positive). A null other is 0.
    int IsSame(const YSpatialReference* other) const;

    // GDAL's EPSG importer that keeps the authority's axis order, extended to the codes only
    // the resource tables hold (see EpsgBeyondProj.h). Applies the importer rule of the facade:
    // type 0 on failure, else 3 with a definition and 2 without.
    int importFromEPSGA(int code) override;

private:
    YString UnitNameOfDefinition() const;

    // Set after an importer that can leave the definition empty.
    int KeepTypeAfterImportMayEmpty(int code);
    // Set after an importer that only marks success.
    int KeepTypeOnSuccess(int code);
    // Set after a setter that always overwrites the type.
    int SetTypeFromResult(int code);

    void FinishConstruction();
    void UseTraditionalAxisOrder();

    int m_nCoordType = kCoordTypeNotSet;
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

}  // namespace CCPlugIns
