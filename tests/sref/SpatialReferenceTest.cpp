/*
 * Exercises the driver's spatial reference on top of GDAL: the coordinate type that each import or
 * edit leaves behind, the live-instance count, the axis order used in transformations and the
 * results of the YString wrappers. Two table-driven suites share one body each: a row supplies a
 * function that performs the operation or builds the object, and the body checks the outcome. The
 * count tests read the class-wide m_nSRCount and expect it to be zero on entry, so a test must
 * destroy its instances before it returns. Tests that provoke GDAL errors on purpose hold a
 * QuietErrors object while they do so.
 */
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "SrefTestSupport.h"
#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSRSNode.h"
#include "driver/sref/YSpatialReference.h"

using CCPlugIns::YSpatialReference;
using sreftest::QuietErrors;

namespace {

// Has neither AXIS nor AUTHORITY nodes. The SetRoot test edits the name inside SPHEROID, so that
// node has to stay.
const char* const kWgs84Wkt =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
// The same system in the ESRI dialect, with the GCS_ and D_ name prefixes that importFromESRI has
// to cope with.
const char* const kEsriWgs84 =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
    "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
// A code that the EPSG database does not hold, so importFromEPSG fails at the lookup and not
// because of the object's state.
const int kUnresolvableEpsg = 99999999;

// ---------------------------------------------------------------------------------------------
// Coordinate type: one row per rule of the member table.

struct CoordTypeCase {
    const char* name;
    int initialType;
    bool startDefined;  // the object holds EPSG 4326 before the operation
    // Every row returns a plain int so that calls with different result types fit one signature;
    // OGRErr is itself an int.
    std::function<int(YSpatialReference&)> operation;  // returns GDAL's code
    int expectedType;
    bool expectSuccess;
};

// googletest prints the parameter of a failing row with this operator; without it the report would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const CoordTypeCase& c) { return os << c.name; }

class CoordTypeRule : public ::testing::TestWithParam<CoordTypeCase> {};

TEST_P(CoordTypeRule, FollowsTheMemberTable) {
    const CoordTypeCase& c = GetParam();
    QuietErrors quiet;
    YSpatialReference srs;
    if (c.startDefined) {
        // The qualified name calls GDAL's own import and bypasses the driver's, so the starting
        // definition does not depend on the code under test.
        ASSERT_EQ(OGRERR_NONE, srs.OGRSpatialReference::importFromEPSG(4326));
    }
    // Set after the definition is in place, so that nothing done while preparing the object can
    // disturb the row's starting type.
    srs.SetCoordType(c.initialType);

    const int code = c.operation(srs);

    // Only success or failure is compared. The code is printed but not fixed, because the rows
    // leave open which GDAL error comes back.
    EXPECT_EQ(c.expectSuccess, code == OGRERR_NONE) << "code " << code;
    EXPECT_EQ(c.expectedType, srs.GetCoordType());
}

// Rows that expect a change start from a different type, so an operation that forgot to write the
// type cannot pass. Traced for UtmRejectedResets: the object holds EPSG 4326 and type 3, SetUTM
// refuses zone 61 because zones run from 1 to 60, and the type falls to 0. Proj4BadKeepsType also
// fails on a defined object, but its type stays at 1, which separates the success-only rule from
// the reset rule.
const CoordTypeCase kCoordTypeCases[] = {
    // Empty check: 2 without a root whatever the code, else 3 on success, else unchanged.
    {"WktValid", 0, false, [](YSpatialReference& s) { return s.importFromWkt(kWgs84Wkt); }, 3,
     true},
    {"WktGarbageEmpties", 1, true, [](YSpatialReference& s) { return s.importFromWkt("garbage"); },
     2, false},
    {"WktEmptyText", 3, false, [](YSpatialReference& s) { return s.importFromWkt(""); }, 2, false},
    {"EpsgValid", 1, false, [](YSpatialReference& s) { return s.importFromEPSG(32633); }, 3, true},
    {"EpsgUnknownOnEmpty", 3, false,
     [](YSpatialReference& s) { return s.importFromEPSG(kUnresolvableEpsg); }, 2, false},
    // GDAL empties the definition when the code is unknown, whatever it held before.
    {"EpsgUnknownOnDefined", 1, true,
     [](YSpatialReference& s) { return s.importFromEPSG(kUnresolvableEpsg); }, 2, false},
    // Success only.
    {"EsriValid", 0, false, [](YSpatialReference& s) { return s.importFromESRI(kEsriWgs84); }, 3,
     true},
    {"EsriBad", 1, false, [](YSpatialReference& s) { return s.importFromESRI("nonsense"); }, 1,
     false},
    {"Proj4Valid", 0, false,
     [](YSpatialReference& s) { return s.importFromProj4("+proj=longlat +datum=WGS84"); }, 3, true},
    {"Proj4BadKeepsType", 1, true,
     [](YSpatialReference& s) { return s.importFromProj4("+proj=nonsense"); }, 1, false},
    {"XmlBadKeepsType", 1, false, [](YSpatialReference& s) { return s.importFromXML("<x/>"); }, 1,
     false},
    // Success or reset.
    {"UtmValid", 0, false, [](YSpatialReference& s) { return s.SetUTM(33, TRUE); }, 3, true},
    {"UtmRejectedResets", 3, true, [](YSpatialReference& s) { return s.SetUTM(61, TRUE); }, 0,
     false},
    {"WellKnownValid", 1, false, [](YSpatialReference& s) { return s.SetWellKnownGeogCS("WGS84"); },
     3, true},
    {"WellKnownUnknownResets", 3, true,
     [](YSpatialReference& s) { return s.SetWellKnownGeogCS("Nonsense"); }, 0, false},
    {"Towgs84OnGeog", 1, true, [](YSpatialReference& s) { return s.SetTOWGS84(1, 2, 3); }, 3, true},
    {"Towgs84OnEmptyResets", 3, false, [](YSpatialReference& s) { return s.SetTOWGS84(1, 2, 3); },
     0, false},
    // Editing operations never touch the type.
    {"ClearKeeps3", 3, true,
     [](YSpatialReference& s) {
         // Clear gives no result, so the row supplies the success code. The definition is gone
         // afterwards while the type still reads 3, so a type of 3 alone does not prove that a
         // definition exists.
         s.Clear();
         return OGRERR_NONE;
     },
     3, true},
    {"SetFromUserInputKeeps", 0, false,
     [](YSpatialReference& s) { return s.SetFromUserInput("EPSG:4326"); }, 0, true},
    {"SetProjCSKeeps", 1, true, [](YSpatialReference& s) { return s.SetProjCS("p"); }, 1, true},
    {"SetNodeKeeps", 2, true, [](YSpatialReference& s) { return s.SetNode("GEOGCS", "renamed"); },
     2, true},
};

// The lambda makes each row's name the suffix of its test name, so names must be unique and
// consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SpatialReference, CoordTypeRule, ::testing::ValuesIn(kCoordTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same text gives type 3 through importFromWkt but type 0 through the constructor. Code that
// relies on the type must import explicitly or call SetCoordType.
TEST(SpatialReference, TextConstructorImportsButLeavesTypeNotSet) {
    YSpatialReference fresh;
    EXPECT_EQ(0, fresh.GetCoordType());
    // Asked twice on purpose: the first null answer must not leave a node behind that the second
    // call would return.
    EXPECT_EQ(nullptr, fresh.GetRoot());
    EXPECT_EQ(nullptr, fresh.GetRoot());

    YSpatialReference fromText(kWgs84Wkt);
    EXPECT_EQ(0, fromText.GetCoordType());
    EXPECT_TRUE(fromText.IsGeographic());
    EXPECT_NE(nullptr, fromText.GetRoot());
}

// A pointer to the driver object can serve as a GDAL handle without adjustment only while the
// OGRSpatialReference part sits at the very start of the object. Reordering the base classes could
// break this.
TEST(SpatialReference, HandleIsTheGdalObject) {
    YSpatialReference srs;
    OGRSpatialReference* gdal = &srs;
    // Both sides go through void because a comparison of the typed pointers would first convert
    // &srs to the base type and so hide any offset.
    EXPECT_EQ(static_cast<void*>(&srs), static_cast<void*>(gdal));
    EXPECT_EQ(&srs, static_cast<YSpatialReference*>(gdal));
}

// If a copy or an assignment took over the source's driver pointer, the new object would answer
// for the source and be left with a dangling pointer once the source is destroyed.
TEST(SpatialReference, FacadePartStandsForTheObjectsOwnGdalPart) {
    YSpatialReference srs(kWgs84Wkt);
    YSpatialReference copy(srs);
    YSpatialReference assigned;
    assigned = srs;
    for (YSpatialReference* object : {&srs, &copy, &assigned})
        EXPECT_EQ(static_cast<OGRSpatialReference*>(object), object->GetDriverObject());

    // The driver class's own operations answer through the facade interface too.
    CC::YSpatialReference& facade = copy;
    // The type is 0 because srs came from the text constructor and the copy carried its type
    // along.
    EXPECT_EQ(0, facade.GetCoordType());
    EXPECT_EQ(TRUE, facade.IsGeographic());
    // The qualified call yields GDAL's own root, so equal pointers show that the facade hands out
    // that very node and not a duplicate.
    EXPECT_EQ(copy.OGRSpatialReference::GetRoot(), facade.GetRoot());
}

// A copy construction raises the live count by one, while an assignment leaves it alone because no
// object comes into being.
TEST(SpatialReference, CopyAndAssignmentCarryTheTypeAndAreIndependent) {
    YSpatialReference source;
    ASSERT_EQ(OGRERR_NONE, source.importFromEPSG(32633));
    const int liveBefore = YSpatialReference::m_nSRCount;

    YSpatialReference copy(source);
    EXPECT_EQ(liveBefore + 1, YSpatialReference::m_nSRCount);
    EXPECT_EQ(3, copy.GetCoordType());

    YSpatialReference assigned;
    // Differs from the source's 3, so the later check can only pass if the assignment really
    // carries the type over.
    assigned.SetCoordType(1);
    // Read again because constructing copy and assigned has raised the count since liveBefore was
    // taken.
    const int liveBeforeAssign = YSpatialReference::m_nSRCount;
    assigned = source;
    EXPECT_EQ(liveBeforeAssign, YSpatialReference::m_nSRCount);
    EXPECT_EQ(3, assigned.GetCoordType());
    EXPECT_TRUE(assigned.IsSame(&source));

    // Both targets get a zone of their own before anything is read. If a definition were shared,
    // the source would no longer report zone 33.
    ASSERT_EQ(OGRERR_NONE, copy.SetUTM(34, TRUE));
    ASSERT_EQ(OGRERR_NONE, assigned.SetUTM(35, TRUE));
    EXPECT_EQ(33, source.GetUTMZone());
    EXPECT_EQ(34, copy.GetUTMZone());
    EXPECT_EQ(35, assigned.GetUTMZone());
}

// ---------------------------------------------------------------------------------------------
// Live-instance count and GDAL's clean-up when the last instance goes.

// GDAL state around the clean-up: a finder location (a process-wide cache, which the clean-up
// releases), and the caller thread's own pushed error handler and thread-local configuration
// option (which it must leave in force).
class CleanupProbe {
public:
    CleanupProbe() {
        CPLPushFinderLocation(sreftest_data_dir().c_str());
        CPLSetThreadLocalConfigOption(kOption, "1");
        // The address of the counter travels as the handler's user data, which lets the static
        // CountError reach this object without a global. The probe must therefore stay at its
        // address until the handler is popped.
        CPLPushErrorHandlerEx(CountError, &m_nErrors);
    }
    ~CleanupProbe() {
        // This pops whichever handler is on top for the thread, so nothing may leave another
        // handler pushed above the probe's own.
        CPLPopErrorHandler();
        CPLSetThreadLocalConfigOption(kOption, nullptr);
    }
    // The search covers the pushed finder locations, so null means that the location has been
    // released. The test data must keep finder_probe.txt for this to tell anything.
    bool FinderKnowsDataDir() const { return CPLFindFile("", "finder_probe.txt") != nullptr; }
    bool OptionSet() const { return CPLGetThreadLocalConfigOption(kOption, nullptr) != nullptr; }
    // True when an error raised now reaches the pushed handler.
    bool HandlerInForce() {
        // The comparison is relative, so the method can be called repeatedly and errors counted
        // earlier do not matter.
        const int before = m_nErrors;
        CPLError(CE_Warning, CPLE_AppDefined, "cleanup probe");
        return m_nErrors == before + 1;
    }

    // YRD_TEST_DATA names the data root; a value of /data gives /data/sref. Without it the path is
    // relative to the working directory, so the tests must then run from a sibling of the tests
    // folder.
    static std::string sreftest_data_dir() {
        const char* root = std::getenv("YRD_TEST_DATA");
        return std::string(root ? root : "../tests/data") + "/sref";
    }

private:
    // CPL_STDCALL is the calling convention GDAL expects of an error handler. The user data is
    // that of the handler being called, so the count goes to the probe that pushed it.
    static void CPL_STDCALL CountError(CPLErr, CPLErrorNum, const char*) {
        ++*static_cast<int*>(CPLGetErrorHandlerUserData());
    }

    static constexpr const char* kOption = "YRD_SREF_CLEANUP_PROBE";
    int m_nErrors = 0;
};

// Instances a to d come from four different constructors: default, text, copy and from a GDAL
// reference. The object named plain is GDAL's own class and does not count, hence 4 and not 5.
TEST(SpatialReferenceCount, CountsEveryConstructorAndDestructor) {
    // The numbers that follow are absolute, so an instance left over from another test would shift
    // all of them.
    ASSERT_EQ(0, YSpatialReference::m_nSRCount) << "a test leaked a live instance";
    {
        YSpatialReference a;
        YSpatialReference b(kWgs84Wkt);
        YSpatialReference c(b);
        OGRSpatialReference plain;
        YSpatialReference d(plain);
        EXPECT_EQ(4, YSpatialReference::m_nSRCount);
        // Destroying through the GDAL base (as GDAL's Release does) destroys the whole object.
        OGRSpatialReference* viaBase = new YSpatialReference();
        EXPECT_EQ(5, YSpatialReference::m_nSRCount);
        // Release drops the last reference and deletes through the base pointer. The count returns
        // to 4 only because the virtual destructor reaches the driver class.
        viaBase->Release();
        EXPECT_EQ(4, YSpatialReference::m_nSRCount);
    }
    EXPECT_EQ(0, YSpatialReference::m_nSRCount);
}

// The last instance holds PROJ objects of the per-thread context that its clean-up destroys;
// they must be freed before it, also when the instance only dies at process exit.
TEST(SpatialReferenceCount, LastProjectedInstanceIsFreedBeforeTheCleanUp) {
    ASSERT_EQ(0, YSpatialReference::m_nSRCount);
    // Each round makes a new last instance after the previous one has set off the clean-up, so
    // rounds two and three also show that GDAL can be used again afterwards.
    for (int round = 0; round < 3; ++round) {
        YSpatialReference utm;
        ASSERT_EQ(OGRERR_NONE, utm.importFromEPSG(32633));
        YString wkt;
        ASSERT_EQ(OGRERR_NONE, utm.exportToWkt(wkt));
        EXPECT_NE(nullptr, std::strstr(wkt.c_str(), "UTM zone 33N"));
    }
    // In the child process below, other dies while atExit is still counted, so the clean-up is
    // left to atExit, whose destructor std::exit runs. A crash at that point would end the process
    // with a status other than 0.
    EXPECT_EQ(0, YSpatialReference::m_nSRCount);

    // The same at process exit, in a child process of its own.
    EXPECT_EXIT(
        {
            static YSpatialReference atExit;
            atExit.importFromEPSG(32633);
            {
                YSpatialReference other;
                other.importFromEPSG(4326);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The count runs 2, 1, 0, and only the step to 0 may release the caches.
TEST(SpatialReferenceCount, LastInstanceReleasesGdalCachesButLeavesTheCallersThreadState) {
    ASSERT_EQ(0, YSpatialReference::m_nSRCount);
    auto first = std::make_unique<YSpatialReference>();
    auto second = std::make_unique<YSpatialReference>();
    CleanupProbe probe;
    // These three checks establish that the probe sees its state before anything is released.
    // Without them the later EXPECT_FALSE could pass merely because the data folder was not found.
    ASSERT_TRUE(probe.FinderKnowsDataDir());
    ASSERT_TRUE(probe.OptionSet());
    ASSERT_TRUE(probe.HandlerInForce());

    second.reset();
    EXPECT_TRUE(probe.FinderKnowsDataDir()) << "clean-up ran with an instance still alive";

    first.reset();
    EXPECT_FALSE(probe.FinderKnowsDataDir());
    EXPECT_TRUE(probe.OptionSet()) << "the caller's thread-local option was dropped";
    EXPECT_TRUE(probe.HandlerInForce()) << "the caller's error handler was dropped";

    // Declared last and therefore destroyed first, so the clean-up comes due a second time while
    // the probe's handler and option are still in force.
    YSpatialReference after;
    EXPECT_EQ(OGRERR_NONE, after.importFromEPSG(32633));
    EXPECT_EQ(33, after.GetUTMZone());
}

// ---------------------------------------------------------------------------------------------
// Axis order: every way of making a reference transforms (lon, lat) -> (easting, northing).

struct AxisCase {
    const char* name;
    // The result is owned by the caller, and any source object used inside the function is gone by
    // the time the test transforms with it. The route must therefore give an independent object.
    std::function<std::unique_ptr<YSpatialReference>()> makeGeographic;
};

std::ostream& operator<<(std::ostream& os, const AxisCase& c) { return os << c.name; }

class AxisOrder : public ::testing::TestWithParam<AxisCase> {};

// The central meridian of zone 33 is 15 degrees east, so longitude 15 on the equator falls on the
// false easting of 500000 with northing 0. Read in authority order, the same pair would mean
// latitude 15 and longitude 0, which lies far away from these values.
TEST_P(AxisOrder, Wgs84ToUtm33NAtLon15) {
    std::unique_ptr<YSpatialReference> geographic = GetParam().makeGeographic();
    YSpatialReference utm;
    ASSERT_EQ(OGRERR_NONE, utm.importFromEPSG(32633));

    std::unique_ptr<CCPlugIns::YCoordinateTransformation> ct(
        CCPlugIns::Ycc::CreateCoordTrans(geographic.get(), &utm));
    ASSERT_NE(nullptr, ct);
    // A wrapper alone does not show that GDAL found a transformation, so the wrapped object is
    // checked before use.
    ASSERT_NE(nullptr, ct->GetWrapped());
    double x = 0, y = 0;
    ct->TransformPt(15.0, 0.0, x, y);
    EXPECT_NEAR(500000.0, x, 1e-6);
    EXPECT_NEAR(0.0, y, 1e-6);
}

std::unique_ptr<YSpatialReference> Epsg4326() {
    auto srs = std::make_unique<YSpatialReference>();
    srs->importFromEPSG(4326);
    return srs;
}

// The two AuthorityOrdered rows switch their source to latitude first. GDAL's copy takes the axis
// mapping along, so the driver class has to restore longitude first in its own copy and
// assignment.
const AxisCase kAxisCases[] = {
    {"ImportFromEpsg", Epsg4326},
    {"TextConstructor",
     [] {
         OGRSpatialReference gdal;
         gdal.importFromEPSG(4326);
         char* wkt = nullptr;
         gdal.exportToWkt(&wkt);
         // The buffer is freed on the next line, so the constructor must be done with the text
         // when it returns.
         auto srs = std::make_unique<YSpatialReference>(wkt);
         CPLFree(wkt);
         return srs;
     }},
    {"CopyOfAuthorityOrdered",
     [] {
         auto source = Epsg4326();
         source->SetAxisMappingStrategy(OAMS_AUTHORITY_COMPLIANT);
         return std::make_unique<YSpatialReference>(*source);
     }},
    {"AssignedFromAuthorityOrdered",
     [] {
         auto source = Epsg4326();
         source->SetAxisMappingStrategy(OAMS_AUTHORITY_COMPLIANT);
         auto target = std::make_unique<YSpatialReference>();
         *target = *source;
         return target;
     }},
    {"FromPlainGdalReference",
     [] {
         OGRSpatialReference gdal;  // GDAL's default: authority order
         gdal.importFromEPSG(4326);
         return std::make_unique<YSpatialReference>(gdal);
     }},
    {"ImportedAfterClear",
     [] {
         auto srs = std::make_unique<YSpatialReference>();
         srs->importFromEPSG(32633);
         // Clear drops the projected definition, yet a later import into the same object still has
         // to give longitude first.
         srs->Clear();
         srs->SetWellKnownGeogCS("EPSG:4326");
         return srs;
     }},
};

INSTANTIATE_TEST_SUITE_P(SpatialReference, AxisOrder, ::testing::ValuesIn(kAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// YString wrappers.

TEST(SpatialReferenceWrappers, ExportsFillTheStringAndPassTheCode) {
    YSpatialReference utm;
    ASSERT_EQ(OGRERR_NONE, utm.importFromEPSG(32633));
    YString text;
    EXPECT_EQ(OGRERR_NONE, utm.exportToWkt(text));
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(0, std::string(text).rfind("PROJCS[\"WGS 84 / UTM zone 33N\"", 0));
    // FALSE switches GDAL's simplification off, so the complete definition is written over several
    // lines.
    EXPECT_EQ(OGRERR_NONE, utm.exportToPrettyWkt(text, FALSE));
    EXPECT_NE(std::string::npos, std::string(text).find("\n"));
    EXPECT_EQ(OGRERR_NONE, utm.exportToProj4(text));
    EXPECT_NE(std::string::npos, std::string(text).find("+proj=utm +zone=33"));
    EXPECT_EQ(OGRERR_NONE, utm.exportToXML(text));
    EXPECT_NE(std::string::npos, std::string(text).find("gml:ProjectedCRS"));

    YString projection, units;
    double* parameters = nullptr;
    // The two texts are managed by their YStrings, but the parameter array is allocated by GDAL
    // and passes to the caller, who frees it with CPLFree.
    EXPECT_EQ(OGRERR_NONE, utm.exportToPCI(projection, units, &parameters));
    EXPECT_EQ(0, std::string(projection).rfind("UTM", 0));
    EXPECT_STREQ("METRE", units);
    ASSERT_NE(nullptr, parameters);
    CPLFree(parameters);
}

TEST(SpatialReferenceWrappers, ExportsOfEmptyOrUnsupportedDefinitionsGiveEmptyText) {
    QuietErrors quiet;
    YSpatialReference empty;
    // Preloaded so that an export that leaves its argument alone is noticed: old text must not
    // survive an empty result.
    YString text("stale");
    const int code = empty.exportToWkt(text);
    char* raw = nullptr;
    // The expected code is taken from GDAL's own export, because the wrapper's rule is to pass the
    // code on, whatever it is.
    EXPECT_EQ(empty.OGRSpatialReference::exportToWkt(&raw), code);
    CPLFree(raw);
    EXPECT_STREQ("", text);

    YSpatialReference local;
    // A local system is a valid definition that GDAL cannot express as XML, so this covers a
    // failing export from a non-empty object.
    ASSERT_EQ(OGRERR_NONE, local.SetLocalCS("site grid"));
    text = "stale";
    EXPECT_NE(OGRERR_NONE, local.exportToXML(text));
    EXPECT_STREQ("", text);
}

// Missing items come back in two ways: an attribute value is an empty string, while authority
// lookups and nodes are null. Callers must test the latter before they use them.
TEST(SpatialReferenceWrappers, QueriesReportMissingItemsAsEmptyOrNull) {
    YSpatialReference geographic;
    ASSERT_EQ(OGRERR_NONE, geographic.importFromEPSG(4326));
    EXPECT_STREQ("WGS 84", geographic.GetAttrValue(YString("GEOGCS"), 0));
    EXPECT_STREQ("", geographic.GetAttrValue(YString("PROJCS"), 0));
    EXPECT_STREQ("4326", geographic.GetAuthorityCode(YString("GEOGCS")));
    EXPECT_STREQ("EPSG", geographic.GetAuthorityName(YString("GEOGCS")));
    EXPECT_EQ(nullptr, geographic.GetAuthorityCode(YString("PROJCS")));
    EXPECT_EQ(nullptr, geographic.GetAttrNode(YString("PROJCS")));
    ASSERT_NE(nullptr, geographic.GetAttrNode(YString("DATUM")));
    EXPECT_STREQ("WGS_1984", geographic.GetAttrNode(YString("DATUM"))->GetChild(0)->GetValue());

    // Receives a pointer to a name that the reference keeps, so it is not freed here.
    char* unitName = nullptr;
    EXPECT_NEAR(0.0174532925199433, geographic.GetAngularUnits(&unitName), 1e-15);
    EXPECT_STREQ("degree", unitName);
    EXPECT_DOUBLE_EQ(6378137.0, geographic.GetSemiMajor());
    EXPECT_EQ(0, geographic.IsSameGeogCS(nullptr));
    EXPECT_EQ(OGRERR_FAILURE, geographic.CopyGeogCSFrom(nullptr));
}

// 32633 and 32733 are zone 33 north and south. 3857 is projected but not UTM, so a check for a
// projected system alone would fail that row.
TEST(SpatialReferenceWrappers, IsUtmForBothHemispheresOnly) {
    struct {
        int epsg;
        int expected;
    } const cases[] = {{32633, 1}, {32733, 1}, {4326, 0}, {3857, 0}};
    for (const auto& c : cases) {
        YSpatialReference srs;
        ASSERT_EQ(OGRERR_NONE, srs.importFromEPSG(c.epsg));
        EXPECT_EQ(c.expected, srs.IsUTM()) << "EPSG " << c.epsg;
    }
}

TEST(SpatialReferenceTree, SetRootTakesANodeAndNoticesLaterEdits) {
    auto* node = new CCPlugIns::YSRSNode();
    const std::string wkt = kWgs84Wkt;
    // importFromWkt moves the pointer forward as it reads, so it needs a variable of its own while
    // wkt keeps the text alive.
    const char* cursor = wkt.c_str();
    ASSERT_EQ(OGRERR_NONE, node->importFromWkt(&cursor));

    YSpatialReference srs;
    srs.SetRoot(node);  // the reference takes the node over
    ASSERT_NE(nullptr, srs.GetRoot());
    EXPECT_STREQ("GEOGCS", srs.GetRoot()->GetValue());
    EXPECT_TRUE(srs.IsGeographic());

    // An edit deep inside the adopted tree reaches GDAL's definition.
    srs.GetAttrNode("SPHEROID")->GetChild(0)->SetValue("Renamed spheroid");
    // The edit was made on the node and not through srs. It shows up in the export only if the
    // adopted tree still tells its reference about changes.
    EXPECT_NE(std::string::npos, sreftest::ExportWkt(srs).find("Renamed spheroid"));
}

}  // namespace
