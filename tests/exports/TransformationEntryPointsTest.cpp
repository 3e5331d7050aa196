// The transformation family and eYRDccCreateCoordTrans, called through the driver's exported
// entry points, on GDAL's transformations and on the driver's own.

#include <gtest/gtest.h>

#include "tests/exports/SrefApi.h"

namespace {

using yrdtest::QuietErrors;
using yrdtest::Sref;
using yrdtest::SrefHandle;

struct CtApi {
    PFN_eYSRCT_Create create = YRD_FN(eYSRCT_Create);
    PFN_eYSRCT_Destory destory = YRD_FN(eYSRCT_Destory);
    PFN_eYSRCT_DestroyCT destroyCT = YRD_FN(eYSRCT_DestroyCT);
    PFN_eYSRCT_GetSourceCS sourceCS = YRD_FN(eYSRCT_GetSourceCS);
    PFN_eYSRCT_GetTargetCS targetCS = YRD_FN(eYSRCT_GetTargetCS);
    PFN_eYSRCT_Transform transform = YRD_FN(eYSRCT_Transform);
    PFN_eYSRCT_TransformEx transformEx = YRD_FN(eYSRCT_TransformEx);
};

const CtApi& Ct() {
    static const CtApi api;
    return api;
}

// WGS 84 geographic and UTM zone 33N, both from EPSG codes.
class GdalTransformation : public testing::Test {
protected:
    // The assertions are fatal, so a failed import or a missing transformation skips the test
    // body, and the tests can use m_ct without a null check.
    void SetUp() override {
        ASSERT_EQ(Sref().importFromEPSG(m_geog.get(), 4326), OGRERR_NONE);
        ASSERT_EQ(Sref().importFromEPSG(m_utm.get(), 32633), OGRERR_NONE);
        m_ct = Sref().createCoordTrans(m_geog.get(), m_utm.get());
        ASSERT_NE(m_ct, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the transformation goes first and the
    // two reference handles after it.
    void TearDown() override { Ct().destroyCT(m_ct); }

    SrefHandle m_geog, m_utm;
    OGRCoordinateTransformation* m_ct = nullptr;
};

TEST_F(GdalTransformation, TransformsInPlaceAndKnowsItsSystems) {
    // Longitude is in x and latitude in y. The first point is on the central meridian at the
    // equator and must give 500000, 0; the second is one degree east and ten degrees north, so
    // both of its results must be larger.
    double x[2] = {15, 16}, y[2] = {0, 10}, z[2] = {0, 0};
    EXPECT_NE(Ct().transform(m_ct, 2, x, y, z), 0);
    EXPECT_NEAR(x[0], 500000, 1e-6);
    EXPECT_NEAR(y[0], 0, 1e-6);
    EXPECT_GT(x[1], 500000);
    EXPECT_GT(y[1], 1e6);

    // GDAL's own copies of the two systems.
    OGRSpatialReference* source = Ct().sourceCS(m_ct);
    OGRSpatialReference* target = Ct().targetCS(m_ct);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(Sref().isSame(source, m_geog.get()));
    EXPECT_TRUE(Sref().isSame(target, m_utm.get()));
}

TEST_F(GdalTransformation, OnePointFailingFailsTheCall) {
    QuietErrors quiet;
    // Latitude 95 lies beyond the pole, so the second point cannot be projected while the first
    // can.
    double x[2] = {15, 15}, y[2] = {0, 95}, z[2] = {0, 0};
    // Preset to -1, a value that differs from both expected flags only if the call writes them: 0
    // for failure must really have been stored.
    int success[2] = {-1, -1};
    EXPECT_EQ(Ct().transformEx(m_ct, 2, x, y, z, success), 0);
    EXPECT_NE(success[0], 0);
    EXPECT_EQ(success[1], 0);
    // The overall result is 0, yet the good point has been converted in place. A caller that
    // retries after a failure must start from fresh input.
    EXPECT_NEAR(x[0], 500000, 1e-6);

    // New arrays, because the first call has overwritten its coordinates.
    double x2[2] = {15, 15}, y2[2] = {0, 95};
    EXPECT_EQ(Ct().transform(m_ct, 2, x2, y2, nullptr), 0);
    EXPECT_NEAR(x2[0], 500000, 1e-6);
}

TEST_F(GdalTransformation, TransformExWithoutFlagsOrHeights) {
    double x = 15, y = 0;
    EXPECT_NE(Ct().transformEx(m_ct, 1, &x, &y, nullptr, nullptr), 0);
    EXPECT_NEAR(x, 500000, 1e-6);
}

TEST(Transformation, DatumShiftMovesGeographicPoints) {
    // ED50 with its common shift to WGS 84: a point in Germany moves by about 100 m.
    SrefHandle ed50, wgs84;
    ASSERT_EQ(Sref().setWellKnownGeogCS(wgs84.get(), "WGS84"), OGRERR_NONE);
    ASSERT_EQ(Sref().importFromEPSG(ed50.get(), 4230), OGRERR_NONE);
    // Resolved here because the shared table has no member for it.
    static const auto setTOWGS84 = YRD_FN(eYSRef_SetTOWGS84);
    // Three shifts in metres, with the rotations and the scale left at zero.
    ASSERT_EQ(setTOWGS84(ed50.get(), -87, -98, -121, 0, 0, 0, 0), OGRERR_NONE);

    OGRCoordinateTransformation* ct = Sref().createCoordTrans(ed50.get(), wgs84.get());
    ASSERT_NE(ct, nullptr);
    double x = 10, y = 50, z = 0;
    EXPECT_NE(Ct().transform(ct, 1, &x, &y, &z), 0);
    // Taken together, the checks say that the point moved, but by less than 0.01 degree, about 1.1
    // km in latitude. Without the shift, the first pair would fail.
    EXPECT_NE(x, 10);
    EXPECT_NE(y, 50);
    EXPECT_NEAR(x, 10, 0.01);
    EXPECT_NEAR(y, 50, 0.01);
    EXPECT_TRUE(Ct().destory(ct));  // a GDAL transformation may go either way
}

TEST(Transformation, CreateCoordTransFailsForAnEmptyReference) {
    QuietErrors quiet;
    SrefHandle empty, wgs84;
    ASSERT_EQ(Sref().setWellKnownGeogCS(wgs84.get(), "WGS84"), OGRERR_NONE);
    EXPECT_EQ(Sref().createCoordTrans(empty.get(), wgs84.get()), nullptr);
}

// An object from create() wraps nothing: it has no systems to report, and both transform calls
// return 0 and leave the coordinates as they were.
TEST(Transformation, DriversOwnObjectWithoutAWrappedTransformation) {
    OGRCoordinateTransformation* ct = Ct().create();
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(Ct().sourceCS(ct), nullptr);
    EXPECT_EQ(Ct().targetCS(ct), nullptr);

    double x = 15, y = 1, z = 2;
    EXPECT_EQ(Ct().transform(ct, 1, &x, &y, &z), 0);
    int success = -1;
    EXPECT_EQ(Ct().transformEx(ct, 1, &x, &y, &z, &success), 0);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(z, 2);
    EXPECT_TRUE(Ct().destory(ct));
}

TEST(Transformation, DestoryAcceptsNullAndDestroyCTFreesDriverObjects) {
    EXPECT_TRUE(Ct().destory(nullptr));
    // The fixture passes GDAL transformations to destroyCT; here it gets one of the driver's own.
    Ct().destroyCT(Ct().create());
}

}  // namespace
