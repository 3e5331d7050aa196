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
    // Creates an empty driver spatial reference when the driver is loaded.
    YSpatialReference();
    // Stands for a clone of other's driver object.
    YSpatialReference(const YSpatialReference& other);
    // Destroys the driver object this facade owns.
    ~YSpatialReference() override;

    virtual void SetCoordType(int nCoordType);
    virtual int GetCoordType();
    virtual YString GetProjectionName();
    virtual YString GetDatumName();
    virtual YString GetUnitName();
    virtual int GetUnitCode();
    // Replaces the driver object with a clone of other's. A driver-class object keeps
    // standing for itself and takes a copy of other's definition and coordinate type.
    virtual YSpatialReference& operator=(const YSpatialReference& other);
    virtual int Reference();
    virtual int Dereference();
    virtual int GetReferenceCount() const;
    // Drops one reference; balances an earlier Reference() only (the facade keeps its handle).
    virtual void Release();
    // A new facade standing for a copy of the driver object; owned by the caller.
    virtual YSpatialReference* Clone() const;
    // A new facade standing for the geographic part of the definition; owned by the caller.
    virtual YSpatialReference* CloneGeogCS() const;
    virtual void dumpReadable();

    // The YString forms release GDAL's text buffers; the parameter array is the caller's.
    virtual int exportToPCI(YString& projection, YString& units, double** ppadfPrjParams);
    virtual int exportToPCI(char** ppszProj, char** ppszUnits, double** ppadfPrjParams) const;
    virtual int exportToUSGS(long* piProjSys, long* piZone, double** ppadfPrjParams,
                             long* piDatum) const;
    virtual int exportToXML(YString& out);
    virtual int exportToXML(YString& out, YString dialect);
    virtual int exportToXML(char** ppszRawXML, const char* pszDialect = nullptr) const;
    virtual int exportToPanorama(long* piProjSys, long* piDatum, long* piEllips, long* piZone,
                                 double* padfPrjParams) const;
    virtual int exportToERM(char* pszProj, char* pszDatum, char* pszUnits) const;
    virtual int exportToMICoordSys(char** ppszResult) const;
    virtual int exportToWkt(YString& out);
    virtual int exportToPrettyWkt(YString& out, int bSimplify = 0);
    virtual int exportToProj4(YString& out);
    virtual int exportToGcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode);
    virtual int exportToPcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode,
                               int* pnMethod, double* padfParams);

    // The driver keeps the coordinate type of this form itself.
    virtual int importFromWkt(char** ppszInput);
    virtual int importFromWkt(YString text);
    virtual int importFromProj4(const char* pszProj4);
    virtual int importFromEPSG(int nCode);
    virtual int importFromEPSGA(int nCode);
    virtual int importFromESRI(char** ppszInput);
    virtual int importFromESRI(YString text);
    virtual int importFromPCI(const char* pszProj, const char* pszUnits = nullptr,
                              double* padfPrjParams = nullptr);
    virtual int importFromUSGS(long iProjSys, long iZone, double* padfPrjParams, long iDatum,
                               int bAnglesInPackedDMSFormat = 1);
    virtual int importFromPanorama(long iProjSys, long iDatum, long iEllips,
                                   double* padfPrjParams);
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
    virtual int importFromKVT(int nCode, int nUnitCode, int nGeogCode, int nMethod,
                              double dfParam1, double dfParam2, double dfParam3, double dfParam4,
                              double dfParam5, double dfParam6, double dfParam7);
    virtual int importFromOldKVT(int nProjection, int nDatum, int nZone, int nHemisphere,
                                 int nUnitCode);

    virtual int morphToESRI();
    virtual int morphFromESRI();
    virtual int GetRefSysCode(int* pnCode);
    virtual int Validate();
    virtual int StripCTParms(YSRSNode* poNode = nullptr);
    virtual int StripVertical();
    virtual int FixupOrdering();
    virtual int Fixup();
    virtual int EPSGTreatsAsLatLong();
    virtual int EPSGTreatsAsNorthingEasting();
    virtual const char* GetAxis(const char* pszTargetKey, int iAxis,
                                int* peOrientation = nullptr) const;
    virtual int SetAxes(const char* pszTargetKey, const char* pszXAxisName,
                        int eXAxisOrientation, const char* pszYAxisName, int eYAxisOrientation);

    // Nodes are the driver's node handles, owned by the definition.
    virtual const OGR_SRSNode* GetRoot() const;
    virtual OGR_SRSNode* GetRoot();
    // The definition adopts the node's driver node; the node facade then stands for nothing.
    virtual void SetRoot(YSRSNode* poNode);
    virtual const OGR_SRSNode* GetAttrNode(const char* pszPath) const;
    virtual OGR_SRSNode* GetAttrNode(const char* pszPath);
    // A new string with the value, empty when there is none.
    virtual YString GetAttrValue(YString path, int iChild = 0);
    // Borrowed from the definition; valid until it changes.
    virtual const char* GetAttrValue(const char* pszPath, int iChild = 0) const;
    // Picks the borrowed form for text arguments on non-const objects.
    const char* GetAttrValue(const char* pszPath, int iChild = 0) {
        return static_cast<const YSpatialReference*>(this)->GetAttrValue(pszPath, iChild);
    }
    virtual int SetNode(const char* pszPath, double dfValue);
    virtual int SetNode(const char* pszPath, const char* pszValue);

    virtual int SetLinearUnitsAndUpdateParameters(const char* pszName, double dfInMeters);
    virtual int SetLinearUnits(const char* pszName, double dfInMeters);
    virtual int SetTargetLinearUnits(const char* pszTargetKey, const char* pszName,
                                     double dfInMeters);
    virtual double GetLinearUnits(char** ppszName = nullptr) const;
    virtual double GetTargetLinearUnits(const char* pszTargetKey,
                                        char** ppszName = nullptr) const;
    virtual int SetAngularUnits(const char* pszName, double dfInRadians);
    virtual double GetAngularUnits(char** ppszName = nullptr) const;
    virtual double GetPrimeMeridian(char** ppszName = nullptr) const;

    virtual int IsGeographic() const;
    virtual int IsProjected() const;
    virtual int IsGeocentric() const;
    virtual int IsLocal() const;
    virtual int IsVertical() const;
    virtual int IsCompound() const;
    // 0 for a missing other.
    virtual int IsSameGeogCS(const YSpatialReference* poOther) const;
    virtual int IsSameVertCS(const YSpatialReference* poOther) const;
    // 1 when the two are the same system, else 0.
    virtual int IsSame(const YSpatialReference* poOther) const;

    virtual void Clear();
    virtual int SetLocalCS(const char* pszName);
    virtual int SetProjCS(const char* pszName);
    virtual int SetProjection(const char* pszProjection);
    virtual int SetGeocCS(const char* pszGeocName);
    virtual int SetGeogCS(const char* pszGeogName, const char* pszDatumName,
                          const char* pszEllipsoidName, double dfSemiMajor,
                          double dfInvFlattening, const char* pszPMName = nullptr,
                          double dfPMOffset = 0.0, const char* pszUnits = nullptr,
                          double dfConvertToRadians = 0.0);
    // Sets the coordinate type: 3 on success, 0 otherwise.
    virtual int SetWellKnownGeogCS(const char* pszName);
    // GDAL's failure code for a missing source.
    virtual int CopyGeogCSFrom(const YSpatialReference* poSource);
    virtual int SetVertCS(const char* pszVertCSName, const char* pszVertDatumName,
                          int nVertDatumClass = 2005);
    // GDAL's failure code when either part is missing.
    virtual int SetCompoundCS(const char* pszName, const YSpatialReference* poHorizSRS,
                              const YSpatialReference* poVertSRS);
    virtual int SetFromUserInput(const char* pszDefinition);
    virtual int SetTOWGS84(double dfDX, double dfDY, double dfDZ, double dfEX = 0.0,
                           double dfEY = 0.0, double dfEZ = 0.0, double dfPPM = 0.0);
    virtual int GetTOWGS84(double* padfCoef, int nCoeff = 7) const;
    virtual double GetSemiMajor(int* pnErr = nullptr) const;
    virtual double GetSemiMinor(int* pnErr = nullptr) const;
    virtual double GetInvFlattening(int* pnErr = nullptr) const;

    virtual int SetAuthority(const char* pszTargetKey, const char* pszAuthority, int nCode);
    virtual int AutoIdentifyEPSG();
    virtual int GetEPSGGeogCS();
    virtual const char* GetAuthorityCode(const char* pszTargetKey) const;
    virtual const char* GetAuthorityName(const char* pszTargetKey) const;
    virtual const char* GetExtension(const char* pszTargetKey, const char* pszName,
                                     const char* pszDefault = nullptr) const;
    virtual int SetExtension(const char* pszTargetKey, const char* pszName,
                             const char* pszValue);

    virtual int FindProjParm(const char* pszParameter, const YSRSNode* poPROJCS = nullptr) const;
    virtual int SetProjParm(const char* pszName, double dfValue);
    virtual int SetNormProjParm(const char* pszName, double dfValue);
    virtual double GetProjParm(const char* pszName, double dfDefault = 0.0,
                               int* pnErr = nullptr) const;
    virtual double GetNormProjParm(const char* pszName, double dfDefault = 0.0,
                                   int* pnErr = nullptr) const;

    // Projection setters.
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
    virtual int SetEquirectangular(double dfCenterLat, double dfCenterLong,
                                   double dfFalseEasting, double dfFalseNorthing);
    virtual int SetEquirectangular2(double dfCenterLat, double dfCenterLong,
                                    double dfPseudoStdParallel1, double dfFalseEasting,
                                    double dfFalseNorthing);
    virtual int SetGEOS(double dfCentralMeridian, double dfSatelliteHeight,
                        double dfFalseEasting, double dfFalseNorthing);
    virtual int SetGH(double dfCentralMeridian, double dfFalseEasting, double dfFalseNorthing);
    virtual int SetIGH();
    virtual int SetGS(double dfCentralMeridian, double dfFalseEasting, double dfFalseNorthing);
    virtual int SetGaussSchreiberTMercator(double dfCenterLat, double dfCenterLong,
                                           double dfScale, double dfFalseEasting,
                                           double dfFalseNorthing);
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
    virtual int SetOS(double dfOriginLat, double dfCMeridian, double dfScale,
                      double dfFalseEasting, double dfFalseNorthing);
    virtual int SetOrthographic(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                                double dfFalseNorthing);
    virtual int SetPolyconic(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                             double dfFalseNorthing);
    virtual int SetPS(double dfCenterLat, double dfCenterLong, double dfScale,
                      double dfFalseEasting, double dfFalseNorthing);
    virtual int SetRobinson(double dfCenterLong, double dfFalseEasting, double dfFalseNorthing);
    virtual int SetSinusoidal(double dfCenterLong, double dfFalseEasting,
                              double dfFalseNorthing);
    virtual int SetStereographic(double dfCenterLat, double dfCenterLong, double dfScale,
                                 double dfFalseEasting, double dfFalseNorthing);
    virtual int SetSOC(double dfLatitudeOfOrigin, double dfCentralMeridian,
                       double dfFalseEasting, double dfFalseNorthing);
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

    virtual int SetUTM(int nZone, int bNorth = 1);
    virtual int GetUTMZone(int* pbNorth = nullptr) const;
    // 1 when the definition is a UTM zone, else 0.
    virtual int IsUTM() const;
    virtual int SetWagner(int nVariation, double dfCenterLat, double dfFalseEasting,
                          double dfFalseNorthing);
    virtual int SetStatePlane(int nZone, int bNAD83 = 1, const char* pszOverrideUnitName = nullptr,
                              double dfOverrideUnit = 0.0);
    virtual int ImportFromESRIStatePlaneWKT(int nCode, const char* pszDatumName,
                                            const char* pszUnitsName, int nPCSCode,
                                            const char* pszCSName = nullptr);
    virtual int ImportFromESRIWisconsinWKT(const char* pszPrjName, double dfCentralMeridian,
                                           double dfLatOfOrigin, const char* pszUnitsName,
                                           const char* pszCSName = nullptr);

    // The driver object this facade stands for, or null.
    OGRSpatialReference* GetDriverObject() const { return m_hDriverObject; }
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
