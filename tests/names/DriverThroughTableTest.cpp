// The driver as SDK modules reach it: the library beside the executable exports all 201 entry
// points of the one list, the loader fills the driver handle with them, and a facade spatial
// reference serves a whole request through the table.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "facade/CCSpatialReference.h"
#include "abi/YRDccEntryPoints.h"
#include "facade/YRDccGlobal.h"

namespace {

// Tests the driver library from the outside inwards. The library path is built from the location
// of the running executable, so the working directory plays no part. The exported names are looked
// up first, then the slots of the loaded handle, and after that calls go through the handle and
// through a facade object. Tests that use the handle get it from Driver() and assert
// m_bInitialized before the first call, because a call through an empty slot would crash the whole
// program instead of failing one test.
std::string DriverPath() {
    char buffer[PATH_MAX] = {};
    // readlink adds no terminating zero and returns -1 on failure, so the string is built from the
    // returned length, and a failure gives an empty path.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    // Cuts after the last slash: "/a/bin/test" becomes "/a/bin/". If the path is empty, npos + 1
    // wraps to 0 and the result is a relative path.
    return path.substr(0, path.find_last_of('/') + 1) + kYRDccDriverFolder + kYRDccDriverFileName;
}

// The loaded driver handle; fails the test when the driver is not loaded.
YRDccGlobal& Driver() {
    YRDccGlobal* driver = GetYRDccGlobal();
    EXPECT_NE(driver, nullptr);
    EXPECT_TRUE(driver != nullptr && driver->m_bInitialized);
    // ASSERT macros need a function returning void, so a null handle is only recorded above and
    // the caller still gets a valid reference. Its own check of m_bInitialized then ends the test.
    static YRDccGlobal none{};
    return driver != nullptr ? *driver : none;
}

const char* const kUtm33Wkt =
    "PROJCS[\"WGS 84 / UTM zone 33N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\","
    "SPHEROID[\"WGS 84\",6378137,298.257223563,AUTHORITY[\"EPSG\",\"7030\"]],"
    "AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0],"
    "UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],"
    "AUTHORITY[\"EPSG\",\"4326\"]],PROJECTION[\"Transverse_Mercator\"],"
    "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",15],"
    "PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
    "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],"
    "AUTHORITY[\"EPSG\",\"32633\"]]";

TEST(DriverExports, EveryNameOfTheListResolves) {
    void* module = dlopen(DriverPath().c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    int resolved = 0;
    for (const YRDccEntryPointName& entry : kYRDccEntryPointNames) {
        const bool found = dlsym(module, entry.pszName) != nullptr;
        EXPECT_TRUE(found) << "slot " << entry.nSlot << " " << entry.pszName;
        resolved += found ? 1 : 0;
    }
    // Catches a kYRDccEntryPointCount that no longer agrees with the length of the list, which the
    // loop alone would not notice.
    EXPECT_EQ(resolved, kYRDccEntryPointCount);
    // The process keeps the driver loaded; this only drops the extra reference.
    dlclose(module);
}

TEST(DriverExports, LoaderFillsEverySlotOfTheHandle) {
    YRDccGlobal& driver = Driver();
    ASSERT_TRUE(driver.m_bInitialized);
    // The handle is read as an array of pointers, so nSlot counts pointer-sized steps from its
    // start. The order of its members must therefore agree with the list.
    void* const* slots = reinterpret_cast<void* const*>(&driver);
    for (const YRDccEntryPointName& entry : kYRDccEntryPointNames)
        EXPECT_NE(slots[entry.nSlot], nullptr) << entry.pszName;
}

// The nine members of names and KVT codes, called through the table as a module calls them.
TEST(NameAndKVTEntryPoints, NamesFollowTheCoordinateTypeOfTheHandle) {
    YRDccGlobal& driver = Driver();
    ASSERT_TRUE(driver.m_bInitialized);
    OGRSpatialReference* hSRS = driver.eYSRef_Create(kUtm33Wkt);
    ASSERT_NE(hSRS, nullptr);
    // Created from text, the handle still has coordinate type 0.
    EXPECT_STREQ(driver.eYSRef_GetProjectionName(hSRS), "");
    // The unit name does not depend on the coordinate type: the same handle that gives an empty
    // projection name gives "metre" here.
    EXPECT_STREQ(driver.eYSRef_GetUnitName(hSRS), "metre");

    // The importer takes the address of a text pointer, so it gets a local one and kUtm33Wkt
    // itself cannot be moved.
    char* text = const_cast<char*>(kUtm33Wkt);
    ASSERT_EQ(driver.eYSRef_importFromWkt(hSRS, &text), 0);
    {
        // The strings belong to this module, which destroys them.
        const YString projection = driver.eYSRef_GetProjectionName(hSRS);
        const YString datum = driver.eYSRef_GetDatumName(hSRS);
        EXPECT_STREQ(projection, "WGS 84 / UTM zone 33N");
        EXPECT_STREQ(datum, "WGS 84");
    }
    // 9001 belongs to the metre of the PROJCS node; the degree inside GEOGCS carries 9122.
    EXPECT_EQ(driver.eYSRef_GetUnitCode(hSRS), 9001);
    int code = 0;
    EXPECT_EQ(driver.eYSRef_GetRefSysCode(hSRS, &code), 0);
    EXPECT_EQ(code, 32633);

    // Importing over the UTM definition replaces it: a first code of -1 gives type 1 and a fixed
    // text as the name.
    ASSERT_EQ(driver.eYSRef_importFromOldKVT(hSRS, -1, 0, 0, 0, 0), 0);
    EXPECT_EQ(driver.eYSRef_GetCoordType(hSRS), 1);
    EXPECT_STREQ(driver.eYSRef_GetProjectionName(hSRS), "Not Georeferenced");
    driver.eYSRef_Destory(hSRS);

    OGRSpatialReference* hEmpty = driver.eYSRef_Create(nullptr);
    EXPECT_EQ(driver.eYSRef_GetUnitCode(hEmpty), -1);
    EXPECT_STREQ(driver.eYSRef_GetUnitName(hEmpty), "");
    driver.eYSRef_Destory(hEmpty);
}

TEST(NameAndKVTEntryPoints, KVTCodesInBothDirections) {
    YRDccGlobal& driver = Driver();
    ASSERT_TRUE(driver.m_bInitialized);
    OGRSpatialReference* hSRS = driver.eYSRef_Create(nullptr);
    // With 0 as the first code the system is put together from unit 9001, base 4326, method 9807
    // and seven parameters.
    ASSERT_EQ(driver.eYSRef_importFromKVT(hSRS, 0, 9001, 4326, 9807, 0.0, 15.0, 0.9996, 500000.0,
                                          0.0, 0.0, 0.0),
              0);
    EXPECT_STREQ(driver.eYSRef_GetAttrValue(hSRS, "PROJECTION", 0), "Transverse_Mercator");

    int geog = 0, ellipsoid = 0, unit = 0, method = 0;
    double parameters[7] = {};
    ASSERT_EQ(driver.eYSRef_exportToPcsKVT(hSRS, &geog, &ellipsoid, &unit, &method, parameters), 0);
    EXPECT_EQ(geog, 4326);
    EXPECT_EQ(ellipsoid, 7030);
    EXPECT_EQ(unit, 9001);
    EXPECT_EQ(method, 9807);
    EXPECT_DOUBLE_EQ(parameters[1], 15.0);
    EXPECT_DOUBLE_EQ(parameters[3], 500000.0);

    // The same handle now takes a geographic code, so the unit changes from the metre, 9001, to
    // the degree, 9122.
    ASSERT_EQ(driver.eYSRef_importFromKVT(hSRS, 4326, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(driver.eYSRef_exportToGcsKVT(hSRS, &geog, &ellipsoid, &unit), 0);
    EXPECT_EQ(geog, 4326);
    EXPECT_EQ(ellipsoid, 7030);
    EXPECT_EQ(unit, 9122);
    driver.eYSRef_Destory(hSRS);
}

// An application's request: import a UTM zone by EPSG code and describe it.
TEST(FacadeThroughLoadedDriver, ImportsUtm33AndDescribesIt) {
    CC::YSpatialReference srs;
    ASSERT_NE(srs.GetDriverObject(), nullptr);
    ASSERT_EQ(srs.importFromEPSG(32633), 0);
    EXPECT_EQ(srs.GetCoordType(), 3);

    EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N");
    EXPECT_STREQ(srs.GetDatumName(), "WGS 84");
    EXPECT_STREQ(srs.GetUnitName(), "metre");
    EXPECT_EQ(srs.GetUnitCode(), 9001);

    int code = 0;
    EXPECT_EQ(srs.GetRefSysCode(&code), 0);
    EXPECT_EQ(code, 32633);
    int geog = 0, ellipsoid = 0, unit = 0, method = 0;
    // Starting from -1 shows that the zeros expected at positions 0, 4, 5 and 6 were really
    // written.
    double parameters[7] = {-1, -1, -1, -1, -1, -1, -1};
    ASSERT_EQ(srs.exportToPcsKVT(&geog, &ellipsoid, &unit, &method, parameters), 0);
    EXPECT_EQ(geog, 4326);
    EXPECT_EQ(ellipsoid, 7030);
    EXPECT_EQ(unit, 9001);
    EXPECT_EQ(method, 9807);
    const double expected[7] = {0.0, 15.0, 0.9996, 500000.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(parameters[i], expected[i]) << i;

    YString wkt;
    ASSERT_EQ(srs.exportToWkt(wkt), 0);
    const std::string text = wkt.c_str();
    // rfind with position 0 can match at the start of the text and nowhere else, so this is a test
    // for a prefix.
    EXPECT_EQ(text.rfind("PROJCS[\"WGS 84 / UTM zone 33N\"", 0), 0u) << text;
    EXPECT_NE(text.find("AUTHORITY[\"EPSG\",\"32633\"]"), std::string::npos) << text;
}

}  // namespace
