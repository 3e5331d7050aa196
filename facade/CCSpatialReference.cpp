/*
 * Presents a GDAL spatial reference held by the driver as an object that can be copied, edited,
 * imported and exported. Each facade pairs a driver table with a driver object handle, and a
 * method forwards its arguments to the matching table entry along with the value to return when
 * the call cannot be made. Editing methods go through Driver(), which fetches a table that was
 * missing earlier, while const methods use the stored pointer as it is. Imports such as
 * importFromEPSG pass their code to KeepTypeAfterImport, which records a matching coordinate type
 * on the driver object.
 */
#include "facade/CCSpatialReference.h"

#include <cstdlib>
#include <new>

#include "facade/CCSRSNode.h"
#include "facade/YRDccCall.h"

namespace CC {

namespace {

using G = YRDccGlobal;
using detail::CallEntry;
using detail::CallOn;
using detail::CallOnIfPresent;
using detail::HasEntry;

// A YString result of the driver, or the not-loaded text.
template <auto Slot>
YString NameOrNotLoaded(const YRDccGlobal* driver, OGRSpatialReference* handle) {
    // A facade without a driver object and a driver without this entry give the same text, so a
    // caller has to compare the name with kDriverNotLoaded before treating it as a real one.
    if (handle == nullptr || !HasEntry<Slot>(driver)) {
        detail::NoteDriverMissing();
        return YString(kDriverNotLoaded);
    }
    // The scope object lives until the return, so it spans the driver call and the making of the
    // returned string.
    const detail::CallScope scope(driver);
    return (driver->*Slot)(handle);
}

// Moves a text buffer that the driver allocated into `out` and frees it. GDAL allocates such
// buffers on the C heap (VSIMalloc), so free() is the matching release.
void TakeDriverText(char* text, YString& out) {
    // The copy has to come before the release, as the text is gone afterwards. A null buffer, as
    // left by a failed export, empties the output instead of leaving old text in it, and free()
    // accepts null.
    out = text != nullptr ? text : "";
    std::free(text);
}

}  // namespace

// The first nullptr is the failure value and the second is the argument of the create entry, so
// the object starts without a definition text. The initialiser of m_hDriverObject reads m_pDriver,
// which therefore has to be declared first in the class.
YSpatialReference::YSpatialReference()
    : m_pDriver(GetYRDccGlobal()),
      m_hDriverObject(CallEntry<&G::eYSRef_Create>(m_pDriver, nullptr, nullptr)) {}

// Used for the driver's own class, which already contains the GDAL object; creating another one
// here would give the facade a second, unrelated definition.
YSpatialReference::YSpatialReference(YDriverClassTag)
    : m_pDriver(GetYRDccGlobal()), m_hDriverObject(nullptr) {}

// Takes the handle over without cloning it. The destructor will pass it to the destroy entry, so
// whoever supplied it must not free it as well.
YSpatialReference::YSpatialReference(YRDccGlobal* pDriver, OGRSpatialReference* hAdopted)
    : m_pDriver(pDriver), m_hDriverObject(hAdopted) {}

// The copy fetches the driver itself instead of taking the pointer from the source, then asks for
// a deep clone, so later edits to one object do not show in the other. When the clone fails the
// handle is null and the copy stands for no definition.
YSpatialReference::YSpatialReference(const YSpatialReference& other)
    : YObject(other), m_pDriver(GetYRDccGlobal()), m_hDriverObject(nullptr) {
    m_hDriverObject = CallOn<&G::eYSRef_Clone>(m_pDriver, nullptr, other.m_hDriverObject);
}

YSpatialReference::~YSpatialReference() {
    // DestroyDriverObject reads m_pDriver directly, so a missing driver has to be fetched first or
    // the destroy entry could not be reached.
    Driver();
    DestroyDriverObject();
}

// Once a driver has been found the pointer is kept and not looked up again. Fetching it does not
// create a driver object: m_hDriverObject stays as it was, so a facade built without a driver
// still has no definition until operator= clones one into it.
YRDccGlobal* YSpatialReference::Driver() {
    if (m_pDriver == nullptr) {
        m_pDriver = GetYRDccGlobal();
    }
    return m_pDriver;
}

// The dynamic_cast to void gives the address of the complete object. For an ordinary facade the
// handle points to a separate allocation, so the two addresses differ; for the driver's class they
// are equal. Do not rely on this in a constructor or destructor, where the cast sees just the
// class being built or torn down.
bool YSpatialReference::StandsForItself() const {
    // The driver's class places its GDAL part first, so that part starts the whole object.
    return m_hDriverObject != nullptr &&
           static_cast<const void*>(m_hDriverObject) == dynamic_cast<const void*>(this);
}

// Clearing the handle means that a later call, such as the destructor after operator=, does not
// hold the old pointer. It also leaves the facade in the state that operator= expects before it
// stores a clone.
void YSpatialReference::DestroyDriverObject() {
    detail::DestroyOn<&G::eYSRef_Destory>(m_pDriver, m_hDriverObject);
    m_hDriverObject = nullptr;
}

// Turns an import's code into the coordinate type and passes the code through unchanged. Code 0
// with a root node gives kCoordTypeGeoreferenced, code 0 without a root gives kCoordTypeUnknown,
// and a code such as 5 gives kCoordTypeNotSet whether or not a root is there; the caller still
// receives the 5.
int YSpatialReference::KeepTypeAfterImport(int nCode) {
    detail::NoteErrorCode("the import", nCode);
    // The order matters here: the import's code is noted first, and the guard then spans the
    // follow-up GetRoot and SetCoordType calls until the return.
    const detail::KeepLastError keep;
    if (nCode != 0) {
        SetCoordType(kCoordTypeNotSet);
    } else {
        // Success alone is not enough to call the definition georeferenced, because an import can
        // report 0 and still leave no tree behind.
        SetCoordType(GetRoot() != nullptr ? kCoordTypeGeoreferenced : kCoordTypeUnknown);
    }
    return nCode;
}

// The type is stored on the driver object, not in the facade, so GetCoordType reads it back from
// there and there is no second copy to keep in step.
void YSpatialReference::SetCoordType(int nCoordType) {
    CallOnIfPresent<&G::eYSRef_SetCoordType>(Driver(), m_hDriverObject, nCoordType);
}

// This getter and the two after it return readable text even on failure, unlike the const char
// pointer getters further down, which return null.
YString YSpatialReference::GetProjectionName() {
    return NameOrNotLoaded<&G::eYSRef_GetProjectionName>(Driver(), m_hDriverObject);
}

YString YSpatialReference::GetDatumName() {
    return NameOrNotLoaded<&G::eYSRef_GetDatumName>(Driver(), m_hDriverObject);
}

YString YSpatialReference::GetUnitName() {
    return NameOrNotLoaded<&G::eYSRef_GetUnitName>(Driver(), m_hDriverObject);
}

YSpatialReference& YSpatialReference::operator=(const YSpatialReference& other) {
    // Without this test, assigning an object to itself would reach Clear() and wipe the definition
    // before it could be copied.
    if (this == &other) {
        return *this;
    }
    // Must come first, since DestroyDriverObject, TakeDefinitionOf and the clone call below read
    // m_pDriver directly.
    Driver();
    // The old definition is dropped on both paths, so a copy that fails later leaves the target
    // empty and does not bring the previous definition back.
    Clear();
    if (StandsForItself()) {
        // A driver-class object cannot swap itself for a clone.
        TakeDefinitionOf(other);
        return *this;
    }
    // The old driver object has to go before the handle is overwritten, or nothing would point to
    // it any more and it would leak.
    DestroyDriverObject();
    // The source may hold a driver that the lookup did not give this object; its table is then
    // used for the clone and for later calls.
    if (m_pDriver == nullptr) {
        m_pDriver = other.m_pDriver;
    }
    // A failed clone stores null, so the facade ends up without a driver object instead of with a
    // half-copied one.
    m_hDriverObject = CallOn<&G::eYSRef_Clone>(m_pDriver, nullptr, other.m_hDriverObject);
    return *this;
}

// The result is a new facade that the caller must delete. It is a plain YSpatialReference with its
// own driver object, even when this object belongs to the driver's class. Null means that the
// clone or the allocation failed.
YSpatialReference* YSpatialReference::Clone() const {
    return Adopt(CallOn<&G::eYSRef_Clone>(m_pDriver, nullptr, m_hDriverObject));
}

// Same ownership as Clone, but the driver copies just the geographic part, so for a projected
// definition the result has the datum and ellipsoid without the projection.
YSpatialReference* YSpatialReference::CloneGeogCS() const {
    return Adopt(CallOn<&G::eYSRef_CloneGeogCS>(m_pDriver, nullptr, m_hDriverObject));
}

// Owns the handle from the moment it is called: it ends up either inside the returned facade or
// destroyed. Callers can therefore pass a driver result straight in, null included, and need no
// clean-up of their own.
YSpatialReference* YSpatialReference::Adopt(OGRSpatialReference* hDriverObject) {
    if (hDriverObject == nullptr) {
        return nullptr;
    }
    YRDccGlobal* driver = GetYRDccGlobal();
    // The nothrow form gives null instead of an exception when memory runs out, which lets the
    // next lines release the driver object first.
    auto* facade = new (std::nothrow) YSpatialReference(driver, hDriverObject);
    if (facade == nullptr) {
        // Without a facade there is no destructor to release the object, so it is destroyed here;
        // false is just the failure value of that call.
        CallEntry<&G::eYSRef_Destory>(driver, false, hDriverObject);
    }
    return facade;
}

// Copies a definition by writing it out as WKT and reading it back, for an object that cannot
// change its handle. What WKT does not carry is not copied this way, which is why the coordinate
// type is fetched separately. The caller clears the target beforehand.
void YSpatialReference::TakeDefinitionOf(const YSpatialReference& other) {
    int nCoordType = kCoordTypeNotSet;
    YString wkt;
    const int nCode =
        CallOn<&G::eYSRef_exportToWkt>(m_pDriver, kFailureCode, other.m_hDriverObject, wkt);
    // An empty source exports no usable text, so the import is skipped; the target then stays
    // cleared and its type becomes kCoordTypeNotSet.
    if (nCode == 0 && !wkt.IsEmpty()) {
        // The import entry moves the pointer it is given past the text it has read, so it gets a
        // local pointer and the start of the string is left alone.
        char* pszWkt = wkt.GetBuffer();
        CallOn<&G::eYSRef_importFromWkt>(m_pDriver, kFailureCode, m_hDriverObject, &pszWkt);
        // The type is taken from the source and not worked out from the new tree, so a source
        // marked kCoordTypeUnknown stays that way in the copy.
        nCoordType =
            CallOn<&G::eYSRef_GetCoordType>(m_pDriver, kCoordTypeNotSet, other.m_hDriverObject);
    }
    // Runs last and on both paths, so the type set here is the one that remains after the import.
    SetCoordType(nCoordType);
}

// Both pointers start as null, so an export that writes nothing yields two empty strings. The
// parameter array is not taken over: it goes to the caller through ppadfPrjParams, and the caller
// has to release it.
int YSpatialReference::exportToPCI(YString& projection, YString& units, double** ppadfPrjParams) {
    // The pointer overload called below is const and uses m_pDriver as it stands, so the driver
    // has to be fetched here.
    Driver();
    char* pszProj = nullptr;
    char* pszUnits = nullptr;
    const int nCode = exportToPCI(&pszProj, &pszUnits, ppadfPrjParams);
    TakeDriverText(pszProj, projection);
    TakeDriverText(pszUnits, units);
    return nCode;
}

// Gives out the driver's buffers directly. A caller that uses this overload instead of the string
// one has to do what TakeDriverText does and free the two texts.
int YSpatialReference::exportToPCI(char** ppszProj, char** ppszUnits,
                                   double** ppadfPrjParams) const {
    return CallOn<&G::eYSRef_exportToPCI>(m_pDriver, kFailureCode, m_hDriverObject, ppszProj,
                                          ppszUnits, ppadfPrjParams);
}

int YSpatialReference::exportToXML(YString& out) {
    Driver();
    char* pszXML = nullptr;
    // A null dialect leaves the choice of XML form to the driver. The char pointer address selects
    // the const overload, so this does not call itself.
    const int nCode = exportToXML(&pszXML, nullptr);
    TakeDriverText(pszXML, out);
    return nCode;
}

// The dialect string is a parameter of this function, so the pointer from c_str() stays valid for
// the whole export.
int YSpatialReference::exportToXML(YString& out, YString dialect) {
    Driver();
    char* pszXML = nullptr;
    const int nCode = exportToXML(&pszXML, dialect.c_str());
    TakeDriverText(pszXML, out);
    return nCode;
}

int YSpatialReference::exportToXML(char** ppszRawXML, const char* pszDialect) const {
    return CallOn<&G::eYSRef_exportToXML>(m_pDriver, kFailureCode, m_hDriverObject, ppszRawXML,
                                          pszDialect);
}

// The thin form: it leaves the coordinate type alone and moves the caller's pointer past the text
// that was read. Pass a copy of the pointer if the start is needed later, for instance to free the
// buffer.
int YSpatialReference::importFromWkt(char** ppszInput) {
    return CallOn<&G::eYSRef_importFromWkt>(Driver(), kFailureCode, m_hDriverObject, ppszInput);
}

int YSpatialReference::importFromWkt(YString text) {
    // The driver only reads the text.
    char* pszText = text.GetBuffer();
    // The pointer overload does not touch the coordinate type, so the decision below is made once,
    // from the state of the tree after the import.
    const int nCode = importFromWkt(&pszText);
    // The rule differs from KeepTypeAfterImport. No root gives kCoordTypeUnknown whatever the
    // code, and a root with code 0 gives kCoordTypeGeoreferenced. A root with a failing code, say
    // 5 after part of the text was read, matches neither branch and the earlier type stays.
    if (GetRoot() == nullptr) {
        SetCoordType(kCoordTypeUnknown);
    } else if (nCode == 0) {
        SetCoordType(kCoordTypeGeoreferenced);
    }
    return nCode;
}

int YSpatialReference::importFromESRI(char** ppszInput) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromESRI>(Driver(), kFailureCode, m_hDriverObject, ppszInput));
}

int YSpatialReference::importFromESRI(YString text) {
    char* pszText = text.GetBuffer();
    return KeepTypeAfterImport(importFromESRI(&pszText));
}

// The line-array form goes to the entry importFromOzi2, while the form with three strings below
// goes to importFromOzi. Keep this pairing in mind when changing the table, because the method
// names do not show it.
int YSpatialReference::importFromOzi(const char* const* papszLines) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromOzi2>(Driver(), kFailureCode, m_hDriverObject, papszLines));
}

int YSpatialReference::importFromOzi(const char* pszDatum, const char* pszProj,
                                     const char* pszProjParms) {
    return KeepTypeAfterImport(CallOn<&G::eYSRef_importFromOzi>(
        Driver(), kFailureCode, m_hDriverObject, pszDatum, pszProj, pszProjParms));
}

// Goes to the Validate2 entry, which takes no node and so checks the whole definition. The answer
// is a code, where 0 means valid, and not a yes or no flag.
int YSpatialReference::Validate() {
    return CallOn<&G::eYSRef_Validate2>(Driver(), kFailureCode, m_hDriverObject);
}

// A null argument and a node facade without a driver node both reach the driver as null, which
// GDAL takes to mean the whole definition and not a single subtree.
int YSpatialReference::StripCTParms(YSRSNode* poNode) {
    return CallOn<&G::eYSRef_StripCTParms>(Driver(), kFailureCode, m_hDriverObject,
                                           poNode != nullptr ? poNode->GetDriverObject() : nullptr);
}

// The node belongs to the definition and must not be freed by the caller. Clear, an import,
// SetRoot or assignment can replace the tree, so fetch the root again after any of them.
const OGR_SRSNode* YSpatialReference::GetRoot() const {
    return CallOn<&G::eYSRef_GetRoot>(m_pDriver, nullptr, m_hDriverObject);
}

OGR_SRSNode* YSpatialReference::GetRoot() {
    return CallOn<&G::eYSRef_GetRoot>(Driver(), nullptr, m_hDriverObject);
}

void YSpatialReference::SetRoot(YSRSNode* poNode) {
    // The tests stand before HandOverNode because that call empties the node facade; returning
    // afterwards would leave the node without an owner. Driver() is evaluated last, so it has run
    // whenever the code gets past this condition.
    if (poNode == nullptr || poNode->GetDriverObject() == nullptr || m_hDriverObject == nullptr ||
        !HasEntry<&G::eYSRef_SetRoot>(Driver())) {
        return;
    }
    // The definition owns the node from now on.
    if (OGR_SRSNode* hNode = poNode->HandOverNode()) {
        // m_pDriver can be used directly, since the condition above has already fetched the driver
        // and found this entry in it.
        m_pDriver->eYSRef_SetRoot(m_hDriverObject, hNode);
    }
}

// The returned node is borrowed from the definition's tree, as with GetRoot. The path may be one
// node name or several joined by a vertical bar, such as PROJCS|GEOGCS, to search inside an outer
// node.
const OGR_SRSNode* YSpatialReference::GetAttrNode(const char* pszPath) const {
    return CallOn<&G::eYSRef_GetAttrNode>(m_pDriver, nullptr, m_hDriverObject, pszPath);
}

OGR_SRSNode* YSpatialReference::GetAttrNode(const char* pszPath) {
    return CallOn<&G::eYSRef_GetAttrNode>(Driver(), nullptr, m_hDriverObject, pszPath);
}

// Three outcomes need telling apart: the value, an empty string when the path or child does not
// exist, and the kDriverNotLoaded text when the driver could not be asked. The pointer overload
// below reports the last two alike, as null.
YString YSpatialReference::GetAttrValue(YString path, int iChild) {
    if (m_hDriverObject == nullptr || !HasEntry<&G::eYSRef_GetAttrValue>(Driver())) {
        detail::NoteDriverMissing();
        return YString(kDriverNotLoaded);
    }
    // The handle test in the condition did not stop evaluation, so Driver() has run and m_pDriver
    // is set by the time it is used here.
    const detail::CallScope scope(m_pDriver);
    const char* pszValue = m_pDriver->eYSRef_GetAttrValue(m_hDriverObject, path, iChild);
    return YString(pszValue);  // null gives the empty string
}

// Children count from 0, so with a node AUTHORITY["EPSG","4326"] the path AUTHORITY gives EPSG for
// child 0 and 4326 for child 1. The text is borrowed from the tree; copy it before changing the
// definition.
const char* YSpatialReference::GetAttrValue(const char* pszPath, int iChild) const {
    return CallOn<&G::eYSRef_GetAttrValue>(m_pDriver, nullptr, m_hDriverObject, pszPath, iChild);
}

// The numeric form has its own entry, SetNode2. A literal 0 as the second argument fits both
// overloads equally well and does not compile, so write 0.0 or a typed null pointer.
int YSpatialReference::SetNode(const char* pszPath, double dfValue) {
    return CallOn<&G::eYSRef_SetNode2>(Driver(), kFailureCode, m_hDriverObject, pszPath, dfValue);
}

// GDAL creates the nodes of the path that are missing, so a misspelt name adds a node instead of
// failing.
int YSpatialReference::SetNode(const char* pszPath, const char* pszValue) {
    return CallOn<&G::eYSRef_SetNode>(Driver(), kFailureCode, m_hDriverObject, pszPath, pszValue);
}

int YSpatialReference::IsSameGeogCS(const YSpatialReference* poOther) const {
    // The other object's handle is read here, so a null pointer has to be caught before the call.
    // A comparison with nothing gives the same kFailureFlag as a missing driver.
    if (poOther == nullptr || poOther->m_hDriverObject == nullptr) {
        return kFailureFlag;
    }
    return CallOn<&G::eYSRef_IsSameGeogCS>(m_pDriver, kFailureFlag, m_hDriverObject,
                                           poOther->m_hDriverObject);
}

int YSpatialReference::IsSameVertCS(const YSpatialReference* poOther) const {
    if (poOther == nullptr || poOther->m_hDriverObject == nullptr) {
        return kFailureFlag;
    }
    return CallOn<&G::eYSRef_IsSameVertCS>(m_pDriver, kFailureFlag, m_hDriverObject,
                                           poOther->m_hDriverObject);
}

int YSpatialReference::IsSame(const YSpatialReference* poOther) const {
    if (poOther == nullptr || poOther->m_hDriverObject == nullptr) {
        return kFailureFlag;
    }
    // The driver may answer with any nonzero value for a match; it is folded to 1, so 1 stays 1, a
    // 7 would also become 1, and 0 stays 0. IsSameGeogCS and IsSameVertCS pass the driver's value
    // on unchanged.
    return CallOn<&G::eYSRef_IsSame>(m_pDriver, kFailureFlag, m_hDriverObject,
                                     poOther->m_hDriverObject) != 0
               ? 1
               : 0;
}

int YSpatialReference::SetWellKnownGeogCS(const char* pszName) {
    const int nCode =
        CallOn<&G::eYSRef_SetWellKnownGeogCS>(Driver(), kFailureCode, m_hDriverObject, pszName);
    // The root is not looked at here, unlike in KeepTypeAfterImport: code 0 alone marks the
    // definition as georeferenced, and any other code resets the type to kCoordTypeNotSet.
    SetCoordType(nCode == 0 ? kCoordTypeGeoreferenced : kCoordTypeNotSet);
    return nCode;
}

int YSpatialReference::CopyGeogCSFrom(const YSpatialReference* poSource) {
    // An unusable source is reported as kGdalFailure, the kind of code GDAL itself would return,
    // while kFailureCode is passed along for the case where the call cannot be made.
    if (poSource == nullptr || poSource->m_hDriverObject == nullptr) {
        return kGdalFailure;
    }
    return CallOn<&G::eYSRef_CopyGeogCSFrom>(Driver(), kFailureCode, m_hDriverObject,
                                             poSource->m_hDriverObject);
}

int YSpatialReference::SetCompoundCS(const char* pszName, const YSpatialReference* poHorizSRS,
                                     const YSpatialReference* poVertSRS) {
    // Both parts must have a driver object before anything is changed, so a missing vertical part
    // does not leave a half-built compound definition. The two sources are const and stay with the
    // caller.
    if (poHorizSRS == nullptr || poHorizSRS->m_hDriverObject == nullptr || poVertSRS == nullptr ||
        poVertSRS->m_hDriverObject == nullptr) {
        return kGdalFailure;
    }
    return CallOn<&G::eYSRef_SetCompoundCS>(Driver(), kFailureCode, m_hDriverObject, pszName,
                                            poHorizSRS->m_hDriverObject,
                                            poVertSRS->m_hDriverObject);
}

// With a null node GDAL searches the definition's own PROJCS. The result is a child index, and
// since 0 is a possible index, test for a negative value and not for zero.
int YSpatialReference::FindProjParm(const char* pszParameter, const YSRSNode* poPROJCS) const {
    return CallOn<&G::eYSRef_FindProjParm>(
        m_pDriver, kFailureCode, m_hDriverObject, pszParameter,
        poPROJCS != nullptr ? poPROJCS->GetDriverObject() : nullptr);
}

// The hemisphere is not wanted, hence the null. Zone 17 gives 1, and both 0, GDAL's answer for a
// definition that is not UTM, and -1 give 0.
int YSpatialReference::IsUTM() const {
    // Zones are positive; the failure value -1 of a missing driver is not a zone.
    return GetUTMZone(nullptr) > 0 ? 1 : 0;
}

// Reads back what SetCoordType stored. kFailureCode is a separate answer from kCoordTypeNotSet:
// the first says the driver was not asked, the second that the last import failed or none set a
// type.
int YSpatialReference::GetCoordType() {
    return CallOn<&G::eYSRef_GetCoordType>(Driver(), kFailureCode, m_hDriverObject);
}

int YSpatialReference::GetUnitCode() {
    return CallOn<&G::eYSRef_GetUnitCode>(Driver(), kFailureCode, m_hDriverObject);
}

// The count is kept by the driver object, not by the facade, so it belongs to one definition; a
// clone is a different object with a count of its own.
int YSpatialReference::Reference() {
    return CallOn<&G::eYSRef_Reference>(Driver(), kFailureCode, m_hDriverObject);
}

int YSpatialReference::Dereference() {
    return CallOn<&G::eYSRef_Dereference>(Driver(), kFailureCode, m_hDriverObject);
}

int YSpatialReference::GetReferenceCount() const {
    return CallOn<&G::eYSRef_GetReferenceCount>(m_pDriver, kFailureCode, m_hDriverObject);
}

void YSpatialReference::Release() {
    CallOnIfPresent<&G::eYSRef_Release>(Driver(), m_hDriverObject);
}

// GDAL writes the indented WKT to standard output, so use exportToPrettyWkt when the text is
// needed in a string.
void YSpatialReference::dumpReadable() {
    CallOnIfPresent<&G::eYSRef_dumpReadable>(Driver(), m_hDriverObject);
}

// The driver allocates the parameter array and stores its address through ppadfPrjParams, so the
// caller has to release it. exportToPanorama below is different: there the caller supplies the
// array.
int YSpatialReference::exportToUSGS(long* piProjSys, long* piZone, double** ppadfPrjParams,
                                    long* piDatum) const {
    return CallOn<&G::eYSRef_exportToUSGS>(m_pDriver, kFailureCode, m_hDriverObject, piProjSys,
                                           piZone, ppadfPrjParams, piDatum);
}

int YSpatialReference::exportToPanorama(long* piProjSys, long* piDatum, long* piEllips,
                                        long* piZone, double* padfPrjParams) const {
    return CallOn<&G::eYSRef_exportToPanorama>(m_pDriver, kFailureCode, m_hDriverObject, piProjSys,
                                               piDatum, piEllips, piZone, padfPrjParams);
}

// The three texts are written into the caller's own buffers and no sizes are passed, so the
// buffers must be large enough before the call.
int YSpatialReference::exportToERM(char* pszProj, char* pszDatum, char* pszUnits) const {
    return CallOn<&G::eYSRef_exportToERM>(m_pDriver, kFailureCode, m_hDriverObject, pszProj,
                                          pszDatum, pszUnits);
}

// The text arrives in a buffer from the driver, and the caller has to free it; there is no string
// overload here that does so.
int YSpatialReference::exportToMICoordSys(char** ppszResult) const {
    return CallOn<&G::eYSRef_exportToMICoordSys>(m_pDriver, kFailureCode, m_hDriverObject,
                                                 ppszResult);
}

// The driver fills the string itself, so there is no raw buffer to release as in exportToXML. The
// string is not emptied here first, so look at the code before using the text; TakeDefinitionOf
// does the same.
int YSpatialReference::exportToWkt(YString& out) {
    return CallOn<&G::eYSRef_exportToWkt>(Driver(), kFailureCode, m_hDriverObject, out);
}

int YSpatialReference::exportToPrettyWkt(YString& out, int bSimplify) {
    return CallOn<&G::eYSRef_exportToPrettyWkt>(Driver(), kFailureCode, m_hDriverObject, out,
                                                bSimplify);
}

int YSpatialReference::exportToProj4(YString& out) {
    return CallOn<&G::eYSRef_exportToProj4>(Driver(), kFailureCode, m_hDriverObject, out);
}

int YSpatialReference::exportToGcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode) {
    return CallOn<&G::eYSRef_exportToGcsKVT>(Driver(), kFailureCode, m_hDriverObject, pnGeogCode,
                                             pnEllipsoidCode, pnUnitCode);
}

// The array length is not passed to the driver, so padfParams has to have room for the parameters
// of whichever method comes back in pnMethod.
int YSpatialReference::exportToPcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode,
                                      int* pnMethod, double* padfParams) {
    return CallOn<&G::eYSRef_exportToPcsKVT>(Driver(), kFailureCode, m_hDriverObject, pnGeogCode,
                                             pnEllipsoidCode, pnUnitCode, pnMethod, padfParams);
}

// The import call is the argument, so it has finished before KeepTypeAfterImport looks for the
// root. Inside the call, Driver() and m_hDriverObject may be evaluated in either order, which does
// no harm because Driver() leaves the handle alone.
int YSpatialReference::importFromProj4(const char* pszProj4) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromProj4>(Driver(), kFailureCode, m_hDriverObject, pszProj4));
}

// With 4326 the driver builds the definition and returns 0, GetRoot finds a node, the type becomes
// kCoordTypeGeoreferenced and 0 is returned. With a code the driver does not know, the result is
// nonzero, the type becomes kCoordTypeNotSet and that same code reaches the caller.
int YSpatialReference::importFromEPSG(int nCode) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromEPSG>(Driver(), kFailureCode, m_hDriverObject, nCode));
}

// Differs from importFromEPSG in that GDAL keeps the axis order of the EPSG definition, so for
// 4326 latitude comes before longitude. Swapping one call for the other can exchange x and y.
int YSpatialReference::importFromEPSGA(int nCode) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromEPSGA>(Driver(), kFailureCode, m_hDriverObject, nCode));
}

int YSpatialReference::importFromPCI(const char* pszProj, const char* pszUnits,
                                     double* padfPrjParams) {
    return KeepTypeAfterImport(CallOn<&G::eYSRef_importFromPCI>(
        Driver(), kFailureCode, m_hDriverObject, pszProj, pszUnits, padfPrjParams));
}

// The last argument tells how angles in the array are written. In packed form an angle is degrees
// * 1000000 + minutes * 1000 + seconds, so 45 degrees 30 minutes 15 seconds is 45030015; with 0
// the same angle is 45.504167.
int YSpatialReference::importFromUSGS(long iProjSys, long iZone, double* padfPrjParams, long iDatum,
                                      int bAnglesInPackedDMSFormat) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromUSGS>(Driver(), kFailureCode, m_hDriverObject, iProjSys, iZone,
                                          padfPrjParams, iDatum, bAnglesInPackedDMSFormat));
}

int YSpatialReference::importFromPanorama(long iProjSys, long iDatum, long iEllips,
                                          double* padfPrjParams) {
    return KeepTypeAfterImport(CallOn<&G::eYSRef_importFromPanorama>(
        Driver(), kFailureCode, m_hDriverObject, iProjSys, iDatum, iEllips, padfPrjParams));
}

int YSpatialReference::importFromWMSAUTO(const char* pszAutoDef) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromWMSAUTO>(Driver(), kFailureCode, m_hDriverObject, pszAutoDef));
}

int YSpatialReference::importFromXML(const char* pszXML) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromXML>(Driver(), kFailureCode, m_hDriverObject, pszXML));
}

// The driver looks for pszCode in the named dictionary file, so the result depends on that file
// being found at run time as well as on the code.
int YSpatialReference::importFromDict(const char* pszDictFile, const char* pszCode) {
    return KeepTypeAfterImport(CallOn<&G::eYSRef_importFromDict>(
        Driver(), kFailureCode, m_hDriverObject, pszDictFile, pszCode));
}

int YSpatialReference::importFromURN(const char* pszURN) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromURN>(Driver(), kFailureCode, m_hDriverObject, pszURN));
}

// Interprets the URL as the identifier of a coordinate system. importFromUrl is the one that
// downloads a definition from the address, so it can wait on the network and fail for reasons
// outside the text.
int YSpatialReference::importFromCRSURL(const char* pszURL) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromCRSURL>(Driver(), kFailureCode, m_hDriverObject, pszURL));
}

int YSpatialReference::importFromERM(const char* pszProj, const char* pszDatum,
                                     const char* pszUnits) {
    return KeepTypeAfterImport(CallOn<&G::eYSRef_importFromERM>(
        Driver(), kFailureCode, m_hDriverObject, pszProj, pszDatum, pszUnits));
}

int YSpatialReference::importFromUrl(const char* pszURL) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromUrl>(Driver(), kFailureCode, m_hDriverObject, pszURL));
}

int YSpatialReference::importFromMICoordSys(const char* pszCoordSys) {
    return KeepTypeAfterImport(CallOn<&G::eYSRef_importFromMICoordSys>(
        Driver(), kFailureCode, m_hDriverObject, pszCoordSys));
}

// All seven parameters are passed on in order, whatever the method, and share the type double.
// Exchanging two of them compiles without a warning and gives a different projection.
int YSpatialReference::importFromKVT(int nCode, int nUnitCode, int nGeogCode, int nMethod,
                                     double dfParam1, double dfParam2, double dfParam3,
                                     double dfParam4, double dfParam5, double dfParam6,
                                     double dfParam7) {
    return KeepTypeAfterImport(CallOn<&G::eYSRef_importFromKVT>(
        Driver(), kFailureCode, m_hDriverObject, nCode, nUnitCode, nGeogCode, nMethod, dfParam1,
        dfParam2, dfParam3, dfParam4, dfParam5, dfParam6, dfParam7));
}

int YSpatialReference::importFromOldKVT(int nProjection, int nDatum, int nZone, int nHemisphere,
                                        int nUnitCode) {
    return KeepTypeAfterImport(
        CallOn<&G::eYSRef_importFromOldKVT>(Driver(), kFailureCode, m_hDriverObject, nProjection,
                                            nDatum, nZone, nHemisphere, nUnitCode));
}

// Rewrites the definition in place into the ESRI dialect and leaves the coordinate type alone.
// Call it before exporting WKT for ESRI software, and work on a Clone if the original names are
// needed afterwards; morphFromESRI goes the other way.
int YSpatialReference::morphToESRI() {
    return CallOn<&G::eYSRef_morphToESRI>(Driver(), kFailureCode, m_hDriverObject);
}

int YSpatialReference::morphFromESRI() {
    return CallOn<&G::eYSRef_morphFromESRI>(Driver(), kFailureCode, m_hDriverObject);
}

// The return value is the status and the reference system code goes through pnCode, so test the
// former before reading the latter.
int YSpatialReference::GetRefSysCode(int* pnCode) {
    return CallOn<&G::eYSRef_GetRefSysCode>(Driver(), kFailureCode, m_hDriverObject, pnCode);
}

// For a compound definition GDAL puts the horizontal part in place of the whole tree, so node
// pointers taken earlier must be fetched again. A definition without a vertical part is left as it
// is.
int YSpatialReference::StripVertical() {
    return CallOn<&G::eYSRef_StripVertical>(Driver(), kFailureCode, m_hDriverObject);
}

int YSpatialReference::FixupOrdering() {
    return CallOn<&G::eYSRef_FixupOrdering>(Driver(), kFailureCode, m_hDriverObject);
}

// Goes further than FixupOrdering: besides sorting the children into WKT order, GDAL fills in
// missing units.
int YSpatialReference::Fixup() {
    return CallOn<&G::eYSRef_Fixup>(Driver(), kFailureCode, m_hDriverObject);
}

// Yes or no questions use kFailureFlag where code-returning methods use kFailureCode, because a -1
// tested as a condition would count as yes.
int YSpatialReference::EPSGTreatsAsLatLong() {
    return CallOn<&G::eYSRef_EPSGTreatsAsLatLong>(Driver(), kFailureFlag, m_hDriverObject);
}

int YSpatialReference::EPSGTreatsAsNorthingEasting() {
    return CallOn<&G::eYSRef_EPSGTreatsAsNorthingEasting>(Driver(), kFailureFlag, m_hDriverObject);
}

// The name is borrowed from the tree and the direction goes through peOrientation. Null is
// returned both for an axis that is not there and when the driver cannot be asked.
const char* YSpatialReference::GetAxis(const char* pszTargetKey, int iAxis,
                                       int* peOrientation) const {
    return CallOn<&G::eYSRef_GetAxis>(m_pDriver, nullptr, m_hDriverObject, pszTargetKey, iAxis,
                                      peOrientation);
}

int YSpatialReference::SetAxes(const char* pszTargetKey, const char* pszXAxisName,
                               int eXAxisOrientation, const char* pszYAxisName,
                               int eYAxisOrientation) {
    return CallOn<&G::eYSRef_SetAxes>(Driver(), kFailureCode, m_hDriverObject, pszTargetKey,
                                      pszXAxisName, eXAxisOrientation, pszYAxisName,
                                      eYAxisOrientation);
}

int YSpatialReference::SetLinearUnitsAndUpdateParameters(const char* pszName, double dfInMeters) {
    return CallOn<&G::eYSRef_SetLinearUnitsAndUpdateParameters>(
        Driver(), kFailureCode, m_hDriverObject, pszName, dfInMeters);
}

// Changes the unit alone. A false easting of 500000 keeps that number and then means 500000 of the
// new unit, so set the unit before the parameters or use the method above.
int YSpatialReference::SetLinearUnits(const char* pszName, double dfInMeters) {
    return CallOn<&G::eYSRef_SetLinearUnits>(Driver(), kFailureCode, m_hDriverObject, pszName,
                                             dfInMeters);
}

int YSpatialReference::SetTargetLinearUnits(const char* pszTargetKey, const char* pszName,
                                            double dfInMeters) {
    return CallOn<&G::eYSRef_SetTargetLinearUnits>(Driver(), kFailureCode, m_hDriverObject,
                                                   pszTargetKey, pszName, dfInMeters);
}

// Returns the number of metres in one unit, so multiplying a coordinate by it gives metres. The
// name stored through ppszName belongs to the definition and must not be freed.
double YSpatialReference::GetLinearUnits(char** ppszName) const {
    return CallOn<&G::eYSRef_GetLinearUnits>(m_pDriver, kFailureValue, m_hDriverObject, ppszName);
}

double YSpatialReference::GetTargetLinearUnits(const char* pszTargetKey, char** ppszName) const {
    return CallOn<&G::eYSRef_GetTargetLinearUnits>(m_pDriver, kFailureValue, m_hDriverObject,
                                                   pszTargetKey, ppszName);
}

// The factor is radians per unit: for degrees it is pi / 180, about 0.0174533, and for radians it
// is 1.
int YSpatialReference::SetAngularUnits(const char* pszName, double dfInRadians) {
    return CallOn<&G::eYSRef_SetAngularUnits>(Driver(), kFailureCode, m_hDriverObject, pszName,
                                              dfInRadians);
}

double YSpatialReference::GetAngularUnits(char** ppszName) const {
    return CallOn<&G::eYSRef_GetAngularUnits>(m_pDriver, kFailureValue, m_hDriverObject, ppszName);
}

double YSpatialReference::GetPrimeMeridian(char** ppszName) const {
    return CallOn<&G::eYSRef_GetPrimeMeridian>(m_pDriver, kFailureValue, m_hDriverObject, ppszName);
}

// These queries read the root of the tree and are independent of the stored coordinate type, so
// SetCoordType has no effect on their answers.
int YSpatialReference::IsGeographic() const {
    return CallOn<&G::eYSRef_IsGeographic>(m_pDriver, kFailureFlag, m_hDriverObject);
}

int YSpatialReference::IsProjected() const {
    return CallOn<&G::eYSRef_IsProjected>(m_pDriver, kFailureFlag, m_hDriverObject);
}

int YSpatialReference::IsGeocentric() const {
    return CallOn<&G::eYSRef_IsGeocentric>(m_pDriver, kFailureFlag, m_hDriverObject);
}

int YSpatialReference::IsLocal() const {
    return CallOn<&G::eYSRef_IsLocal>(m_pDriver, kFailureFlag, m_hDriverObject);
}

int YSpatialReference::IsVertical() const {
    return CallOn<&G::eYSRef_IsVertical>(m_pDriver, kFailureFlag, m_hDriverObject);
}

int YSpatialReference::IsCompound() const {
    return CallOn<&G::eYSRef_IsCompound>(m_pDriver, kFailureFlag, m_hDriverObject);
}

// Empties the definition but keeps the driver object, so the handle remains usable; operator=
// relies on this for objects that cannot change their handle. Nodes and texts borrowed from the
// old tree are no longer valid.
void YSpatialReference::Clear() { CallOnIfPresent<&G::eYSRef_Clear>(Driver(), m_hDriverObject); }

int YSpatialReference::SetLocalCS(const char* pszName) {
    return CallOn<&G::eYSRef_SetLocalCS>(Driver(), kFailureCode, m_hDriverObject, pszName);
}

// When the definition is so far a bare GEOGCS, GDAL puts it under the new PROJCS, so naming the
// projected system before or after SetGeogCS leads to the same tree.
int YSpatialReference::SetProjCS(const char* pszName) {
    return CallOn<&G::eYSRef_SetProjCS>(Driver(), kFailureCode, m_hDriverObject, pszName);
}

// Sets the projection's name alone. Its parameters have to follow through SetProjParm or
// SetNormProjParm, whereas methods such as SetTM set the name and the parameters together.
int YSpatialReference::SetProjection(const char* pszProjection) {
    return CallOn<&G::eYSRef_SetProjection>(Driver(), kFailureCode, m_hDriverObject, pszProjection);
}

int YSpatialReference::SetGeocCS(const char* pszGeocName) {
    return CallOn<&G::eYSRef_SetGeocCS>(Driver(), kFailureCode, m_hDriverObject, pszGeocName);
}

// The ellipsoid is given by its semi-major axis in metres and its inverse flattening, 6378137 and
// 298.257223563 for WGS 84. An inverse flattening of 0 stands for a sphere, for which the true
// ratio would be infinite.
int YSpatialReference::SetGeogCS(const char* pszGeogName, const char* pszDatumName,
                                 const char* pszEllipsoidName, double dfSemiMajor,
                                 double dfInvFlattening, const char* pszPMName, double dfPMOffset,
                                 const char* pszUnits, double dfConvertToRadians) {
    return CallOn<&G::eYSRef_SetGeogCS>(
        Driver(), kFailureCode, m_hDriverObject, pszGeogName, pszDatumName, pszEllipsoidName,
        dfSemiMajor, dfInvFlattening, pszPMName, dfPMOffset, pszUnits, dfConvertToRadians);
}

int YSpatialReference::SetVertCS(const char* pszVertCSName, const char* pszVertDatumName,
                                 int nVertDatumClass) {
    return CallOn<&G::eYSRef_SetVertCS>(Driver(), kFailureCode, m_hDriverObject, pszVertCSName,
                                        pszVertDatumName, nVertDatumClass);
}

// The driver works out the form of the text itself, for example EPSG:4326, WKT or a PROJ.4 string.
// No coordinate type is set by this method, so use the matching import when GetCoordType has to
// reflect the result.
int YSpatialReference::SetFromUserInput(const char* pszDefinition) {
    return CallOn<&G::eYSRef_SetFromUserInput>(Driver(), kFailureCode, m_hDriverObject,
                                               pszDefinition);
}

// The shifts are in metres, the rotations in arc seconds and the last value in parts per million.
// For a plain three-parameter shift pass 0 for the other four.
int YSpatialReference::SetTOWGS84(double dfDX, double dfDY, double dfDZ, double dfEX, double dfEY,
                                  double dfEZ, double dfPPM) {
    return CallOn<&G::eYSRef_SetTOWGS84>(Driver(), kFailureCode, m_hDriverObject, dfDX, dfDY, dfDZ,
                                         dfEX, dfEY, dfEZ, dfPPM);
}

// nCoeff limits how many values are written, so padfCoef needs at least that many elements; asking
// for 3 gives the shifts alone.
int YSpatialReference::GetTOWGS84(double* padfCoef, int nCoeff) const {
    return CallOn<&G::eYSRef_GetTOWGS84>(m_pDriver, kFailureCode, m_hDriverObject, padfCoef,
                                         nCoeff);
}

// GDAL answers with a default radius when the definition has no ellipsoid and reports that through
// pnErr, so the number alone does not show a problem. This method does not write pnErr itself;
// give it a starting value before the call.
double YSpatialReference::GetSemiMajor(int* pnErr) const {
    return CallOn<&G::eYSRef_GetSemiMajor>(m_pDriver, kFailureValue, m_hDriverObject, pnErr);
}

// Worked out from the other two ellipsoid values: 6378137 * (1 - 1 / 298.257223563) gives about
// 6356752.314 m for WGS 84.
double YSpatialReference::GetSemiMinor(int* pnErr) const {
    return CallOn<&G::eYSRef_GetSemiMinor>(m_pDriver, kFailureValue, m_hDriverObject, pnErr);
}

double YSpatialReference::GetInvFlattening(int* pnErr) const {
    return CallOn<&G::eYSRef_GetInvFlattening>(m_pDriver, kFailureValue, m_hDriverObject, pnErr);
}

int YSpatialReference::SetAuthority(const char* pszTargetKey, const char* pszAuthority, int nCode) {
    return CallOn<&G::eYSRef_SetAuthority>(Driver(), kFailureCode, m_hDriverObject, pszTargetKey,
                                           pszAuthority, nCode);
}

// Adds authority codes to definitions that GDAL can recognise and changes the tree in doing so. A
// nonzero code means that nothing was identified, which is a normal outcome for a custom system.
int YSpatialReference::AutoIdentifyEPSG() {
    return CallOn<&G::eYSRef_AutoIdentifyEPSG>(Driver(), kFailureCode, m_hDriverObject);
}

int YSpatialReference::GetEPSGGeogCS() {
    return CallOn<&G::eYSRef_GetEPSGGeogCS>(Driver(), kFailureCode, m_hDriverObject);
}

// The code is text and not a number, borrowed from the tree. A null key asks about the root node,
// and null comes back when the node has no authority.
const char* YSpatialReference::GetAuthorityCode(const char* pszTargetKey) const {
    return CallOn<&G::eYSRef_GetAuthorityCode>(m_pDriver, nullptr, m_hDriverObject, pszTargetKey);
}

const char* YSpatialReference::GetAuthorityName(const char* pszTargetKey) const {
    return CallOn<&G::eYSRef_GetAuthorityName>(m_pDriver, nullptr, m_hDriverObject, pszTargetKey);
}

// pszDefault is handed to the driver and applies when the extension is missing. When the driver
// cannot be asked the answer is null and not pszDefault, so a caller with a default still has to
// test for null.
const char* YSpatialReference::GetExtension(const char* pszTargetKey, const char* pszName,
                                            const char* pszDefault) const {
    return CallOn<&G::eYSRef_GetExtension>(m_pDriver, nullptr, m_hDriverObject, pszTargetKey,
                                           pszName, pszDefault);
}

int YSpatialReference::SetExtension(const char* pszTargetKey, const char* pszName,
                                    const char* pszValue) {
    return CallOn<&G::eYSRef_SetExtension>(Driver(), kFailureCode, m_hDriverObject, pszTargetKey,
                                           pszName, pszValue);
}

// The value is stored in the definition's own units, so its meaning depends on the units set at
// that time.
int YSpatialReference::SetProjParm(const char* pszName, double dfValue) {
    return CallOn<&G::eYSRef_SetProjParm>(Driver(), kFailureCode, m_hDriverObject, pszName,
                                          dfValue);
}

// Takes degrees and metres and lets GDAL convert them to the definition's units. With feet of
// 0.3048 m, a false easting of 500000 is stored as about 1640419.95, where SetProjParm would store
// 500000.
int YSpatialReference::SetNormProjParm(const char* pszName, double dfValue) {
    return CallOn<&G::eYSRef_SetNormProjParm>(Driver(), kFailureCode, m_hDriverObject, pszName,
                                              dfValue);
}

// dfDefault is the driver's answer for a parameter that is not set, and pnErr tells that case from
// a stored value. If the driver cannot be asked the result is kFailureValue and dfDefault is not
// used.
double YSpatialReference::GetProjParm(const char* pszName, double dfDefault, int* pnErr) const {
    return CallOn<&G::eYSRef_GetProjParm>(m_pDriver, kFailureValue, m_hDriverObject, pszName,
                                          dfDefault, pnErr);
}

double YSpatialReference::GetNormProjParm(const char* pszName, double dfDefault, int* pnErr) const {
    return CallOn<&G::eYSRef_GetNormProjParm>(m_pDriver, kFailureValue, m_hDriverObject, pszName,
                                              dfDefault, pnErr);
}

// The two standard parallels come before the centre. As in the other projection setters,
// neighbouring arguments share the type double, so a wrong order compiles; check it against the
// table entry when changing either side.
int YSpatialReference::SetACEA(double dfStdP1, double dfStdP2, double dfCenterLat,
                               double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetACEA>(Driver(), kFailureCode, m_hDriverObject, dfStdP1, dfStdP2,
                                      dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetAE(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                             double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetAE>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                    dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetBonne(double dfStdP1, double dfCentralMeridian, double dfFalseEasting,
                                double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetBonne>(Driver(), kFailureCode, m_hDriverObject, dfStdP1,
                                       dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetCEA(double dfStdP1, double dfCentralMeridian, double dfFalseEasting,
                              double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetCEA>(Driver(), kFailureCode, m_hDriverObject, dfStdP1,
                                     dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetCS(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                             double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetCS>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                    dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetEC(double dfStdP1, double dfStdP2, double dfCenterLat,
                             double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetEC>(Driver(), kFailureCode, m_hDriverObject, dfStdP1, dfStdP2,
                                    dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

// nVariation chooses the member of the Eckert family, so 4 selects the same projection as
// SetEckertIV and 6 the same as SetEckertVI.
int YSpatialReference::SetEckert(int nVariation, double dfCentralMeridian, double dfFalseEasting,
                                 double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetEckert>(Driver(), kFailureCode, m_hDriverObject, nVariation,
                                        dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetEckertIV(double dfCentralMeridian, double dfFalseEasting,
                                   double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetEckertIV>(Driver(), kFailureCode, m_hDriverObject,
                                          dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetEckertVI(double dfCentralMeridian, double dfFalseEasting,
                                   double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetEckertVI>(Driver(), kFailureCode, m_hDriverObject,
                                          dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetEquirectangular(double dfCenterLat, double dfCenterLong,
                                          double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetEquirectangular>(Driver(), kFailureCode, m_hDriverObject,
                                                 dfCenterLat, dfCenterLong, dfFalseEasting,
                                                 dfFalseNorthing);
}

// The additional parallel sits between the centre and the false easting, so turning a
// SetEquirectangular call into this one means inserting a value in the middle and not adding one
// at the end.
int YSpatialReference::SetEquirectangular2(double dfCenterLat, double dfCenterLong,
                                           double dfPseudoStdParallel1, double dfFalseEasting,
                                           double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetEquirectangular2>(Driver(), kFailureCode, m_hDriverObject,
                                                  dfCenterLat, dfCenterLong, dfPseudoStdParallel1,
                                                  dfFalseEasting, dfFalseNorthing);
}

// The second argument is the satellite's height, where most neighbouring setters expect a
// longitude.
int YSpatialReference::SetGEOS(double dfCentralMeridian, double dfSatelliteHeight,
                               double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetGEOS>(Driver(), kFailureCode, m_hDriverObject, dfCentralMeridian,
                                      dfSatelliteHeight, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetGH(double dfCentralMeridian, double dfFalseEasting,
                             double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetGH>(Driver(), kFailureCode, m_hDriverObject, dfCentralMeridian,
                                    dfFalseEasting, dfFalseNorthing);
}

// Takes no parameters, so nothing but the definition's geographic part distinguishes one use from
// another.
int YSpatialReference::SetIGH() {
    return CallOn<&G::eYSRef_SetIGH>(Driver(), kFailureCode, m_hDriverObject);
}

int YSpatialReference::SetGS(double dfCentralMeridian, double dfFalseEasting,
                             double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetGS>(Driver(), kFailureCode, m_hDriverObject, dfCentralMeridian,
                                    dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetGaussSchreiberTMercator(double dfCenterLat, double dfCenterLong,
                                                  double dfScale, double dfFalseEasting,
                                                  double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetGaussSchreiberTMercator>(Driver(), kFailureCode, m_hDriverObject,
                                                         dfCenterLat, dfCenterLong, dfScale,
                                                         dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetGnomonic(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                                   double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetGnomonic>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                          dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

// SetOM and SetHOMAC take the same seven arguments in the same order and differ just in the entry
// they call, so picking the wrong one of the three compiles and gives another projection.
int YSpatialReference::SetHOM(double dfCenterLat, double dfCenterLong, double dfAzimuth,
                              double dfRectToSkew, double dfScale, double dfFalseEasting,
                              double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetHOM>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                     dfCenterLong, dfAzimuth, dfRectToSkew, dfScale, dfFalseEasting,
                                     dfFalseNorthing);
}

// Describes the central line by two points instead of an azimuth. Each point is given as latitude
// and then longitude, the reverse of x and y order.
int YSpatialReference::SetHOM2PNO(double dfCenterLat, double dfLat1, double dfLong1, double dfLat2,
                                  double dfLong2, double dfScale, double dfFalseEasting,
                                  double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetHOM2PNO>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                         dfLat1, dfLong1, dfLat2, dfLong2, dfScale, dfFalseEasting,
                                         dfFalseNorthing);
}

int YSpatialReference::SetOM(double dfCenterLat, double dfCenterLong, double dfAzimuth,
                             double dfRectToSkew, double dfScale, double dfFalseEasting,
                             double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetOM>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                    dfCenterLong, dfAzimuth, dfRectToSkew, dfScale, dfFalseEasting,
                                    dfFalseNorthing);
}

int YSpatialReference::SetHOMAC(double dfCenterLat, double dfCenterLong, double dfAzimuth,
                                double dfRectToSkew, double dfScale, double dfFalseEasting,
                                double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetHOMAC>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                       dfCenterLong, dfAzimuth, dfRectToSkew, dfScale,
                                       dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetIWMPolyconic(double dfLat1, double dfLat2, double dfCenterLong,
                                       double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetIWMPolyconic>(Driver(), kFailureCode, m_hDriverObject, dfLat1,
                                              dfLat2, dfCenterLong, dfFalseEasting,
                                              dfFalseNorthing);
}

// The pseudo standard parallel stands between the azimuth and the scale, at the place where SetHOM
// has its rectified-to-skew angle.
int YSpatialReference::SetKrovak(double dfCenterLat, double dfCenterLong, double dfAzimuth,
                                 double dfPseudoStdParallelLat, double dfScale,
                                 double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetKrovak>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                        dfCenterLong, dfAzimuth, dfPseudoStdParallelLat, dfScale,
                                        dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetLAEA(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                               double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetLAEA>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                      dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

// The form with two standard parallels, which come first and take the place of a scale factor.
// SetLCC1SP has a scale instead, as its third argument, and starts with the centre.
int YSpatialReference::SetLCC(double dfStdP1, double dfStdP2, double dfCenterLat,
                              double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetLCC>(Driver(), kFailureCode, m_hDriverObject, dfStdP1, dfStdP2,
                                     dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetLCC1SP(double dfCenterLat, double dfCenterLong, double dfScale,
                                 double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetLCC1SP>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                        dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
}

// Has the argument list of SetLCC but sets the Belgian variant, whose results differ slightly, so
// the two are not interchangeable.
int YSpatialReference::SetLCCB(double dfStdP1, double dfStdP2, double dfCenterLat,
                               double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetLCCB>(Driver(), kFailureCode, m_hDriverObject, dfStdP1, dfStdP2,
                                      dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetMC(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                             double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetMC>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                    dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

// Uses a scale at the origin, while SetMercator2SP below takes a standard parallel as its first
// argument. Both have five doubles, so a call moved from one to the other still compiles with
// shifted meanings.
int YSpatialReference::SetMercator(double dfCenterLat, double dfCenterLong, double dfScale,
                                   double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetMercator>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                          dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetMercator2SP(double dfStdP1, double dfCenterLat, double dfCenterLong,
                                      double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetMercator2SP>(Driver(), kFailureCode, m_hDriverObject, dfStdP1,
                                             dfCenterLat, dfCenterLong, dfFalseEasting,
                                             dfFalseNorthing);
}

int YSpatialReference::SetMollweide(double dfCentralMeridian, double dfFalseEasting,
                                    double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetMollweide>(Driver(), kFailureCode, m_hDriverObject,
                                           dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetNZMG(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                               double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetNZMG>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                      dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetOS(double dfOriginLat, double dfCMeridian, double dfScale,
                             double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetOS>(Driver(), kFailureCode, m_hDriverObject, dfOriginLat,
                                    dfCMeridian, dfScale, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetOrthographic(double dfCenterLat, double dfCenterLong,
                                       double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetOrthographic>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                              dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetPolyconic(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                                    double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetPolyconic>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                           dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

// Shares its arguments with SetStereographic; this one is the polar form, and the sign of
// dfCenterLat tells the north pole from the south.
int YSpatialReference::SetPS(double dfCenterLat, double dfCenterLong, double dfScale,
                             double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetPS>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                    dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetRobinson(double dfCenterLong, double dfFalseEasting,
                                   double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetRobinson>(Driver(), kFailureCode, m_hDriverObject, dfCenterLong,
                                          dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetSinusoidal(double dfCenterLong, double dfFalseEasting,
                                     double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetSinusoidal>(Driver(), kFailureCode, m_hDriverObject, dfCenterLong,
                                            dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetStereographic(double dfCenterLat, double dfCenterLong, double dfScale,
                                        double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetStereographic>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                               dfCenterLong, dfScale, dfFalseEasting,
                                               dfFalseNorthing);
}

int YSpatialReference::SetSOC(double dfLatitudeOfOrigin, double dfCentralMeridian,
                              double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetSOC>(Driver(), kFailureCode, m_hDriverObject, dfLatitudeOfOrigin,
                                     dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
}

// The general transverse Mercator. SetTMSO takes the same arguments for the south-oriented form,
// in which the axes point the other way, so mixing the two reverses coordinates.
int YSpatialReference::SetTM(double dfCenterLat, double dfCenterLong, double dfScale,
                             double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetTM>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                    dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
}

// The variant's name takes the place of the standard projection name; the remaining arguments are
// those of SetTM.
int YSpatialReference::SetTMVariant(const char* pszVariantName, double dfCenterLat,
                                    double dfCenterLong, double dfScale, double dfFalseEasting,
                                    double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetTMVariant>(Driver(), kFailureCode, m_hDriverObject, pszVariantName,
                                           dfCenterLat, dfCenterLong, dfScale, dfFalseEasting,
                                           dfFalseNorthing);
}

int YSpatialReference::SetTMG(double dfCenterLat, double dfCenterLong, double dfFalseEasting,
                              double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetTMG>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                     dfCenterLong, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetTMSO(double dfCenterLat, double dfCenterLong, double dfScale,
                               double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetTMSO>(Driver(), kFailureCode, m_hDriverObject, dfCenterLat,
                                      dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
}

// The two points are latitude and longitude pairs, as in SetHOM2PNO, and no centre is passed
// because the points fix the projection.
int YSpatialReference::SetTPED(double dfLat1, double dfLong1, double dfLat2, double dfLong2,
                               double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetTPED>(Driver(), kFailureCode, m_hDriverObject, dfLat1, dfLong1,
                                      dfLat2, dfLong2, dfFalseEasting, dfFalseNorthing);
}

int YSpatialReference::SetVDG(double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetVDG>(Driver(), kFailureCode, m_hDriverObject, dfCenterLong,
                                     dfFalseEasting, dfFalseNorthing);
}

// Stands for a full set of transverse Mercator values. Zone 17 has its central meridian at 17 * 6
// - 183 = -81 degrees, with scale 0.9996 and false easting 500000; the false northing is 0 with
// bNorth nonzero and 10000000 with bNorth 0.
int YSpatialReference::SetUTM(int nZone, int bNorth) {
    return CallOn<&G::eYSRef_SetUTM>(Driver(), kFailureCode, m_hDriverObject, nZone, bNorth);
}

// The zone is recognised from the projection parameters, and 0 means that they do not form a UTM
// zone. pbNorth has meaning just for a positive result; IsUTM depends on 0 and the failure code
// both being non-positive.
int YSpatialReference::GetUTMZone(int* pbNorth) const {
    return CallOn<&G::eYSRef_GetUTMZone>(m_pDriver, kFailureCode, m_hDriverObject, pbNorth);
}

// nVariation selects the member of the Wagner family. The second argument is a latitude, while
// SetEckert has the central meridian in that place.
int YSpatialReference::SetWagner(int nVariation, double dfCenterLat, double dfFalseEasting,
                                 double dfFalseNorthing) {
    return CallOn<&G::eYSRef_SetWagner>(Driver(), kFailureCode, m_hDriverObject, nVariation,
                                        dfCenterLat, dfFalseEasting, dfFalseNorthing);
}

// bNAD83 chooses between the NAD83 and NAD27 versions of the zone. The override name and factor
// belong together, the factor being metres per unit, and replace the zone's usual unit.
int YSpatialReference::SetStatePlane(int nZone, int bNAD83, const char* pszOverrideUnitName,
                                     double dfOverrideUnit) {
    return CallOn<&G::eYSRef_SetStatePlane>(Driver(), kFailureCode, m_hDriverObject, nZone, bNAD83,
                                            pszOverrideUnitName, dfOverrideUnit);
}

// Despite the name, the result does not pass through KeepTypeAfterImport, so the coordinate type
// is not updated here, and the same holds for the Wisconsin form below. A caller that needs the
// type has to set it after a result of 0.
int YSpatialReference::ImportFromESRIStatePlaneWKT(int nCode, const char* pszDatumName,
                                                   const char* pszUnitsName, int nPCSCode,
                                                   const char* pszCSName) {
    return CallOn<&G::eYSRef_ImportFromESRIStatePlaneWKT>(Driver(), kFailureCode, m_hDriverObject,
                                                          nCode, pszDatumName, pszUnitsName,
                                                          nPCSCode, pszCSName);
}

int YSpatialReference::ImportFromESRIWisconsinWKT(const char* pszPrjName, double dfCentralMeridian,
                                                  double dfLatOfOrigin, const char* pszUnitsName,
                                                  const char* pszCSName) {
    return CallOn<&G::eYSRef_ImportFromESRIWisconsinWKT>(Driver(), kFailureCode, m_hDriverObject,
                                                         pszPrjName, dfCentralMeridian,
                                                         dfLatOfOrigin, pszUnitsName, pszCSName);
}
}  // namespace CC
