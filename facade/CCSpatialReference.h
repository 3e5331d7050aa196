#pragma once

#include "facade/CCFacade.h"
#include "runtime/YExport.h"
#include "runtime/YObject.h"
#include "runtime/YString.h"

namespace CC {

class YSRSNode;

// The SDK's spatial reference. It holds no definition itself: it stands for a spatial
// reference on the driver's side (m_hDriverObject) and forwards every operation through the
// driver handle (m_pDriver) to the driver's entry point of the same name. When the driver or
// the entry point is missing, an operation answers with its failure value: -1 for codes and
// integer queries, 0 for flags, -1.0 for doubles, null for pointers and kDriverNotLoaded for
// YString results.
//
// Const operations use the driver handle the object got at construction; the others fetch it
// again when it was missing. Importers keep the coordinate type: 3 when the import gave a
// definition, 2 when it gave an empty one, 0 when it failed.
//
// The driver's own class derives from this one, constructs it with kDriverClass, points
// m_hDriverObject at its own GDAL part, overrides the operations it implements itself and
// sets m_hDriverObject back to null in its destructor. Operations it does not override travel
// through the table back to itself.
class YRD_EXPORT YSpatialReference : public YObject {
public:
    // Creates an empty driver spatial reference (coordinate type 0) when the driver is loaded;
    // otherwise the facade stands for nothing and every operation gives its failure value.
    YSpatialReference();
    // Stands for a clone of other's driver object (definition and coordinate type); for nothing
    // when other stands for nothing or there is no driver.
    YSpatialReference(const YSpatialReference& other);
    // Destroys the driver object this facade owns.
    ~YSpatialReference() override;

    // Sets the coordinate type kept with the definition: 0 not set, 1 not georeferenced, 2 unknown
    // (empty definition), 3 georeferenced. Nothing happens without a driver.
    virtual void SetCoordType(int nCoordType);
    // The coordinate type (0 to 3, see SetCoordType). Without a driver: -1.
    virtual int GetCoordType();
    // The SDK's names of the system, each a new string: the projection name is "Geographic Lat/Lon"
    // for a geographic system, else the PROJCS (or LOCAL_CS) name with "(DEPRECATED)" or
    // "(CUSTOMIZED)" where the EPSG tables flag the code, "[NONE]" for neither; the datum name is
    // the GEOGCS name (the DATUM's when that is "unnamed"); the unit name is that of the linear
    // unit of a projected system ("meter" without a code) or the angular unit of a geographic one
    // ("Degree" without a code). Coordinate type 0 gives empty names, 1 "Not Georeferenced", 2
    // "Unknown". Without a driver: "Error: YRDcc Ext driver not loaded".
    virtual YString GetProjectionName();
    virtual YString GetDatumName();
    virtual YString GetUnitName();
    // The EPSG unit-of-measure code of GetUnitName() (9001 metre, 9122 degree, ...); -1 when the
    // name is not in the tables, and -1 without a driver.
    virtual int GetUnitCode();
    // Replaces the driver object with a clone of other's. A driver-class object keeps
    // standing for itself and takes a copy of other's definition and coordinate type.
    virtual YSpatialReference& operator=(const YSpatialReference& other);
    // GDAL's reference count: Reference and Dereference return the new count, GetReferenceCount the
    // current one. Without a driver: -1.
    virtual int Reference();
    virtual int Dereference();
    virtual int GetReferenceCount() const;
    // Drops one reference; balances an earlier Reference() only (the facade keeps its handle and
    // destroys the object itself). Nothing happens without a driver.
    virtual void Release();
    // A new facade standing for a copy of the definition, owned by the caller (delete it); null
    // without a driver.
    virtual YSpatialReference* Clone() const;
    // A new facade standing for the geographic part of the definition, owned by the caller (delete
    // it); null without a driver or definition.
    virtual YSpatialReference* CloneGeogCS() const;
    // Prints the definition as pretty WKT to standard output. Nothing happens without a driver.
    virtual void dumpReadable();

    // The definition in PCI form: the projection and units texts and 17 parameters (angles in
    // degrees) in a new array that the caller frees with free(). The YString form fills the strings
    // and frees GDAL's texts; the char** form hands the texts over, to be freed with free(). GDAL's
    // code (0 success); -1 without a driver.
    virtual int exportToPCI(YString& projection, YString& units, double** ppadfPrjParams);
    virtual int exportToPCI(char** ppszProj, char** ppszUnits, double** ppadfPrjParams) const;
    // The definition as USGS GCTP codes: projection system, zone, 15 parameters (angles in packed
    // DMS) in a new array freed with free(), datum. GDAL's code; -1 without a driver.
    virtual int exportToUSGS(long* piProjSys, long* piZone, double** ppadfPrjParams,
                             long* piDatum) const;
    // The definition as GML (XML) text; the dialect is passed to GDAL. The YString forms fill
    // `out`; the char** form hands GDAL's buffer over, to be freed with free(). GDAL's code; -1
    // without a driver.
    virtual int exportToXML(YString& out);
    virtual int exportToXML(YString& out, YString dialect);
    virtual int exportToXML(char** ppszRawXML, const char* pszDialect = nullptr) const;
    // The definition as Panorama codes (projection, datum, ellipsoid, zone) and 7 parameters
    // (angles in radians, lengths in metres) into the caller's array. GDAL's code; -1 without a
    // driver.
    virtual int exportToPanorama(long* piProjSys, long* piDatum, long* piEllips, long* piZone,
                                 double* padfPrjParams) const;
    // The ER Mapper projection, datum and unit names into the caller's buffers of at least 32
    // characters each. GDAL's code; -1 without a driver.
    virtual int exportToERM(char* pszProj, char* pszDatum, char* pszUnits) const;
    // The MapInfo CoordSys text in a buffer the caller frees with free(). GDAL's code; -1 without a
    // driver.
    virtual int exportToMICoordSys(char** ppszResult) const;
    // The definition as WKT 1 (pretty: indented, with bSimplify also without AXIS, AUTHORITY and
    // TOWGS84 nodes) or as PROJ.4 text into `out`. GDAL's code: 0 success, 6 for an empty
    // definition (out stays empty); -1 without a driver.
    virtual int exportToWkt(YString& out);
    virtual int exportToPrettyWkt(YString& out, int bSimplify = 0);
    virtual int exportToProj4(YString& out);
    // The KVT code set of the definition: EPSG codes of the geographic system, ellipsoid and unit
    // (angular for GcsKVT, linear for PcsKVT), and for a projected system the EPSG method code and
    // its 7 parameters (angles in degrees, lengths in the linear unit), the pieces importFromKVT
    // takes back. GDAL's code (0 success); -1 without a driver.
    virtual int exportToGcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode);
    virtual int exportToPcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode,
                               int* pnMethod, double* padfParams);

    // Replaces the definition with the one read from WKT; the char** form advances the caller's
    // pointer past the text read. The driver keeps the coordinate type; the YString form also sets
    // it itself (2 when no tree resulted, 3 on success). GDAL's code (0 success); -1 without a
    // driver.
    virtual int importFromWkt(char** ppszInput);
    virtual int importFromWkt(YString text);
    // The importers: each replaces the definition with the one read from its form (PROJ.4 text,
    // EPSG code, EPSG code with the authority's axis order, ESRI WKT, PCI, USGS GCTP, Panorama,
    // OziExplorer lines, WMS AUTO, GML, a dictionary file and code, URN, CRS URL, ER Mapper names,
    // a URL, MapInfo CoordSys, the KVT code sets) and sets the coordinate type: 3 on success with a
    // definition, 2 when the definition is empty, 0 on failure. Angles are in degrees unless the
    // form says otherwise (USGS: packed DMS when the flag is set; Panorama: radians). GDAL's code:
    // 0 success, 6 failure, 7 unsupported system; -1 without a driver (and the coordinate type 0).
    virtual int importFromProj4(const char* pszProj4);
    virtual int importFromEPSG(int nCode);
    virtual int importFromEPSGA(int nCode);
    virtual int importFromESRI(char** ppszInput);
    virtual int importFromESRI(YString text);
    virtual int importFromPCI(const char* pszProj, const char* pszUnits = nullptr,
                              double* padfPrjParams = nullptr);
    virtual int importFromUSGS(long iProjSys, long iZone, double* padfPrjParams, long iDatum,
                               int bAnglesInPackedDMSFormat = 1);
    virtual int importFromPanorama(long iProjSys, long iDatum, long iEllips, double* padfPrjParams);
    virtual int importFromOzi(const char* const* papszLines);
    virtual int importFromOzi(const char* pszDatum, const char* pszProj, const char* pszProjParms);
    virtual int importFromWMSAUTO(const char* pszAutoDef);
    virtual int importFromXML(const char* pszXML);
    virtual int importFromDict(const char* pszDictFile, const char* pszCode);
    virtual int importFromURN(const char* pszURN);
    virtual int importFromCRSURL(const char* pszURL);
    virtual int importFromERM(const char* pszProj, const char* pszDatum, const char* pszUnits);
    virtual int importFromUrl(const char* pszURL);
    virtual int importFromMICoordSys(const char* pszCoordSys);
    virtual int importFromKVT(int nCode, int nUnitCode, int nGeogCode, int nMethod, double dfParam1,
                              double dfParam2, double dfParam3, double dfParam4, double dfParam5,
                              double dfParam6, double dfParam7);
    virtual int importFromOldKVT(int nProjection, int nDatum, int nZone, int nHemisphere,
                                 int nUnitCode);

    // Rewrites the definition in ESRI's naming (morphToESRI) or back from it. GDAL's code; -1
    // without a driver.
    virtual int morphToESRI();
    virtual int morphFromESRI();
    // The EPSG code of the whole system into pnCode. 0 when a code was found, else GDAL's failure
    // code; -1 without a driver.
    virtual int GetRefSysCode(int* pnCode);
    // GDAL's checks on the definition: 0 when it is valid, 5 corrupt, 7 unsupported; -1 without a
    // driver.
    virtual int Validate();
    // Removes AUTHORITY, TOWGS84, AXIS and EXTENSION nodes below poNode (the root when null; a
    // LOCAL_CS root empties the definition); StripVertical drops the vertical part of a compound
    // system. 0 on success; -1 without a driver.
    virtual int StripCTParms(YSRSNode* poNode = nullptr);
    virtual int StripVertical();
    // FixupOrdering puts the children of PROJCS, GEOGCS, DATUM and GEOCCS nodes into WKT order;
    // Fixup also adds the default units (metre, degree) where they are missing. 0 on success; -1
    // without a driver.
    virtual int FixupOrdering();
    virtual int Fixup();
    // Whether EPSG gives this geographic system latitude first (or this projected system northing
    // first): 1 yes, 0 no, and 0 without a driver.
    virtual int EPSGTreatsAsLatLong();
    virtual int EPSGTreatsAsNorthingEasting();
    // The name of axis iAxis (0 or 1) of the node pszTargetKey, with its orientation into
    // peOrientation when given; borrowed from the definition; null when there is none and without a
    // driver.
    virtual const char* GetAxis(const char* pszTargetKey, int iAxis,
                                int* peOrientation = nullptr) const;
    // Sets the two AXIS nodes of the node pszTargetKey. GDAL's code; -1 without a driver.
    virtual int SetAxes(const char* pszTargetKey, const char* pszXAxisName, int eXAxisOrientation,
                        const char* pszYAxisName, int eYAxisOrientation);

    // The root node of the definition, a driver node handle owned by the definition; null for an
    // empty definition and without a driver.
    virtual const OGR_SRSNode* GetRoot() const;
    virtual OGR_SRSNode* GetRoot();
    // Makes the node's driver node the root; the definition adopts it and the node facade then
    // stands for nothing. Nothing happens for a null node or without a driver.
    virtual void SetRoot(YSRSNode* poNode);
    // The node at pszPath ("PROJCS|GEOGCS|DATUM", or a node name found anywhere), owned by the
    // definition; null when there is none and without a driver.
    virtual const OGR_SRSNode* GetAttrNode(const char* pszPath) const;
    virtual OGR_SRSNode* GetAttrNode(const char* pszPath);
    // The value of child iChild of the node at `path` as a new string; empty when there is none;
    // "Error: YRDcc Ext driver not loaded" without a driver.
    virtual YString GetAttrValue(YString path, int iChild = 0);
    // The same value borrowed from the definition, valid until it changes; null when there is none
    // and without a driver.
    virtual const char* GetAttrValue(const char* pszPath, int iChild = 0) const;
    // Picks the borrowed form for text arguments on non-const objects.
    const char* GetAttrValue(const char* pszPath, int iChild = 0) {
        return static_cast<const YSpatialReference*>(this)->GetAttrValue(pszPath, iChild);
    }
    // Sets the value of the node at pszPath (a number or a text), creating the path where needed.
    // GDAL's code; -1 without a driver.
    virtual int SetNode(const char* pszPath, double dfValue);
    virtual int SetNode(const char* pszPath, const char* pszValue);

    // Sets the linear unit (its name and length in metres) of the system, or of the node
    // pszTargetKey; the first form also converts the false easting and northing to it. GDAL's code;
    // -1 without a driver.
    virtual int SetLinearUnitsAndUpdateParameters(const char* pszName, double dfInMeters);
    virtual int SetLinearUnits(const char* pszName, double dfInMeters);
    virtual int SetTargetLinearUnits(const char* pszTargetKey, const char* pszName,
                                     double dfInMeters);
    // The length of the linear unit in metres (1.0 when none is given), with its name borrowed into
    // ppszName when given; -1.0 without a driver.
    virtual double GetLinearUnits(char** ppszName = nullptr) const;
    virtual double GetTargetLinearUnits(const char* pszTargetKey, char** ppszName = nullptr) const;
    // Sets the angular unit: its name and size in radians. GDAL's code; -1 without a driver.
    virtual int SetAngularUnits(const char* pszName, double dfInRadians);
    // The size of the angular unit in radians (that of a degree when none is given), and the prime
    // meridian's longitude in degrees, each with its name borrowed into ppszName when given; -1.0
    // without a driver.
    virtual double GetAngularUnits(char** ppszName = nullptr) const;
    virtual double GetPrimeMeridian(char** ppszName = nullptr) const;

    // What kind of system the definition is: 1 yes, 0 no, and 0 without a driver.
    virtual int IsGeographic() const;
    virtual int IsProjected() const;
    virtual int IsGeocentric() const;
    virtual int IsLocal() const;
    virtual int IsVertical() const;
    virtual int IsCompound() const;
    // Whether the geographic (or vertical) parts of the two definitions are the same: 1 yes, 0 no;
    // 0 for a missing other and without a driver.
    virtual int IsSameGeogCS(const YSpatialReference* poOther) const;
    virtual int IsSameVertCS(const YSpatialReference* poOther) const;
    // Whether the two are the same system (same definition, coordinate type and unit name): 1 yes,
    // 0 no; 0 for a missing other and without a driver.
    virtual int IsSame(const YSpatialReference* poOther) const;

    // Empties the definition. Nothing happens without a driver.
    virtual void Clear();
    // Builders: each sets one part of the definition (a local system's name, a projected system's
    // name, its projection method, a geocentric system, a geographic system from datum and
    // ellipsoid: semi-major axis in metres, inverse flattening, prime meridian offset in degrees,
    // angular unit in radians). GDAL's code (0 success); -1 without a driver.
    virtual int SetLocalCS(const char* pszName);
    virtual int SetProjCS(const char* pszName);
    virtual int SetProjection(const char* pszProjection);
    virtual int SetGeocCS(const char* pszGeocName);
    virtual int SetGeogCS(const char* pszGeogName, const char* pszDatumName,
                          const char* pszEllipsoidName, double dfSemiMajor, double dfInvFlattening,
                          const char* pszPMName = nullptr, double dfPMOffset = 0.0,
                          const char* pszUnits = nullptr, double dfConvertToRadians = 0.0);
    // Sets a geographic system by name ("WGS84", "WGS72", "NAD27", "NAD83", "EPSG:n") and the
    // coordinate type: 3 on success, 0 otherwise (also without a driver). GDAL's code; -1 without a
    // driver.
    virtual int SetWellKnownGeogCS(const char* pszName);
    // Copies the geographic part of poSource into this definition. GDAL's code; 6 for a missing
    // source; -1 without a driver.
    virtual int CopyGeogCSFrom(const YSpatialReference* poSource);
    // Sets the vertical system (name, datum, datum class). GDAL's code; -1 without a driver.
    virtual int SetVertCS(const char* pszVertCSName, const char* pszVertDatumName,
                          int nVertDatumClass = 2005);
    // Makes the definition a compound system of the horizontal and vertical ones. GDAL's code; 6
    // when either part is missing; -1 without a driver.
    virtual int SetCompoundCS(const char* pszName, const YSpatialReference* poHorizSRS,
                              const YSpatialReference* poVertSRS);
    // Replaces the definition with any form GDAL recognises ("EPSG:n", WKT, PROJ.4, a URN, a file
    // name...). GDAL's code; -1 without a driver.
    virtual int SetFromUserInput(const char* pszDefinition);
    // Sets the datum shift to WGS 84: translations in metres, rotations in arc-seconds, scale in
    // parts per million. GDAL's code; -1 without a driver.
    virtual int SetTOWGS84(double dfDX, double dfDY, double dfDZ, double dfEX = 0.0,
                           double dfEY = 0.0, double dfEZ = 0.0, double dfPPM = 0.0);
    // The datum shift to WGS 84 (units as SetTOWGS84) into padfCoef. 0 when there is one, 6 when
    // not; -1 without a driver.
    virtual int GetTOWGS84(double* padfCoef, int nCoeff = 7) const;
    // The ellipsoid: semi-major and semi-minor axes in metres, inverse flattening (0 for a sphere);
    // pnErr gets GDAL's code when given. -1.0 without a driver.
    virtual double GetSemiMajor(int* pnErr = nullptr) const;
    virtual double GetSemiMinor(int* pnErr = nullptr) const;
    virtual double GetInvFlattening(int* pnErr = nullptr) const;

    // Sets the authority name and code of the node pszTargetKey. GDAL's code; -1 without a driver.
    virtual int SetAuthority(const char* pszTargetKey, const char* pszAuthority, int nCode);
    // Adds EPSG authority codes where GDAL recognises the system (UTM zones, well-known geographic
    // systems). 0 when a code was set, 7 when not; -1 without a driver.
    virtual int AutoIdentifyEPSG();
    // The EPSG code of the geographic system; -1 when it has none, and -1 without a driver.
    virtual int GetEPSGGeogCS();
    // The authority code and name of the node pszTargetKey (null: the root) and the value of its
    // EXTENSION pszName (pszDefault when absent), borrowed from the definition; null when absent
    // and without a driver.
    virtual const char* GetAuthorityCode(const char* pszTargetKey) const;
    virtual const char* GetAuthorityName(const char* pszTargetKey) const;
    virtual const char* GetExtension(const char* pszTargetKey, const char* pszName,
                                     const char* pszDefault = nullptr) const;
    // Sets the EXTENSION pszName of the node pszTargetKey. GDAL's code; -1 without a driver.
    virtual int SetExtension(const char* pszTargetKey, const char* pszName, const char* pszValue);

    // The index of the PARAMETER child pszParameter of the PROJCS node (poPROJCS, or the
    // definition's); -1 when there is none, and -1 without a driver.
    virtual int FindProjParm(const char* pszParameter, const YSRSNode* poPROJCS = nullptr) const;
    // Sets a projection parameter: angles in the definition's angular unit, lengths in its linear
    // unit; the Norm form takes degrees and metres. GDAL's code; -1 without a driver.
    virtual int SetProjParm(const char* pszName, double dfValue);
    virtual int SetNormProjParm(const char* pszName, double dfValue);
    // A projection parameter in the definition's units (the Norm form: degrees and metres),
    // dfDefault when absent (pnErr then gets 6); -1.0 without a driver.
    virtual double GetProjParm(const char* pszName, double dfDefault = 0.0,
                               int* pnErr = nullptr) const;
    virtual double GetNormProjParm(const char* pszName, double dfDefault = 0.0,
                                   int* pnErr = nullptr) const;

    // Projection setters: each makes the definition a projected system of the method it names
    // (SetACEA Albers conic equal area, SetTM transverse Mercator, SetLCC Lambert conformal conic,
    // ...) with its parameters: latitudes and longitudes in degrees, false easting and northing in
    // the linear unit (metres unless set otherwise), scale factors plain. GDAL's code (0 success);
    // -1 without a driver.
    virtual int SetACEA(double dfStdP1, double dfStdP2, double dfCenterLat, double dfCenterLong,
                        double dfFalseEasting, double dfFalseNorthing);
    virtual int SetAE(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                      double dfFalseNorthing);
    virtual int SetBonne(double dfStdP1, double dfCentralMeridian, double dfFalseEasting,
                         double dfFalseNorthing);
    virtual int SetCEA(double dfStdP1, double dfCentralMeridian, double dfFalseEasting,
                       double dfFalseNorthing);
    virtual int SetCS(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                      double dfFalseNorthing);
    virtual int SetEC(double dfStdP1, double dfStdP2, double dfCenterLat, double dfCenterLong,
                      double dfFalseEasting, double dfFalseNorthing);
    virtual int SetEckert(int nVariation, double dfCentralMeridian, double dfFalseEasting,
                          double dfFalseNorthing);
    virtual int SetEckertIV(double dfCentralMeridian, double dfFalseEasting,
                            double dfFalseNorthing);
    virtual int SetEckertVI(double dfCentralMeridian, double dfFalseEasting,
                            double dfFalseNorthing);
    virtual int SetEquirectangular(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                                   double dfFalseNorthing);
    virtual int SetEquirectangular2(double dfCenterLat, double dfCenterLong,
                                    double dfPseudoStdParallel1, double dfFalseEasting,
                                    double dfFalseNorthing);
    virtual int SetGEOS(double dfCentralMeridian, double dfSatelliteHeight, double dfFalseEasting,
                        double dfFalseNorthing);
    virtual int SetGH(double dfCentralMeridian, double dfFalseEasting, double dfFalseNorthing);
    virtual int SetIGH();
    virtual int SetGS(double dfCentralMeridian, double dfFalseEasting, double dfFalseNorthing);
    virtual int SetGaussSchreiberTMercator(double dfCenterLat, double dfCenterLong, double dfScale,
                                           double dfFalseEasting, double dfFalseNorthing);
    virtual int SetGnomonic(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                            double dfFalseNorthing);
    virtual int SetHOM(double dfCenterLat, double dfCenterLong, double dfAzimuth,
                       double dfRectToSkew, double dfScale, double dfFalseEasting,
                       double dfFalseNorthing);
    virtual int SetHOM2PNO(double dfCenterLat, double dfLat1, double dfLong1, double dfLat2,
                           double dfLong2, double dfScale, double dfFalseEasting,
                           double dfFalseNorthing);
    virtual int SetOM(double dfCenterLat, double dfCenterLong, double dfAzimuth,
                      double dfRectToSkew, double dfScale, double dfFalseEasting,
                      double dfFalseNorthing);
    virtual int SetHOMAC(double dfCenterLat, double dfCenterLong, double dfAzimuth,
                         double dfRectToSkew, double dfScale, double dfFalseEasting,
                         double dfFalseNorthing);
    virtual int SetIWMPolyconic(double dfLat1, double dfLat2, double dfCenterLong,
                                double dfFalseEasting, double dfFalseNorthing);
    virtual int SetKrovak(double dfCenterLat, double dfCenterLong, double dfAzimuth,
                          double dfPseudoStdParallelLat, double dfScale, double dfFalseEasting,
                          double dfFalseNorthing);
    virtual int SetLAEA(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                        double dfFalseNorthing);
    virtual int SetLCC(double dfStdP1, double dfStdP2, double dfCenterLat, double dfCenterLong,
                       double dfFalseEasting, double dfFalseNorthing);
    virtual int SetLCC1SP(double dfCenterLat, double dfCenterLong, double dfScale,
                          double dfFalseEasting, double dfFalseNorthing);
    virtual int SetLCCB(double dfStdP1, double dfStdP2, double dfCenterLat, double dfCenterLong,
                        double dfFalseEasting, double dfFalseNorthing);
    virtual int SetMC(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                      double dfFalseNorthing);
    virtual int SetMercator(double dfCenterLat, double dfCenterLong, double dfScale,
                            double dfFalseEasting, double dfFalseNorthing);
    virtual int SetMercator2SP(double dfStdP1, double dfCenterLat, double dfCenterLong,
                               double dfFalseEasting, double dfFalseNorthing);
    virtual int SetMollweide(double dfCentralMeridian, double dfFalseEasting,
                             double dfFalseNorthing);
    virtual int SetNZMG(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                        double dfFalseNorthing);
    virtual int SetOS(double dfOriginLat, double dfCMeridian, double dfScale, double dfFalseEasting,
                      double dfFalseNorthing);
    virtual int SetOrthographic(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                                double dfFalseNorthing);
    virtual int SetPolyconic(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                             double dfFalseNorthing);
    virtual int SetPS(double dfCenterLat, double dfCenterLong, double dfScale,
                      double dfFalseEasting, double dfFalseNorthing);
    virtual int SetRobinson(double dfCenterLong, double dfFalseEasting, double dfFalseNorthing);
    virtual int SetSinusoidal(double dfCenterLong, double dfFalseEasting, double dfFalseNorthing);
    virtual int SetStereographic(double dfCenterLat, double dfCenterLong, double dfScale,
                                 double dfFalseEasting, double dfFalseNorthing);
    virtual int SetSOC(double dfLatitudeOfOrigin, double dfCentralMeridian, double dfFalseEasting,
                       double dfFalseNorthing);
    virtual int SetTM(double dfCenterLat, double dfCenterLong, double dfScale,
                      double dfFalseEasting, double dfFalseNorthing);
    virtual int SetTMVariant(const char* pszVariantName, double dfCenterLat, double dfCenterLong,
                             double dfScale, double dfFalseEasting, double dfFalseNorthing);
    virtual int SetTMG(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                       double dfFalseNorthing);
    virtual int SetTMSO(double dfCenterLat, double dfCenterLong, double dfScale,
                        double dfFalseEasting, double dfFalseNorthing);
    virtual int SetTPED(double dfLat1, double dfLong1, double dfLat2, double dfLong2,
                        double dfFalseEasting, double dfFalseNorthing);
    virtual int SetVDG(double dfCenterLong, double dfFalseEasting, double dfFalseNorthing);

    // Makes the definition UTM zone nZone (1 to 60), north when bNorth is non-zero. GDAL's code; -1
    // without a driver.
    virtual int SetUTM(int nZone, int bNorth = 1);
    // The UTM zone of the definition (pbNorth: 1 north, 0 south); 0 when it is no UTM zone; -1
    // without a driver.
    virtual int GetUTMZone(int* pbNorth = nullptr) const;
    // 1 when the definition is a UTM zone, else 0 (also without a driver).
    virtual int IsUTM() const;
    // Wagner projection I to VII (nVariation), parameters as for the other setters. GDAL's code; -1
    // without a driver.
    virtual int SetWagner(int nVariation, double dfCenterLat, double dfFalseEasting,
                          double dfFalseNorthing);
    // A US State Plane zone (NAD83 or NAD27), in the zone's unit unless overridden (name and length
    // in metres). GDAL's code; -1 without a driver.
    virtual int SetStatePlane(int nZone, int bNAD83 = 1, const char* pszOverrideUnitName = nullptr,
                              double dfOverrideUnit = 0.0);
    // Replaces the definition with an ESRI State Plane or Wisconsin system (angles in degrees).
    // GDAL's code; -1 without a driver.
    virtual int ImportFromESRIStatePlaneWKT(int nCode, const char* pszDatumName,
                                            const char* pszUnitsName, int nPCSCode,
                                            const char* pszCSName = nullptr);
    virtual int ImportFromESRIWisconsinWKT(const char* pszPrjName, double dfCentralMeridian,
                                           double dfLatOfOrigin, const char* pszUnitsName,
                                           const char* pszCSName = nullptr);

    // The driver object this facade stands for (a spatial reference handle for the table's entry
    // points), or null.
    OGRSpatialReference* GetDriverObject() const { return m_hDriverObject; }
    // The driver handle this facade uses, or null when the driver was not available.
    YRDccGlobal* GetDriver() const { return m_pDriver; }

protected:
    // For the driver's own class (see YDriverClassTag).
    explicit YSpatialReference(YDriverClassTag);

    YRDccGlobal* m_pDriver;
    OGRSpatialReference* m_hDriverObject;

private:
    // Stands for `hAdopted`, which it then owns.
    YSpatialReference(YRDccGlobal* pDriver, OGRSpatialReference* hAdopted);
    // A new facade owning `hDriverObject`, or null (the object is then destroyed).
    static YSpatialReference* Adopt(OGRSpatialReference* hDriverObject);
    // Replaces this object's definition and coordinate type with other's (for a driver-class
    // object, whose Clear() has just emptied it).
    void TakeDefinitionOf(const YSpatialReference& other);

    // The driver handle, fetched again when it was missing.
    YRDccGlobal* Driver();
    // True when m_hDriverObject is this very object's own GDAL part (a driver-class object).
    bool StandsForItself() const;
    // Coordinate type after an import: 0 on failure, else 3 with a definition and 2 without.
    int KeepTypeAfterImport(int nCode);
    // Destroys the owned driver object, if any.
    void DestroyDriverObject();
};

}  // namespace CC
