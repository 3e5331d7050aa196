#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include "WarpDigest.h"
#include "driver/Ycc.h"
#include "driver/warp/WarpFit.h"
#include "driver/warp/YCellLattice.h"
#include "driver/warp/YWarp2D.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"

// The inter-projection fit against the driver's own fit of every sample, built from its parts.

namespace {

using CCPlugIns::Ycc;
using CCPlugIns::YSpatialReference;

std::unique_ptr<YSpatialReference> FromDefinition(int code, const char* proj4) {
    auto srs = std::make_unique<YSpatialReference>();
    const OGRErr error = proj4 != nullptr ? srs->importFromProj4(proj4) : srs->importFromEPSG(code);
    EXPECT_EQ(error, OGRERR_NONE) << code << (proj4 != nullptr ? proj4 : "");
    return srs;
}

TEST(CalcWarpCoeffInterProj, TransformingEachDistinctPointOnceFitsAsEverySample) {
    // Every sample transformed, shared edges included, in one call and fitted from arrays:
    // the fit must not tell the difference. Grids large enough for the streamed global fit,
    // with edges that repeat to the bit and edges that round apart, and samples that fail.
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    auto wgs84 = FromDefinition(4326, nullptr);
    auto utm = FromDefinition(32633, nullptr);
    auto ortho = FromDefinition(0, "+proj=ortho +lat_0=0 +lon_0=0 +datum=WGS84 +units=m");
    struct Case {
        const char* name;
        int order;
        double x0, y0, x1, y1;
        YSpatialReference* source;
        YSpatialReference* target;
        bool inverse;
        int nx, ny;
    };
    const Case cases[] = {
        {"order 5 forward", 5, 12, 40, 18, 46, wgs84.get(), utm.get(), false, 100, 90},
        {"order 4 inverse", 4, 12.3, 40.1, 17.9, 45.7, wgs84.get(), utm.get(), true, 70, 80},
        {"partly visible", 3, 60, -10, 120, 10, wgs84.get(), ortho.get(), false, 60, 30},
    };
    for (const Case& c : cases) {
        const MT::YCellLattice lattice(c.x0, c.y0, c.x1, c.y1, c.nx, c.ny);
        const int count = lattice.Count();
        ASSERT_LT(lattice.DistinctCount(), count) << c.name;
        std::vector<double> x(count), y(count);
        lattice.Fill(0, count, x.data(), y.data());
        std::vector<double> tx = x, ty = y;
        std::unique_ptr<CCPlugIns::YCoordinateTransformation> ct(
            Ycc::CreateCoordTrans(c.source, c.target));
        ASSERT_TRUE(ct) << c.name;
        ct->Transform(count, tx.data(), ty.data(), nullptr);
        MT::YWarp2D expected;
        if (c.inverse)
            MT::FitWarp2D(expected, c.order, count, tx.data(), ty.data(), x.data(), y.data(), c.nx,
                          c.ny);
        else
            MT::FitWarp2D(expected, c.order, count, x.data(), y.data(), tx.data(), ty.data(), c.nx,
                          c.ny);
        ASSERT_TRUE(expected.HasCells()) << c.name;
        const MT::YWarp2D w = Ycc::CalcWarpCoeffInterProj(c.order, c.x0, c.y0, c.x1, c.y1, c.source,
                                                          c.target, c.inverse, c.nx, c.ny);
        EXPECT_EQ(WarpDigest::Of(w), WarpDigest::Of(expected)) << c.name;
    }
}

}  // namespace
