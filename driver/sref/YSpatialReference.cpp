/*
 * Implements a spatial reference that is both a GDAL OGRSpatialReference and a facade object whose
 * driver handle points back at its own GDAL part. Calls turn YString arguments into C text, run
 * the GDAL base method or a driver helper, and pass text that GDAL allocated back through
 * TakeGdalText. Beside the definition the object keeps a coordinate type, which three small
 * helpers update from the result code of an import or setter. A process-wide count of live objects
 * goes up at construction and down at destruction; the object that brings it to zero also releases
 * GDAL's cached state, provided the thread's own state still exists.
 */
#include "driver/sref/YSpatialReference.h"

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_vsi.h>
#include <ogr_srs_api.h>

#include "driver/sref/EpsgBeyondProj.h"
#include "driver/sref/YDefinitionAccess.h"
#include "driver/sref/SrsNodeOps.h"
#include "driver/sref/YProjSafeReference.h"
#include "driver/sref/YSRSNode.h"

namespace CCPlugIns {

namespace {

// Moves a buffer that GDAL allocated into `out` and frees it; no buffer gives empty text.
void TakeGdalText(char* buffer, YString& out) {
    // The text has to be taken over before the free below, because the assignment reads from the
    // buffer.
    out = buffer != nullptr ? buffer : "";
    VSIFree(buffer);
}

// GDAL's optional unit-name out-argument in its current (const char**) form.
const char** NameSlot(char** name, const char*& slot) { return name != nullptr ? &slot : nullptr; }

// Tells whether the calling thread's thread-local objects have been destroyed, as they are when
// the thread ends and, for the main thread, before static objects at process exit. GDAL's
// per-thread state is gone by then, so its clean-up must not run.
thread_local bool t_bThreadStateGone = false;

// The flag the destructor sets is a plain bool with no destructor of its own, so code that runs
// later in the thread's shutdown can still read it.
struct ThreadEndSentinel {
    ~ThreadEndSentinel() { t_bThreadStateGone = true; }
};
thread_local ThreadEndSentinel t_threadEndSentinel;

void WatchThreadEnd() {
    // Using the sentinel constructs it, so its destructor runs when the thread's state goes.
    static_cast<void>(&t_threadEndSentinel);
}

}  // namespace

// Shared by all threads, hence atomic: objects may be created and destroyed on different threads
// at once.
std::atomic<int> YSpatialReference::m_nSRCount{0};

// The flag is ignored. The coordinate type is not derived from the text here, whereas
// importFromWkt does update it.
YSpatialReference::YSpatialReference(const char* wkt, bool /*flag*/)
    : OGRSpatialReference(wkt), CC::YSpatialReference(CC::kDriverClass) {
    FinishConstruction();
}

// The facade part is built afresh instead of being copied from the other object, so its handle
// cannot end up pointing at the other object's GDAL part.
YSpatialReference::YSpatialReference(const YSpatialReference& other, bool /*flag*/)
    : OGRSpatialReference(other),
      CC::YSpatialReference(CC::kDriverClass),
      m_nCoordType(other.m_nCoordType) {
    FinishConstruction();
}

// A plain GDAL definition carries no coordinate type, so there is none to take over here.
YSpatialReference::YSpatialReference(const OGRSpatialReference& definition)
    : OGRSpatialReference(definition), CC::YSpatialReference(CC::kDriverClass) {
    FinishConstruction();
}

// Runs as the body of the constructors, when both base parts exist: the handle needs the finished
// GDAL part, and the count must include only objects whose destructor will run.
void YSpatialReference::FinishConstruction() {
    // The facade part stands for this object's own GDAL part, which it does not own.
    m_hDriverObject = static_cast<OGRSpatialReference*>(this);
    // Comes after the GDAL part is built, because copying a GDAL reference also copies the axis
    // strategy of its source.
    UseTraditionalAxisOrder();
    WatchThreadEnd();
    ++m_nSRCount;
}

// The facade handle and the live count stay as they are: the object keeps its address, so the
// handle still points at the right GDAL part. The axis order is set again because GDAL's
// assignment brings the source's strategy along.
YSpatialReference& YSpatialReference::operator=(const YSpatialReference& other) {
    if (this != &other) {
        OGRSpatialReference::operator=(other);
        m_nCoordType = other.m_nCoordType;
        UseTraditionalAxisOrder();
    }
    return *this;
}

YSpatialReference::~YSpatialReference() {
    // The decrement comes first in the condition, so the count stays right even when the clean-up
    // is skipped. With two objects alive, the first destructor gets 1 and skips the block, and the
    // second gets 0 and runs it. Testing the decrement's own result, not a later read of the
    // counter, keeps two threads from both seeing the same step to zero.
    if (--m_nSRCount <= 0 && !t_bThreadStateGone) {
        // The definition goes first: its PROJ objects belong to the per-thread PROJ context
        // that the clean-up destroys, and freeing them afterwards corrupts the heap.
        OGRSpatialReference::Clear();
        OSRCleanup();
        CPLFinderClean();
        // GDAL's cached tables go too, but the rest of the thread's GDAL state (the caller's
        // error handlers and thread-local options) stays: only the driver's teardown and the
        // end of the thread release it.
        CSVDeaccess(nullptr);
    }
    // The facade part must not destroy this object through the driver table.
    m_hDriverObject = nullptr;
}

// GDAL otherwise follows the axis order of the authority: EPSG 4326 would take latitude first,
// while this strategy takes longitude first, then latitude.
void YSpatialReference::UseTraditionalAxisOrder() {
    SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

// For importers that can leave the object without a tree. The importer has already run as the
// caller's argument, so the root seen here is the one after the import. No root gives the unknown
// type whatever the code says; a root with success gives georeferenced; a root with a failure
// keeps the earlier type.
int YSpatialReference::KeepTypeAfterImportMayEmpty(int code) {
    if (OGRSpatialReference::GetRoot() == nullptr)
        m_nCoordType = kCoordTypeUnknown;
    else if (code == OGRERR_NONE)
        m_nCoordType = kCoordTypeGeoreferenced;
    return code;
}

// Looks at the result code alone, not at the tree: after a failed import the earlier type stays.
int YSpatialReference::KeepTypeOnSuccess(int code) {
    if (code == OGRERR_NONE)
        m_nCoordType = kCoordTypeGeoreferenced;
    return code;
}

// Unlike the two helpers above, a failure overwrites the type as well: a georeferenced object
// whose SetUTM call fails ends up as not set.
int YSpatialReference::SetTypeFromResult(int code) {
    m_nCoordType = code == OGRERR_NONE ? kCoordTypeGeoreferenced : kCoordTypeNotSet;
    return code;
}

// --- Coordinate type and tree ---------------------------------------------------------------

int YSpatialReference::GetCoordType() { return m_nCoordType; }

// The type is a label beside the definition. Setting it leaves the GDAL tree alone, and a later
// call that goes through one of the three type helpers can replace it.
void YSpatialReference::SetCoordType(int coordType) { m_nCoordType = coordType; }

OGR_SRSNode* YSpatialReference::GetRoot() { return OGRSpatialReference::GetRoot(); }

const OGR_SRSNode* YSpatialReference::GetRoot() const { return OGRSpatialReference::GetRoot(); }

// Steps of a path are separated by a vertical bar, as in GEOGCS|UNIT. The node returned still
// belongs to this object's tree, so the caller must not delete it.
OGR_SRSNode* YSpatialReference::GetAttrNode(YString path) {
    return OGRSpatialReference::GetAttrNode(path.c_str());
}

// Takes ownership of the node and deletes it, so it must come from new and must not be used after
// the call. Null removes the current tree. The coordinate type does not change.
void YSpatialReference::SetRoot(YSRSNode* node) {
    if (node == nullptr) {
        OGRSpatialReference::SetRoot(nullptr);
        return;
    }
    // GDAL deletes its root as a plain OGR_SRSNode, so it gets a plain copy to own; the copy
    // is built below the new root so that later edits of any of its nodes are noticed.
    auto* root = new OGR_SRSNode(node->GetValue());
    OGRSpatialReference::SetRoot(root);
    YSRSNode::CopyChildren(*root, *node);
    // Deleted last, since the value and the children were read from it up to this point.
    delete node;
}

int YSpatialReference::StripCTParms(OGR_SRSNode* node) { return SRSStripCTParms(this, node); }

// The null test is needed because GdalNode() may not be called on a null pointer; a null argument
// is passed on as null.
int YSpatialReference::StripCTParms(YSRSNode* node) {
    return SRSStripCTParms(this, node != nullptr ? node->GdalNode() : nullptr);
}

// --- Importers ------------------------------------------------------------------------------

int YSpatialReference::importFromWkt(YString wkt) {
    YDefinitionAccess::Apply();
    return KeepTypeAfterImportMayEmpty(OGRSpatialReference::importFromWkt(wkt.c_str()));
}

int YSpatialReference::importFromEPSG(int code) {
    return KeepTypeAfterImportMayEmpty(ImportEPSGCode(*this, code, EPSGImporter::kEPSG));
}

int YSpatialReference::importFromESRI(YString text) {
    YDefinitionAccess::Apply();
    // GDAL expects a null-terminated list of strings, so the whole text goes in as a single entry.
    // The list points into the by-value parameter, which outlives the call.
    char* lines[] = {text.GetBuffer(), nullptr};
    return KeepTypeOnSuccess(OGRSpatialReference::importFromESRI(lines));
}

int YSpatialReference::importFromProj4(YString proj4) {
    YDefinitionAccess::Apply();
    return KeepTypeOnSuccess(OGRSpatialReference::importFromProj4(proj4.c_str()));
}

// The units stay a raw pointer, so null remains distinct from empty text.
int YSpatialReference::importFromPCI(YString projection, const char* units, double* parameters) {
    return KeepTypeOnSuccess(
        OGRSpatialReference::importFromPCI(projection.c_str(), units, parameters));
}

// With packedDmsAngles set to 1, angles are read as DDDMMMSSS.SS: 45030000.0 stands for 45 degrees
// 30 minutes.
int YSpatialReference::importFromUSGS(long projSys, long zone, double* parameters, long datum,
                                      int packedDmsAngles) {
    return KeepTypeOnSuccess(
        OGRSpatialReference::importFromUSGS(projSys, zone, parameters, datum, packedDmsAngles));
}

int YSpatialReference::importFromPanorama(long projSys, long datum, long ellipsoid,
                                          double* parameters) {
    return KeepTypeOnSuccess(
        OGRSpatialReference::importFromPanorama(projSys, datum, ellipsoid, parameters));
}

int YSpatialReference::importFromWMSAUTO(YString request) {
    return KeepTypeOnSuccess(OGRSpatialReference::importFromWMSAUTO(request.c_str()));
}

int YSpatialReference::importFromXML(YString xml) {
    return KeepTypeOnSuccess(OGRSpatialReference::importFromXML(xml.c_str()));
}

int YSpatialReference::importFromDict(YString dictFile, YString code) {
    return KeepTypeOnSuccess(
        YDefinitionAccess::ImportFromDict(*this, dictFile.c_str(), code.c_str()));
}

// --- Setters that overwrite the coordinate type ----------------------------------------------

int YSpatialReference::SetUTM(int zone, int north) {
    return SetTypeFromResult(OGRSpatialReference::SetUTM(zone, north));
}

int YSpatialReference::SetWellKnownGeogCS(YString name) {
    return SetTypeFromResult(OGRSpatialReference::SetWellKnownGeogCS(name.c_str()));
}

// Success marks the object georeferenced although only the datum shift was set; a failure resets
// the type even if the definition is still there.
int YSpatialReference::SetTOWGS84(double dx, double dy, double dz, double ex, double ey, double ez,
                                  double ppm) {
    return SetTypeFromResult(OGRSpatialReference::SetTOWGS84(dx, dy, dz, ex, ey, ez, ppm));
}

// --- Exports --------------------------------------------------------------------------------

int YSpatialReference::exportToWkt(YString& out) {
    // Starts as null so that an export that allocates nothing still gives defined, empty output;
    // the caller's earlier text is replaced on failure too.
    char* buffer = nullptr;
    const int code = OGRSpatialReference::exportToWkt(&buffer);
    TakeGdalText(buffer, out);
    return code;
}

int YSpatialReference::exportToPrettyWkt(YString& out, int simplify) {
    char* buffer = nullptr;
    const int code = OGRSpatialReference::exportToPrettyWkt(&buffer, simplify);
    TakeGdalText(buffer, out);
    return code;
}

int YSpatialReference::exportToProj4(YString& out) {
    // Must stay alive until the export is done, since it may own the copy being exported. For a
    // GEOGCS node tagged EPSG 4978 the copy loses that code, while this object keeps it.
    const YProjSafeReference safe(this);
    // The source here is this object and so not null; a null result therefore means that the copy
    // was needed but could not be allocated.
    if (safe.Get() == nullptr) {
        out = "";
        return OGRERR_NOT_ENOUGH_MEMORY;
    }
    char* buffer = nullptr;
    const int code = safe.Get()->OGRSpatialReference::exportToProj4(&buffer);
    TakeGdalText(buffer, out);
    return code;
}

int YSpatialReference::exportToXML(YString& out) {
    char* buffer = nullptr;
    const int code = OGRSpatialReference::exportToXML(&buffer, nullptr);
    TakeGdalText(buffer, out);
    return code;
}

// The dialect always reaches GDAL as a string, so empty text is not the same as the null passed by
// the overload above.
int YSpatialReference::exportToXML(YString& out, YString dialect) {
    char* buffer = nullptr;
    const int code = OGRSpatialReference::exportToXML(&buffer, dialect.c_str());
    TakeGdalText(buffer, out);
    return code;
}

// The two texts are freed here, but the parameter array that GDAL allocates goes to the caller,
// who must release it with CPLFree.
int YSpatialReference::exportToPCI(YString& projection, YString& units, double** parameters) {
    char* projectionBuffer = nullptr;
    char* unitsBuffer = nullptr;
    const int code = OGRSpatialReference::exportToPCI(&projectionBuffer, &unitsBuffer, parameters);
    TakeGdalText(projectionBuffer, projection);
    TakeGdalText(unitsBuffer, units);
    return code;
}

// As in exportToPCI, GDAL allocates the parameter array and the caller frees it with CPLFree.
int YSpatialReference::exportToUSGS(long* projSys, long* zone, double** parameters,
                                    long* datum) const {
    return OGRSpatialReference::exportToUSGS(projSys, zone, parameters, datum);
}

// Here the caller supplies the parameter array and GDAL fills it in, so nothing is to be freed.
int YSpatialReference::exportToPanorama(long* projSys, long* datum, long* ellipsoid, long* zone,
                                        double* parameters) const {
    return OGRSpatialReference::exportToPanorama(projSys, datum, ellipsoid, zone, parameters);
}

// --- Editing --------------------------------------------------------------------------------

int YSpatialReference::SetFromUserInput(YString definition) {
    // Returns the result code without passing it through a type helper, so the coordinate type
    // stays as it was; importFromUrl does the same.
    return YDefinitionAccess::SetFromUserInput(*this, definition.c_str());
}

int YSpatialReference::importFromUrl(YString url) {
    return YDefinitionAccess::ImportFromUrl(*this, url.c_str());
}

// Empties the GDAL definition only; the coordinate type keeps its value.
void YSpatialReference::Clear() { OGRSpatialReference::Clear(); }

int YSpatialReference::SetLocalCS(YString name) {
    return OGRSpatialReference::SetLocalCS(name.c_str());
}

int YSpatialReference::SetProjCS(YString name) {
    return OGRSpatialReference::SetProjCS(name.c_str());
}

int YSpatialReference::SetProjection(YString name) {
    return OGRSpatialReference::SetProjection(name.c_str());
}

// The names stay raw pointers, so a caller can leave one out by passing null.
int YSpatialReference::SetGeogCS(const char* geogName, const char* datumName,
                                 const char* ellipsoidName, double semiMajor, double invFlattening,
                                 const char* pmName, double pmOffset, const char* angularUnits,
                                 double toRadians) {
    return OGRSpatialReference::SetGeogCS(geogName, datumName, ellipsoidName, semiMajor,
                                          invFlattening, pmName, pmOffset, angularUnits, toRadians);
}

int YSpatialReference::CopyGeogCSFrom(const YSpatialReference* source) {
    if (source == nullptr)
        return OGRERR_FAILURE;
    return OGRSpatialReference::CopyGeogCSFrom(source);
}

int YSpatialReference::SetNode(YString path, YString value) {
    return OGRSpatialReference::SetNode(path.c_str(), value.c_str());
}

int YSpatialReference::SetNode(YString path, double value) {
    return OGRSpatialReference::SetNode(path.c_str(), value);
}

// Changes the unit but not the numbers of the linear parameters: a false easting of 500000 metres
// becomes 500000 feet when the unit is set to feet.
int YSpatialReference::SetLinearUnits(YString name, double inMeters) {
    return OGRSpatialReference::SetLinearUnits(name.c_str(), inMeters);
}

int YSpatialReference::SetLinearUnitsAndUpdateParameters(YString name, double inMeters) {
    return OGRSpatialReference::SetLinearUnitsAndUpdateParameters(name.c_str(), inMeters);
}

int YSpatialReference::SetAngularUnits(YString name, double inRadians) {
    return OGRSpatialReference::SetAngularUnits(name.c_str(), inRadians);
}

int YSpatialReference::SetAuthority(YString targetKey, YString authority, int code) {
    return OGRSpatialReference::SetAuthority(targetKey.c_str(), authority.c_str(), code);
}

// The value is taken in the definition's own units, without conversion.
int YSpatialReference::SetProjParm(YString name, double value) {
    return OGRSpatialReference::SetProjParm(name.c_str(), value);
}

// The value is taken in metres or degrees and converted to the definition's units: with a linear
// unit of 0.3048 metres, 3048 is stored as 10000.
int YSpatialReference::SetNormProjParm(YString name, double value) {
    return OGRSpatialReference::SetNormProjParm(name.c_str(), value);
}

// --- Queries --------------------------------------------------------------------------------

double YSpatialReference::GetProjParm(YString name, double defaultValue, int* error) const {
    return OGRSpatialReference::GetProjParm(name.c_str(), defaultValue, error);
}

// The reverse of SetNormProjParm: 10000 stored in units of 0.3048 metres is returned as 3048.
double YSpatialReference::GetNormProjParm(YString name, double defaultValue, int* error) const {
    return OGRSpatialReference::GetNormProjParm(name.c_str(), defaultValue, error);
}

int YSpatialReference::IsAngularParameter(YString name) {
    return OGRSpatialReference::IsAngularParameter(name.c_str());
}

int YSpatialReference::IsLongitudeParameter(YString name) {
    return OGRSpatialReference::IsLongitudeParameter(name.c_str());
}

int YSpatialReference::IsLinearParameter(YString name) {
    return OGRSpatialReference::IsLinearParameter(name.c_str());
}

// The pointer refers to text held by the definition, not to the by-value key, so it must be used
// before the definition changes. It is null when there is no such authority.
const char* YSpatialReference::GetAuthorityCode(YString targetKey) const {
    return OGRSpatialReference::GetAuthorityCode(targetKey.c_str());
}

const char* YSpatialReference::GetAuthorityName(YString targetKey) const {
    return OGRSpatialReference::GetAuthorityName(targetKey.c_str());
}

YString YSpatialReference::GetAttrValue(YString path, int child) {
    return YString(OGRSpatialReference::GetAttrValue(path.c_str(), child));
}

// GDAL writes a const char*, so the name goes through a local slot before the cast to the caller's
// type. The name still belongs to GDAL: the caller must neither change nor free it. With a null
// argument only the factor, in metres per unit, is returned.
double YSpatialReference::GetLinearUnits(char** name) const {
    const char* slot = nullptr;
    const double factor = OGRSpatialReference::GetLinearUnits(NameSlot(name, slot));
    if (name != nullptr)
        *name = const_cast<char*>(slot);
    return factor;
}

double YSpatialReference::GetAngularUnits(char** name) const {
    const char* slot = nullptr;
    const double factor = OGRSpatialReference::GetAngularUnits(NameSlot(name, slot));
    if (name != nullptr)
        *name = const_cast<char*>(slot);
    return factor;
}

// Same handling of the name as in GetLinearUnits; the offset is in degrees from Greenwich, about
// 2.3372 for Paris.
double YSpatialReference::GetPrimeMeridian(char** name) const {
    const char* slot = nullptr;
    const double offset = OGRSpatialReference::GetPrimeMeridian(NameSlot(name, slot));
    if (name != nullptr)
        *name = const_cast<char*>(slot);
    return offset;
}

int YSpatialReference::IsGeographic() const { return OGRSpatialReference::IsGeographic(); }

int YSpatialReference::IsProjected() const { return OGRSpatialReference::IsProjected(); }

int YSpatialReference::IsLocal() const { return OGRSpatialReference::IsLocal(); }

// A null argument counts as a different system and never reaches GDAL.
int YSpatialReference::IsSameGeogCS(const YSpatialReference* other) const {
    if (other == nullptr)
        return FALSE;
    return OGRSpatialReference::IsSameGeogCS(other);
}

// The array must have room for count values.
int YSpatialReference::GetTOWGS84(double* coefficients, int count) const {
    return OGRSpatialReference::GetTOWGS84(coefficients, count);
}

double YSpatialReference::GetSemiMajor(int* error) const {
    return OGRSpatialReference::GetSemiMajor(error);
}

// Derived from the other two ellipsoid values: 6378137 * (1 - 1/298.257223563) gives about
// 6356752.314.
double YSpatialReference::GetSemiMinor(int* error) const {
    return OGRSpatialReference::GetSemiMinor(error);
}

double YSpatialReference::GetInvFlattening(int* error) const {
    return OGRSpatialReference::GetInvFlattening(error);
}

int YSpatialReference::GetUTMZone(int* north) const {
    return OGRSpatialReference::GetUTMZone(north);
}

// GDAL reports zone 0 for anything that is not UTM and gives the hemisphere only through the
// out-argument, so zone 33 south also yields 33 and counts as UTM.
int YSpatialReference::IsUTM() const { return GetUTMZone(nullptr) != 0 ? 1 : 0; }

// --- Whole-definition operations ------------------------------------------------------------

int YSpatialReference::AutoIdentifyEPSG() { return OGRSpatialReference::AutoIdentifyEPSG(); }

int YSpatialReference::Validate() { return OGRSpatialReference::Validate(); }

int YSpatialReference::Fixup() { return SRSFixup(this); }

int YSpatialReference::FixupOrdering() { return SRSFixupOrdering(this); }

// Rewrites the definition in place, so a caller who still needs the earlier names should morph a
// copy.
int YSpatialReference::morphToESRI() { return OGRSpatialReference::morphToESRI(); }

int YSpatialReference::morphFromESRI() { return OGRSpatialReference::morphFromESRI(); }

}  // namespace CCPlugIns
