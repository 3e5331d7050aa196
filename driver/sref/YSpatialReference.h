#pragma once

#include <cstddef>

#include <ogr_spatialref.h>

#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CC {
class YSRSNode;
}

namespace CCPlugIns {

class YSRSNode;

// The driver's spatial reference: a GDAL OGRSpatialReference (first base, so the address of
// the object is the address of its GDAL part) with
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
// type take YString only, so a `const char*` argument converts and the type is kept.
class YRD_EXPORT YSpatialReference : public OGRSpatialReference {
public:
    // Coordinate type values.
    enum CoordType {
        kCoordTypeNotSet = 0,           // fresh object, or a failed SetUTM/SetWellKnownGeogCS/SetTOWGS84
        kCoordTypeNotGeoreferenced = 1, // KVT projection code -1
        kCoordTypeUnknown = 2,          // an import left the definition empty
        kCoordTypeGeoreferenced = 3,    // a usable definition
    };

    // Number of live instances (plain integer: instances are made and destroyed by one thread
    // at a time).
    static int m_nSRCount;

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
    // CPLFinderClean, CPLCleanupTLS) before the definition itself is freed.
    ~YSpatialReference() override;

    // Coordinate type, stored unchecked.
    virtual int GetCoordType() const;
    virtual void SetCoordType(int coordType);

    // Root of the definition's tree, or null when empty. The result is GDAL's OGR_SRSNode
    // handed out as an opaque handle of the facade's node type: never call through it as a
    // CC::YSRSNode; use GdalRoot() for GDAL's view.
    virtual CC::YSRSNode* GetRoot();
    virtual const CC::YSRSNode* GetRoot() const;
    OGR_SRSNode* GdalRoot() { return OGRSpatialReference::GetRoot(); }
    const OGR_SRSNode* GdalRoot() const { return OGRSpatialReference::GetRoot(); }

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
    virtual int importFromWkt(YString wkt);
    virtual int importFromEPSG(int code);
    virtual int importFromESRI(YString text);
    int importFromProj4(YString proj4);
    int importFromPCI(YString projection, const char* units = nullptr, double* parameters = nullptr);
    virtual int importFromUSGS(long projSys, long zone, double* parameters, long datum,
                               int packedDmsAngles = USGS_ANGLE_PACKEDDMS);
    virtual int importFromPanorama(long projSys, long datum, long ellipsoid, double* parameters);
    int importFromWMSAUTO(YString request);
    int importFromXML(YString xml);
    int importFromDict(YString dictFile, YString code);
    // The OziExplorer import from its datum, projection and parameter lines (success rule).
    int importFromOzi(const char* datum, const char* projection, const char* parameters);

    // Setters that always overwrite the coordinate type: 3 on success, 0 on failure.
    virtual int SetUTM(int zone, int north = TRUE);
    int SetWellKnownGeogCS(YString name);
    virtual int SetTOWGS84(double dx, double dy, double dz, double ex = 0.0, double ey = 0.0,
                           double ez = 0.0, double ppm = 0.0);

    // Exports into YString: GDAL's buffer is copied and freed whatever the code.
    virtual int exportToWkt(YString& out) const;
    virtual int exportToPrettyWkt(YString& out, int simplify = FALSE) const;
    virtual int exportToProj4(YString& out) const;
    virtual int exportToXML(YString& out) const;
    virtual int exportToXML(YString& out, YString dialect) const;
    // The parameter array is handed back as GDAL allocated it (free with CPLFree/VSIFree).
    virtual int exportToPCI(YString& projection, YString& units, double** parameters) const;
    virtual int exportToUSGS(long* projSys, long* zone, double** parameters, long* datum) const;
    virtual int exportToPanorama(long* projSys, long* datum, long* ellipsoid, long* zone,
                                 double* parameters) const;
    using OGRSpatialReference::exportToWkt;
    using OGRSpatialReference::exportToPrettyWkt;
    using OGRSpatialReference::exportToProj4;
    using OGRSpatialReference::exportToXML;
    using OGRSpatialReference::exportToPCI;

    // Editing operations: the coordinate type is left alone.
    int SetFromUserInput(YString definition);
    virtual void Clear();
    int SetLocalCS(YString name);
    int SetProjCS(YString name);
    int SetProjection(YString name);
    virtual int SetGeogCS(const char* geogName, const char* datumName, const char* ellipsoidName,
                          double semiMajor, double invFlattening, const char* pmName = nullptr,
                          double pmOffset = 0.0, const char* angularUnits = nullptr,
                          double toRadians = 0.0);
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
    virtual YString GetAttrValue(YString path, int child = 0) const;
    using OGRSpatialReference::GetAttrValue;
    // The optional name is borrowed from the definition.
    virtual double GetLinearUnits(char** name = nullptr) const;
    virtual double GetAngularUnits(char** name = nullptr) const;
    virtual double GetPrimeMeridian(char** name = nullptr) const;
    virtual int IsGeographic() const;
    virtual int IsProjected() const;
    virtual int IsLocal() const;
    int IsSameGeogCS(const YSpatialReference* other) const;
    virtual int GetTOWGS84(double* coefficients, int count = 7) const;
    virtual double GetSemiMajor(int* error = nullptr) const;
    virtual double GetSemiMinor(int* error = nullptr) const;
    virtual double GetInvFlattening(int* error = nullptr) const;
    // Zone, 0 when not UTM.
    virtual int GetUTMZone(int* north = nullptr) const;
    // 1 when GetUTMZone gives a zone, else 0.
    virtual int IsUTM() const;

    // Whole-definition operations.
    virtual int AutoIdentifyEPSG();
    virtual int Validate();
    virtual int Fixup();
    virtual int FixupOrdering();
    virtual int morphToESRI();
    virtual int morphFromESRI();

private:
    // Set after an importer that can leave the definition empty.
    int KeepTypeAfterImportMayEmpty(int code);
    // Set after an importer that only marks success.
    int KeepTypeOnSuccess(int code);
    // Set after a setter that always overwrites the type.
    int SetTypeFromResult(int code);

    void UseTraditionalAxisOrder();

    int m_nCoordType = kCoordTypeNotSet;
};

}  // namespace CCPlugIns
