#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "driver/Ycc.h"
#include "driver/matrix/MTLeastSquares.h"
#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTVector.h"
#include "driver/warp/WarpFit.h"
#include "driver/warp/YWarp2D.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"

namespace CCPlugIns {

namespace {

// Sample points per grid cell: a 4 x 4 lattice.
constexpr int kLatticeSide = 4;
constexpr int kSamplesPerCell = kLatticeSide * kLatticeSide;

// Samples the rectangle cell by cell: cell (i, j) contributes the 4 x 4 lattice from its
// lower-left corner to its upper-right one, so neighbouring cells repeat their shared edge.
void SampleCells(double x0, double y0, double x1, double y1, int nx, int ny, double* sx,
                 double* sy) {
    const double stepX = (x1 - x0) / nx;
    const double stepY = (y1 - y0) / ny;
    for (int i = 0; i < ny; ++i) {
        const double ys = y0 + i * stepY;
        const double dy = ((ys + stepY) - ys) / (kLatticeSide - 1);
        for (int j = 0; j < nx; ++j) {
            const double xs = x0 + j * stepX;
            const double dx = ((xs + stepX) - xs) / (kLatticeSide - 1);
            std::int64_t index = (std::int64_t(i) * nx + j) * kSamplesPerCell;
            for (int k = 0; k < kLatticeSide; ++k)
                for (int l = 0; l < kLatticeSide; ++l, ++index) {
                    sx[index] = xs + l * dx;
                    sy[index] = ys + k * dy;
                }
        }
    }
}

// Samples, transforms and fits; w is left empty when the sample arrays cannot be obtained.
// Without an underlying GDAL transformation the targets stay equal to the samples.
void FitInterProj(MT::YWarp2D& w, int order, double x0, double y0, double x1, double y1,
                  YCoordinateTransformation& transformation, bool inverse, int nx, int ny) {
    // The fit needs one row of the fast width per sample: a grid whose system would pass the
    // matrix limit cannot be fitted, so it is refused before anything is allocated.
    const std::int64_t maxSamples = MT::YMatrix::kMaxElements / MT::kLeastSquaresFastWidth;
    if (std::int64_t(nx) * ny > maxSamples / kSamplesPerCell)
        return;
    const int count = nx * ny * kSamplesPerCell;

    MT::YVector sx(count), sy(count), tx(count), ty(count);
    if (sx.Size() != count || sy.Size() != count || tx.Size() != count || ty.Size() != count)
        return;
    SampleCells(x0, y0, x1, y1, nx, ny, sx.Data(), sy.Data());
    std::copy(sx.Data(), sx.Data() + count, tx.Data());
    std::copy(sy.Data(), sy.Data() + count, ty.Data());

    // Points that fail keep whatever the transformation leaves in them; non-finite ones take no
    // part in the fit.
    transformation.Transform(count, tx.Data(), ty.Data(), nullptr);

    if (inverse)
        MT::FitWarp2D(w, order, count, tx.Data(), ty.Data(), sx.Data(), sy.Data(), nx, ny);
    else
        MT::FitWarp2D(w, order, count, sx.Data(), sy.Data(), tx.Data(), ty.Data(), nx, ny);
}

}  // namespace

MT::YWarp2D Ycc::CalcWarpCoeffInterProj(int order, double x0, double y0, double x1, double y1,
                                        YSpatialReference* source, YSpatialReference* target,
                                        bool inverse, int nx, int ny) {
    MT::YWarp2D w;
    if (order == 0 || source == nullptr || target == nullptr)
        return w;
    if (source->GetRoot() == nullptr || target->GetRoot() == nullptr)
        return w;
    if (source->IsSame(target) != 0)
        return w;

    try {
        const std::unique_ptr<YCoordinateTransformation> transformation(
            CreateCoordTrans(source, target));
        if (!transformation)
            return w;
        FitInterProj(w, order, x0, y0, x1, y1, *transformation, inverse, std::max(nx, 1),
                     std::max(ny, 1));
    } catch (const std::bad_alloc&) {
        w.Reset();
    }
    return w;
}

}  // namespace CCPlugIns
