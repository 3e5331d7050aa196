/*
 * Checks the warps that CalcWarpCoeffInterProj fits between two coordinate systems over a
 * rectangle given in source coordinates. The tests build their systems with the helpers below or
 * directly, pass them as raw pointers that they go on owning, and then read the coefficients,
 * cells, extent and residuals of the returned warp. Where a true value is needed it comes from
 * arithmetic on the projection parameters or from the driver's own point transformation. The last
 * test compares digests instead, and so also notices changes far smaller than the tolerances used
 * before it.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include "WarpDigest.h"
#include "driver/Ycc.h"
#include "driver/warp/YWarp2D.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"

namespace {

using CCPlugIns::Ycc;
using CCPlugIns::YSpatialReference;

std::unique_ptr<YSpatialReference> FromEpsg(int code) {
    auto srs = std::make_unique<YSpatialReference>();
    // EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one. A failed import is reported, yet the object is still handed to
    // the test, which runs on with it.
    EXPECT_EQ(srs->importFromEPSG(code), OGRERR_NONE) << code;
    return srs;
}

std::unique_ptr<YSpatialReference> FromProj4(const char* definition) {
    auto srs = std::make_unique<YSpatialReference>();
    EXPECT_EQ(srs->importFromProj4(definition), OGRERR_NONE) << definition;
    return srs;
}

// The point (x, y) of the source through the driver's own transformation.
void Transform(YSpatialReference& source, YSpatialReference& target, double& x, double& y) {
    std::unique_ptr<CCPlugIns::YCoordinateTransformation> ct(
        Ycc::CreateCoordTrans(&source, &target));
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with x and
    // y as they stand.
    ASSERT_TRUE(ct);
    ASSERT_TRUE(ct->Transform(1, &x, &y, nullptr));
}

TEST(CalcWarpCoeffInterProj, RefusesWithEmptyWarp) {
    auto wgs84 = FromEpsg(4326);
    auto utm = FromEpsg(32633);
    auto utmAgain = FromEpsg(32633);
    YSpatialReference empty;
    struct Case {
        const char* name;
        int order;
        YSpatialReference* source;
        YSpatialReference* target;
        int nx;
    };
    // The orders 0 and 6 lie just outside the range 1 to 5 that the other tests use. utmAgain is a
    // second object with the same definition, so that case can be refused only by comparing the
    // systems, not their pointers. The last size counts for both directions: 100000 by 100000 is
    // 10^10 cells, more than a 32-bit int holds.
    const Case cases[] = {
        {"order 0", 0, wgs84.get(), utm.get(), 2},
        {"order -1 fits nothing", -1, wgs84.get(), utm.get(), 2},
        {"order 6", 6, wgs84.get(), utm.get(), 2},
        {"empty source", 2, &empty, utm.get(), 2},
        {"empty target", 2, wgs84.get(), &empty, 2},
        {"null target", 2, wgs84.get(), nullptr, 2},
        {"same object", 2, utm.get(), utm.get(), 2},
        {"same system", 2, utm.get(), utmAgain.get(), 2},
        {"grid too large to sample", 2, wgs84.get(), utm.get(), 100000},
    };
    for (const Case& c : cases) {
        const MT::YWarp2D w = Ycc::CalcWarpCoeffInterProj(c.order, 12, 40, 18, 46, c.source,
                                                          c.target, false, c.nx, c.nx);
        EXPECT_TRUE(w.IsEmpty()) << c.name;
        // Order -1 still lays out its (unfitted) grid; every refusal leaves none.
        if (c.order != -1) {
            EXPECT_EQ(w.m_pCells, nullptr) << c.name;
        }
    }
}

TEST(CalcWarpCoeffInterProj, AffinePairIsFittedExactlyAtOrderTwo) {
    // The same projection with another false origin and the foot as unit: an affine map.
    auto metres = FromProj4(
        "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996 +x_0=500000 +y_0=0 +datum=WGS84 +units=m");
    auto feet = FromProj4(
        "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996 +x_0=0 +y_0=-100000 +datum=WGS84 +units=ft");
    const MT::YWarp2D w = Ycc::CalcWarpCoeffInterProj(2, 300000, 4400000, 700000, 5100000,
                                                      metres.get(), feet.get(), false, 1, 1);
    ASSERT_EQ(w.m_nType, 2);
    EXPECT_EQ(w.m_pCells, nullptr);
    const double foot = 0.3048;
    // Both false origins are in metres, so x in feet is (x - 500000) / 0.3048 and y in feet is (y
    // - 100000) / 0.3048. The coefficients stand in the order x, y, constant: about 3.28084, 0 and
    // -1640419.95 for X. The constants are so large that they get a wider tolerance than the
    // slopes.
    EXPECT_NEAR(w.m_CoeffX[0], 1 / foot, 1e-9);
    EXPECT_NEAR(w.m_CoeffX[1], 0, 1e-9);
    EXPECT_NEAR(w.m_CoeffX[2], -500000 / foot, 1e-3);
    EXPECT_NEAR(w.m_CoeffY[1], 1 / foot, 1e-9);
    EXPECT_NEAR(w.m_CoeffY[2], -100000 / foot, 1e-3);
    EXPECT_LT(w.m_dRmsX, 1e-6);
    EXPECT_LT(w.m_dRmsY, 1e-6);
}

TEST(CalcWarpCoeffInterProj, GridBelowOneCountsAsOne) {
    auto wgs84 = FromEpsg(4326);
    auto utm = FromEpsg(32633);
    const MT::YWarp2D one =
        Ycc::CalcWarpCoeffInterProj(4, 12, 40, 18, 46, wgs84.get(), utm.get(), false, 1, 1);
    ASSERT_EQ(one.m_nType, 4);
    // Compared for equality, not nearness: 0 and -3 must lead to the very same global fit as a
    // grid of 1 by 1, which stores no cells.
    for (const int n : {0, -3}) {
        const MT::YWarp2D w =
            Ycc::CalcWarpCoeffInterProj(4, 12, 40, 18, 46, wgs84.get(), utm.get(), false, n, n);
        EXPECT_EQ(w.m_nCellRows, 0);
        EXPECT_EQ(w.m_nCellCols, 0);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(w.m_CoeffX[k], one.m_CoeffX[k]);
            EXPECT_EQ(w.m_CoeffY[k], one.m_CoeffY[k]);
        }
        EXPECT_EQ(w.m_dRmsX, one.m_dRmsX);
    }
}

TEST(CalcWarpCoeffInterProj, ForwardAndInverseGridsFollowTheTransformation) {
    auto wgs84 = FromEpsg(4326);
    auto utm = FromEpsg(32633);
    const MT::YWarp2D forward =
        Ycc::CalcWarpCoeffInterProj(5, 12, 40, 18, 46, wgs84.get(), utm.get(), false, 3, 2);
    // Three columns by two rows make cells 2 degrees wide and 3 degrees high. Both counts are
    // asserted before the loop below reads six cells.
    ASSERT_EQ(forward.m_nCellRows, 2);
    ASSERT_EQ(forward.m_nCellCols, 3);
    EXPECT_NEAR(forward.m_dMinX, 12, 1e-12);
    EXPECT_NEAR(forward.m_dMaxX, 18, 1e-12);
    EXPECT_NEAR(forward.m_dMinY, 40, 1e-12);
    EXPECT_NEAR(forward.m_dMaxY, 46, 1e-12);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(forward.m_pCells[c].m_nType, 5);

    const MT::YWarp2D global =
        Ycc::CalcWarpCoeffInterProj(5, 12, 40, 18, 46, wgs84.get(), utm.get(), false, 1, 1);
    // The six smaller cells must follow the curved projection more closely than one polynomial
    // over the whole area does.
    EXPECT_LT(forward.m_dRmsX, global.m_dRmsX);
    EXPECT_LT(forward.m_dRmsX, 0.5);  // metres
    EXPECT_LT(forward.m_dRmsY, 0.5);

    // Its inverse over the same area, from UTM back to degrees.
    double x0 = 12, y0 = 40, x1 = 18, y1 = 46;
    // Overwrites the corner in place with UTM metres. Zone 33 is centred on 15 degrees east and
    // its meridians draw together northwards, so the south-western corner (12, 40) has the
    // smallest easting of the area and gives the expected minimum below.
    Transform(*wgs84, *utm, x0, y0);
    Transform(*wgs84, *utm, x1, y1);
    // The rectangle is still given in degrees of the source; only the fitted direction turns
    // round, so the extent of this warp is in metres and its residuals are in degrees.
    const MT::YWarp2D inverse =
        Ycc::CalcWarpCoeffInterProj(5, 12, 40, 18, 46, wgs84.get(), utm.get(), true, 3, 2);
    ASSERT_EQ(inverse.m_nCellCols, 3);
    EXPECT_NEAR(inverse.m_dMinX, x0, 1e-6);  // the western corners lie furthest out
    // 2e-5 degrees of latitude is about 2 metres on the ground.
    EXPECT_LT(inverse.m_dRmsX, 2e-5);        // degrees
    EXPECT_LT(inverse.m_dRmsY, 2e-5);

    // At sample points (lattice nodes) both directions reproduce the transformation.
    for (const auto& p : {std::pair<double, double>{12, 40}, {14, 43}, {16, 41}, {18, 46}}) {
        double x = p.first, y = p.second;
        Transform(*wgs84, *utm, x, y);
        double fx = p.first, fy = p.second;
        ASSERT_TRUE(forward.Evaluate(fx, fy));
        EXPECT_NEAR(fx, x, 1.0);
        EXPECT_NEAR(fy, y, 1.0);
        // Evaluate replaces its arguments, so the forward result is checked against x and y before
        // this call turns them back into degrees.
        ASSERT_TRUE(inverse.Evaluate(x, y));
        EXPECT_NEAR(x, p.first, 1e-4);
        EXPECT_NEAR(y, p.second, 1e-4);
    }
}

TEST(CalcWarpCoeffInterProj, UntransformablePairGivesIdentity) {
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    auto local = std::make_unique<YSpatialReference>();
    // A local system has no tie to the earth, so no transformation to WGS84 exists. Unlike the
    // refused cases, this still yields a warp of type 2, one that maps (100, 50) to itself.
    ASSERT_EQ(local->importFromWkt("LOCAL_CS[\"site grid\",UNIT[\"metre\",1]]"), OGRERR_NONE);
    auto wgs84 = FromEpsg(4326);
    const MT::YWarp2D w =
        Ycc::CalcWarpCoeffInterProj(2, 0, 0, 100, 50, local.get(), wgs84.get(), false, 1, 1);
    ASSERT_EQ(w.m_nType, 2);
    const double cx[] = {1, 0, 0}, cy[] = {0, 1, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(w.m_CoeffX[k], cx[k], 1e-12);
        EXPECT_NEAR(w.m_CoeffY[k], cy[k], 1e-12);
    }
}

TEST(CalcWarpCoeffInterProj, SamplesThatFailToTransformTakeNoPart) {
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    // An orthographic view centred on (0, 0): longitudes beyond 90 degrees are not visible.
    auto wgs84 = FromEpsg(4326);
    auto ortho = FromProj4("+proj=ortho +lat_0=0 +lon_0=0 +datum=WGS84 +units=m");
    // Two columns split 60 to 120 degrees at 90, just where the visible half of the globe ends, so
    // cell 0 holds the samples that can be transformed.
    const MT::YWarp2D w =
        Ycc::CalcWarpCoeffInterProj(3, 60, -10, 120, 10, wgs84.get(), ortho.get(), false, 2, 1);
    ASSERT_EQ(w.m_nType, 3);
    // An infinite or NaN sample that entered the sums of the fit would spread into the
    // coefficients, so finite values show that failed samples were left out. Order 3 has four
    // coefficients per axis.
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(std::isfinite(w.m_CoeffX[k]));
        EXPECT_TRUE(std::isfinite(w.m_CoeffY[k]));
    }
    EXPECT_TRUE(std::isfinite(w.m_dRmsX));
    ASSERT_EQ(w.m_nCellCols, 2);
    EXPECT_EQ(w.m_pCells[0].m_nType, 3);  // the visible half
}

std::string Hex(std::uint64_t value) {
    char text[24];
    // Padding to 16 digits keeps leading zeros, as in 0x0c7fc37129b3a842; with the prefix and the
    // terminator the text takes 19 of the 24 bytes.
    std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
    return text;
}

TEST(CalcWarpCoeffInterProj, FitsStayTheSameToTheBit) {
    // Fingerprints of fits recorded from a reference build (this machine's PROJ); any change
    // in the sampling, the transformation calls or the fit shows here.
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    auto wgs84 = FromEpsg(4326);
    auto utm = FromEpsg(32633);
    auto ortho = FromProj4("+proj=ortho +lat_0=0 +lon_0=0 +datum=WGS84 +units=m");
    auto local = std::make_unique<YSpatialReference>();
    ASSERT_EQ(local->importFromWkt("LOCAL_CS[\"site grid\",UNIT[\"metre\",1]]"), OGRERR_NONE);
    struct Case {
        const char* name;
        int order;
        double x0, y0, x1, y1;
        YSpatialReference* source;
        YSpatialReference* target;
        bool inverse;
        int nx, ny;
        std::uint64_t digest;
    };
    // The rows vary order, direction and grid, and include samples that fail and a pair that
    // cannot be transformed, so those paths are pinned too. A changed digest tells only that some
    // bit differs; the tolerance tests above help to judge whether the fit is still good.
    const Case cases[] = {
        {"order 5 forward", 5, 12, 40, 18, 46, wgs84.get(), utm.get(), false, 20, 20,
         0xa455ccaf4b3352a2},
        {"order 5 inverse", 5, 12, 40, 18, 46, wgs84.get(), utm.get(), true, 20, 20,
         0xa85ec562a9e476a8},
        {"order 3 forward", 3, 12, 40, 18, 46, wgs84.get(), utm.get(), false, 7, 5,
         0x0c7fc37129b3a842},
        {"order 3 inverse", 3, 12, 40, 18, 46, wgs84.get(), utm.get(), true, 7, 5,
         0x4260a51df6a4b0bc},
        {"order 1", 1, 12, 40, 18, 46, wgs84.get(), utm.get(), false, 12, 12, 0x5c4032e01f8a4e0c},
        {"order 4 global only", 4, 12, 40, 18, 46, wgs84.get(), utm.get(), false, 1, 1,
         0x54b682ad755cea99},
        {"partly visible", 3, 60, -10, 120, 10, wgs84.get(), ortho.get(), false, 9, 4,
         0xdb83d8fcdecbc5a0},
        {"partly visible inverse", 4, 60, -10, 120, 10, wgs84.get(), ortho.get(), true, 9, 4,
         0x4ee8a9b837d89ed2},
        {"untransformable", 2, 0, 0, 100, 50, local.get(), wgs84.get(), false, 3, 3,
         0x25e1627b3ddecce9},
    };
    for (const Case& c : cases) {
        const MT::YWarp2D w = Ycc::CalcWarpCoeffInterProj(c.order, c.x0, c.y0, c.x1, c.y1, c.source,
                                                          c.target, c.inverse, c.nx, c.ny);
        // Compared as text so that a failure prints both digests in the form used in the table.
        EXPECT_EQ(Hex(WarpDigest::Of(w)), Hex(c.digest)) << c.name;
    }
}

}  // namespace
