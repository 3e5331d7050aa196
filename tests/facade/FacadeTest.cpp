// The facade classes through the loaded table of the driver beside this executable in
// CCDrivers/.

#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_error.h>
#include <ogr_spatialref.h>

#include <functional>
#include <memory>
#include <string>

#include "facade/CCCoordinateTransformation.h"
#include "facade/CCSRSNode.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccGlobal.h"
#include "runtime/YPlatform.h"
#include "runtime/YRDGlobal.h"

namespace {

// Both the WKT and the ESRI import cases read this text. It is a bare geographic definition
// without AUTHORITY nodes.
constexpr const char kWgs84Wkt[] =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";

// SetUp fetches the global table and stops the test before its body when the table is missing or
// incomplete, so the bodies use table without checking it.
class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GDAL messages of the failure cases stay off the test log.
        previousHandler = CPLSetErrorHandler(CPLQuietErrorHandler);
        table = GetYRDccGlobal();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->m_bInitialized) << "the driver does not export all entry points";
    }
    // This runs even when an assertion in SetUp failed. SetUp installs the quiet handler before
    // its assertions, so previousHandler has been filled in by then.
    void TearDown() override { CPLSetErrorHandler(previousHandler); }

    // The driver's count of live spatial references.
    int LiveDriverReferences() const {
        // The mangled name is that of the static member CCPlugIns::YSpatialReference::m_nSRCount,
        // looked up in the loaded driver. If the symbol is missing the result is -1 at each call,
        // so a test must also expect a rise in the count, or it would compare -1 with -1 and pass.
        auto* count = static_cast<int*>(YPlatform::FindSymbol(
            table->m_hDriver, "_ZN9CCPlugIns17YSpatialReference10m_nSRCountE"));
        return count != nullptr ? *count : -1;
    }

    YRDccGlobal* table = nullptr;
    CPLErrorHandler previousHandler = nullptr;
};

TEST_F(FacadeTest, ResourceFolderResolvesCsvTables) {
    // A std::string copy is kept because the folder is changed below and has to be put back from
    // this value.
    const std::string folder = GetYRDGlobal()->m_ResourceFolder.c_str();
    EXPECT_EQ(std::string(CSVFilename("gcs.csv")), folder + "/gcs.csv");
    // The empty default makes an unset option fail the comparison.
    EXPECT_STREQ(CPLGetConfigOption("GDAL_FILENAME_IS_UTF8", ""), "NO");

    // Folders beyond any fixed buffer are resolved in full.
    const std::string longFolder = "/tmp/" + std::string(600, 'r');
    // The folder is 605 characters long, and the file name brings the path to 622. The test never
    // creates the folder: only the resolved path matters.
    ASSERT_TRUE(table->eYRDccHandleInitialize(YString(longFolder.c_str()), nullptr));
    EXPECT_EQ(std::string(CSVFilename("pcs.override.csv")), longFolder + "/pcs.override.csv");
    // The resource folder outlives this test, so the old one is restored; otherwise later imports
    // by EPSG code would look for their tables under the long path. The next line checks the
    // result.
    table->eYRDccHandleInitialize(YString(folder.c_str()), nullptr);
    EXPECT_EQ(std::string(CSVFilename("gcs.csv")), folder + "/gcs.csv");
}

// One importer call and what it must leave behind: bSucceeds stands for a return code of 0, and
// nCoordType is the coordinate type expected afterwards, on failure as well.
struct ImportCase {
    const char* pszName;
    std::function<int(CC::YSpatialReference&)> import;
    bool bSucceeds;
    int nCoordType;
};

TEST_F(FacadeTest, ImportersKeepTheCoordinateType) {
    const ImportCase cases[] = {
        {"EPSG 4326", [](auto& sr) { return sr.importFromEPSG(4326); }, true, 3},
        {"unknown EPSG", [](auto& sr) { return sr.importFromEPSG(999999); }, false, 0},
        {"PROJ.4", [](auto& sr) { return sr.importFromProj4("+proj=longlat +datum=WGS84"); }, true,
         3},
        {"bad PROJ.4", [](auto& sr) { return sr.importFromProj4("+proj=nonsense"); }, false, 0},
        {"WKT", [](auto& sr) { return sr.importFromWkt(YString(kWgs84Wkt)); }, true, 3},
        {"WKT without a tree", [](auto& sr) { return sr.importFromWkt(YString("BOGUS[")); }, false,
         2},
        {"ESRI", [](auto& sr) { return sr.importFromESRI(YString(kWgs84Wkt)); }, true, 3},
        {"well-known name", [](auto& sr) { return sr.SetWellKnownGeogCS("WGS84"); }, true, 3},
        {"unknown name", [](auto& sr) { return sr.SetWellKnownGeogCS("Nowhere"); }, false, 0},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CC::YSpatialReference sr;
        ASSERT_NE(sr.GetDriverObject(), nullptr);
        // The type starts at 1, a value that no case expects, so an importer that leaves it alone
        // is caught whether it succeeds or fails.
        sr.SetCoordType(1);
        const int nCode = c.import(sr);
        EXPECT_EQ(nCode == 0, c.bSucceeds) << nCode;
        EXPECT_EQ(sr.GetCoordType(), c.nCoordType);
    }
}

TEST_F(FacadeTest, QueriesAndComparisons) {
    CC::YSpatialReference geographic;
    CC::YSpatialReference same;
    CC::YSpatialReference projected;
    ASSERT_EQ(geographic.importFromEPSG(4326), 0);
    ASSERT_EQ(same.importFromEPSG(4326), 0);
    ASSERT_EQ(projected.importFromEPSG(32633), 0);

    EXPECT_EQ(geographic.IsSame(&same), 1);
    EXPECT_EQ(geographic.IsSame(&projected), 0);
    // A null argument counts as a different reference.
    EXPECT_EQ(geographic.IsSame(nullptr), 0);
    EXPECT_EQ(geographic.IsGeographic(), 1);
    // A node that the definition lacks gives an empty string.
    EXPECT_STREQ(geographic.GetAttrValue(YString("PROJCS"), 0).c_str(), "");
    EXPECT_STREQ(geographic.GetAttrValue(YString("GEOGCS"), 0).c_str(), "WGS 84");
    EXPECT_STREQ(geographic.GetAuthorityCode("GEOGCS"), "4326");
    EXPECT_DOUBLE_EQ(geographic.GetSemiMajor(), 6378137.0);

    // Starting at 0 shows that GetUTMZone itself wrote the 1 for the northern hemisphere.
    int bNorth = 0;
    EXPECT_EQ(projected.GetUTMZone(&bNorth), 33);
    EXPECT_EQ(bNorth, 1);
    EXPECT_EQ(projected.IsUTM(), 1);
    EXPECT_EQ(geographic.IsUTM(), 0);
    EXPECT_EQ(projected.IsSameGeogCS(&geographic), 1);
    // FindProjParm returns a position, or -1 for a parameter that is absent. Only presence is
    // checked here, as the order of the parameters is not part of the test.
    EXPECT_GE(projected.FindProjParm("central_meridian"), 0);
    EXPECT_EQ(projected.FindProjParm("standard_parallel_1"), -1);
    // The central meridian of UTM zone 33 is 6 * 33 - 183 = 15 degrees.
    EXPECT_DOUBLE_EQ(projected.GetProjParm("central_meridian"), 15.0);
}

TEST_F(FacadeTest, TextExportsFillStringsAndReleaseBuffers) {
    CC::YSpatialReference projected;
    ASSERT_EQ(projected.importFromEPSG(32633), 0);

    YString xml;
    EXPECT_EQ(projected.exportToXML(xml), 0);
    EXPECT_NE(std::string(xml.c_str()).find("<gml:"), std::string::npos);

    YString projection;
    YString units;
    double* padfParams = nullptr;
    EXPECT_EQ(projected.exportToPCI(projection, units, &padfParams), 0);
    EXPECT_STREQ(units.c_str(), "METRE");
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix "UTM".
    EXPECT_EQ(std::string(projection.c_str()).rfind("UTM", 0), 0u) << projection.c_str();
    // The parameter array is allocated by the export and belongs to the caller.
    CPLFree(padfParams);

    CC::YSpatialReference empty;
    // The string starts with text in it so that the last check proves an empty reference clears
    // its target instead of leaving old content there.
    YString wkt("left over");
    projected.exportToWkt(wkt);
    EXPECT_NE(wkt.GetLength(), 0);
    empty.exportToWkt(wkt);
    EXPECT_EQ(wkt.GetLength(), 0);
}

TEST_F(FacadeTest, ClonesAndAssignmentLeaveNoDriverObjectBehind) {
    const int nBaseline = LiveDriverReferences();
    {
        CC::YSpatialReference projected;
        ASSERT_EQ(projected.importFromEPSG(32633), 0);

        // Both clone calls hand a new object to the caller, so unique_ptr deletes them before the
        // final count.
        std::unique_ptr<CC::YSpatialReference> geog(projected.CloneGeogCS());
        ASSERT_NE(geog, nullptr);
        EXPECT_EQ(geog->IsGeographic(), 1);
        EXPECT_EQ(geog->IsProjected(), 0);

        std::unique_ptr<CC::YSpatialReference> copy(projected.Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->GetDriverObject(), projected.GetDriverObject());
        // Changing the zone of the copy must not reach the original, which stays in zone 33.
        EXPECT_EQ(copy->SetUTM(34), 0);
        EXPECT_EQ(projected.GetUTMZone(), 33);

        CC::YSpatialReference assigned;
        // Assignment copies the definition but not the driver object: two facades sharing one
        // would both stand for the same object.
        assigned = *copy;
        EXPECT_EQ(assigned.GetUTMZone(), 34);
        EXPECT_NE(assigned.GetDriverObject(), copy->GetDriverObject());
        CC::YSpatialReference copied(assigned);
        EXPECT_EQ(copied.IsSame(&assigned), 1);
        // Five references are alive here, each with its own driver object: projected, geog, copy,
        // assigned and copied.
        EXPECT_EQ(LiveDriverReferences(), nBaseline + 5);
    }
    // The inner scope has ended, so all five must have been released.
    EXPECT_EQ(LiveDriverReferences(), nBaseline);
}

TEST_F(FacadeTest, DriverObjectsTravelThroughTheTableToThemselves) {
    OGRSpatialReference* handle = table->eYSRef_Create(nullptr);
    ASSERT_NE(handle, nullptr);
    // An object made by the driver is itself a facade reference as well, and its driver object is
    // its own address rather than a second object.
    auto* driverObject = dynamic_cast<CC::YSpatialReference*>(handle);
    ASSERT_NE(driverObject, nullptr);
    EXPECT_EQ(driverObject->GetDriverObject(), handle);

    ASSERT_EQ(driverObject->importFromEPSG(4978), 0);
    EXPECT_EQ(driverObject->IsGeocentric(), 1);  // not overridden: through the table

    // Assignment keeps the object standing for itself and copies the definition.
    CC::YSpatialReference geographic;
    ASSERT_EQ(geographic.importFromEPSG(4326), 0);
    *driverObject = geographic;
    // Taking over the other object's handle here would leave driverObject standing for geographic,
    // whose lifetime it does not control.
    EXPECT_EQ(driverObject->GetDriverObject(), handle);
    EXPECT_EQ(driverObject->IsSame(&geographic), 1);
    EXPECT_EQ(driverObject->GetCoordType(), 3);

    // The object came from the table's create function and goes back through its counterpart.
    // driverObject points to the same object and must not be used after this.
    EXPECT_TRUE(table->eYSRef_Destory(handle));
}

TEST_F(FacadeTest, NodesGiveAdoptedNodesToTheirNewOwner) {
    CC::YSRSNode parent("GEOGCS");
    CC::YSRSNode child("DATUM");
    ASSERT_NE(child.GetDriverObject(), nullptr);
    EXPECT_EQ(parent.IsLeafNode(), 1);

    // Adoption moves the driver node to the parent and leaves the child facade with null, so the
    // two never own the same node.
    parent.AddChild(&child);
    EXPECT_EQ(child.GetDriverObject(), nullptr);
    EXPECT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(parent.IsLeafNode(), 0);
    EXPECT_EQ(parent.FindChild("DATUM"), 0);
    EXPECT_EQ(parent.FindChild("SPHEROID"), -1);
    // The search starts with the node itself, and it returns a driver node, not a facade.
    EXPECT_EQ(parent.GetNode("GEOGCS"), parent.GetDriverObject());
    parent.AddChild(&parent);  // a node never adopts itself
    EXPECT_EQ(parent.GetChildCount(), 1);

    char* pszWkt = nullptr;
    EXPECT_EQ(parent.exportToWkt(&pszWkt), 0);
    EXPECT_STREQ(pszWkt, "GEOGCS[\"DATUM\"]");
    // The text was allocated by exportToWkt and is the caller's to free.
    CPLFree(pszWkt);

    CC::YSpatialReference sr;
    CC::YSRSNode root("LOCAL_CS");
    CC::YSRSNode name("Site");
    // The child goes in before SetRoot, because afterwards root no longer has a driver node to add
    // it to.
    root.AddChild(&name);
    sr.SetRoot(&root);
    EXPECT_EQ(root.GetDriverObject(), nullptr);
    EXPECT_STREQ(sr.GetAttrValue(YString("LOCAL_CS"), 0).c_str(), "Site");
}

// A facade transformation standing for a GDAL transformation it owns.
class OwningTransformation : public CC::YCoordinateTransformation {
public:
    // The handle goes straight into the protected base member. This class has no destructor of its
    // own, so releasing it is left to the base class.
    explicit OwningTransformation(OGRCoordinateTransformation* hTransformation) {
        m_hDriverObject = hTransformation;
    }
};

TEST_F(FacadeTest, TransformationForwardsPointsAndReleasesItsTransformation) {
    CC::YSpatialReference geographic;
    CC::YSpatialReference utm;
    ASSERT_EQ(geographic.importFromEPSG(4326), 0);
    ASSERT_EQ(utm.importFromEPSG(32633), 0);
    OwningTransformation ct(
        table->eYRDccCreateCoordTrans(geographic.GetDriverObject(), utm.GetDriverObject()));
    ASSERT_NE(ct.GetDriverObject(), nullptr);

    const double x = 15.0;
    const double y = 0.0;
    double outX = 0.0;
    double outY = 0.0;
    ct.TransformPt(x, y, outX, outY);
    // Longitude 15 is the central meridian of zone 33, where the easting is exactly the false
    // easting of 500000; on the equator the northing is 0.
    EXPECT_NEAR(outX, 500000.0, 1e-6);
    EXPECT_NEAR(outY, 0.0, 1e-6);
    EXPECT_EQ(x, 15.0);

    double inX = 15.0;
    double inY = 0.0;
    // The overload with two arguments overwrites its inputs with the result.
    ct.TransformPt(inX, inY);
    EXPECT_NEAR(inX, 500000.0, 1e-6);

    double xs[] = {15.0, 16.0};
    double ys[] = {0.0, 1.0};
    int success[] = {0, 0};
    // No heights are passed. The flags start at 0, so a 1 must have been written by the call.
    EXPECT_NE(ct.TransformEx(2, xs, ys, nullptr, success), 0);
    EXPECT_EQ(success[1], 1);
}

}  // namespace
