// Geographic parts of spatial references built from the EPSG tables, and their axes.

#include <string>

#include <cpl_error.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "EpsgTestSupport.h"
#include "driver/epsg/Yogr_fromepsg.h"
#include "driver/sref/YSpatialReference.h"

using namespace CCPlugIns;

namespace {

// exportToWkt allocates the text and leaves it to the caller, so it is copied before CPLFree. Null
// becomes an empty string.
std::string Wkt(const OGRSpatialReference& srs) {
    char* text = nullptr;
    srs.exportToWkt(&text);
    std::string wkt = text ? text : "";
    CPLFree(text);
    return wkt;
}

std::string Axis(const OGRSpatialReference& srs, int index, OGRAxisOrientation* orientation) {
    const char* name = srs.GetAxis("GEOGCS", index, orientation);
    return name ? name : "<none>";
}

class GeogCSFromEpsg : public ::testing::Test {
protected:
    // Selects the folder of the full tables before any lookup, where AxesFromFixture below works
    // on hand-made ones.
    void SetUp() override { epsgtest::UseResourceFolder(YRD_TEST_RESOURCE_DIR); }
    YSpatialReference m_srs;
    // The same object seen as its base class, so that results are read back through GDAL's own
    // methods.
    OGRSpatialReference& Gdal() { return m_srs; }
};

TEST_F(GeogCSFromEpsg, Ed50WithItsShiftAuthoritiesAndAxes) {
    ASSERT_EQ(SetGeogCSFromEPSG(&m_srs, 4230), OGRERR_NONE);
    OGRSpatialReference& srs = Gdal();
    EXPECT_STREQ(srs.GetAttrValue("GEOGCS"), "ED50");
    // The datum name has underscores where the table has spaces, while the ellipsoid name below
    // keeps its space.
    EXPECT_STREQ(srs.GetAttrValue("DATUM"), "European_Datum_1950");
    EXPECT_STREQ(srs.GetAttrValue("SPHEROID"), "International 1924");
    EXPECT_DOUBLE_EQ(srs.GetSemiMajor(), 6378388.0);
    EXPECT_DOUBLE_EQ(srs.GetInvFlattening(), 297.0);
    double shift[7] = {};
    ASSERT_EQ(srs.GetTOWGS84(shift, 7), OGRERR_NONE);
    // The table row leaves rotations and scale empty; they must come back as zeros, not make the
    // shift fail.
    EXPECT_EQ(std::vector<double>(shift, shift + 7),
              std::vector<double>({-87, -98, -121, 0, 0, 0, 0}));
    EXPECT_STREQ(srs.GetAuthorityCode("GEOGCS"), "4230");
    EXPECT_STREQ(srs.GetAuthorityCode("DATUM"), "6230");
    EXPECT_STREQ(srs.GetAuthorityCode("SPHEROID"), "7022");
    EXPECT_STREQ(srs.GetAuthorityCode("PRIMEM"), "8901");
    EXPECT_STREQ(srs.GetAuthorityCode("GEOGCS|UNIT"), "9122");
    EXPECT_NE(Wkt(srs).find("TOWGS84[-87,-98,-121,0,0,0,0]"), std::string::npos) << Wkt(srs);
    EXPECT_NE(Wkt(srs).find("AXIS[\"Latitude\",NORTH],AXIS[\"Longitude\",EAST]"), std::string::npos)
        << Wkt(srs);
}

TEST_F(GeogCSFromEpsg, DatumNamesPrimeMeridiansAndUnits) {
    ASSERT_EQ(SetGeogCSFromEPSG(&m_srs, 4326), OGRERR_NONE);
    // This is the customary WKT name, not the table's "World Geodetic System 1984" with
    // underscores.
    EXPECT_STREQ(Gdal().GetAttrValue("DATUM"), "WGS_1984");
    double shift[7];
    // The table has no shift for 4326, so none may be made up, not even one of seven zeros. The
    // array is not read afterwards.
    EXPECT_NE(Gdal().GetTOWGS84(shift, 7), OGRERR_NONE);

    YSpatialReference paris;
    ASSERT_EQ(SetGeogCSFromEPSG(&paris, 4807), OGRERR_NONE);
    OGRSpatialReference& srs = paris;
    EXPECT_STREQ(srs.GetAttrValue("PRIMEM"), "Paris");
    // The table gives the meridian in grads and the reference holds degrees: 2.5969213 * 0.9 =
    // 2.33722917.
    EXPECT_NEAR(srs.GetPrimeMeridian(), 2.5969213 * 0.9, 1e-9);
    const char* unit = nullptr;
    // One grad is 0.9 degree, here expressed in radians.
    EXPECT_NEAR(srs.GetAngularUnits(&unit), 0.0174532925199433 * 0.9, 1e-15);
    EXPECT_STREQ(unit, "grad");
}

// A valid system is loaded first so that there is something to lose; comparing the full WKT shows
// a lookup that clears or half fills the reference before failing.
TEST_F(GeogCSFromEpsg, MissingSystemLeavesTheReferenceAsItWas) {
    ASSERT_EQ(SetGeogCSFromEPSG(&m_srs, 4230), OGRERR_NONE);
    const std::string before = Wkt(m_srs);
    EXPECT_EQ(SetGeogCSFromEPSG(&m_srs, 1234), OGRERR_UNSUPPORTED_SRS);
    EXPECT_EQ(Wkt(m_srs), before);
    EXPECT_EQ(SetGeogCSFromEPSG(nullptr, 4230), OGRERR_UNSUPPORTED_SRS);
}

TEST_F(GeogCSFromEpsg, AxesFromTheAxisTable) {
    ASSERT_EQ(SetGeogCSFromEPSG(&m_srs, 4326), OGRERR_NONE);
    // Starts at a value none of the checks expect, so an orientation that is never filled in
    // fails.
    OGRAxisOrientation orientation = OAO_Other;
    // A coordinate system outside the built-in ranges: longitude first.
    ASSERT_EQ(SetEPSGGeogAxes(&m_srs, 6424), OGRERR_NONE);
    EXPECT_EQ(Axis(Gdal(), 0, &orientation), "Lon");
    EXPECT_EQ(orientation, OAO_East);
    EXPECT_EQ(Axis(Gdal(), 1, &orientation), "Lat");
    EXPECT_EQ(orientation, OAO_North);
    // Index 0 now reads "Easting" instead of "Lon", so a second call replaces the axes and does
    // not append to them.
    ASSERT_EQ(SetEPSGGeogAxes(&m_srs, 4400), OGRERR_NONE);
    EXPECT_EQ(Axis(Gdal(), 0, &orientation), "Easting");
}

class AxesFromFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SetGeogCSFromEPSG(&m_srs, 4230), OGRERR_NONE); }
    // Constructed with the test object, hence before SetUp runs, so that the lookup of 4230 there
    // already uses the hand-made tables. A fatal failure in SetUp keeps the test body from
    // running.
    epsgtest::FixtureTables m_folder;
    YSpatialReference m_srs;
};

TEST_F(AxesFromFixture, OrderedByAxisOrderWithCompassNames) {
    ASSERT_EQ(SetEPSGGeogAxes(&m_srs, 9990), OGRERR_NONE);
    OGRAxisOrientation orientation = OAO_Other;
    const OGRSpatialReference& srs = m_srs;
    EXPECT_EQ(Axis(srs, 0, &orientation), "Westing");
    EXPECT_EQ(orientation, OAO_West);
    EXPECT_EQ(Axis(srs, 1, &orientation), "Northing");
    EXPECT_EQ(orientation, OAO_North);
}

TEST_F(AxesFromFixture, BrokenAxisRecordsAreReported) {
    // Two kinds of failure share one return code, OGRERR_FAILURE, and only the message tells them
    // apart.
    const std::pair<int, const char*> cases[] = {
        {9991, "Failed to find entries for COORD_SYS_CODE 9991 in coordinate_axis.csv"},
        {9993, "Failed to find entries for COORD_SYS_CODE 9993 in coordinate_axis.csv"},
        {9992, "Axis records appear incomplete for COORD_SYS_CODE 9992 in coordinate_axis.csv"},
    };
    for (const auto& [code, message] : cases) {
        epsgtest::QuietGdal quiet;
        // Clears the message of the previous case, so a failure that reports nothing cannot be
        // hidden by an old text.
        CPLErrorReset();
        EXPECT_EQ(SetEPSGGeogAxes(&m_srs, code), OGRERR_FAILURE) << code;
        EXPECT_STREQ(CPLGetLastErrorMsg(), message);
    }
    // Building a whole system ignores a failure in its axes and clears the error.
    YSpatialReference srs;
    epsgtest::QuietGdal quiet;
    EXPECT_EQ(SetGeogCSFromEPSG(&srs, 4903), OGRERR_NONE);
    EXPECT_EQ(CPLGetLastErrorType(), CE_None);
    // Reading the name shows that the system itself was set, beyond the call merely returning
    // success.
    EXPECT_STREQ(static_cast<OGRSpatialReference&>(srs).GetAttrValue("GEOGCS"), "One axis");
}

}  // namespace
