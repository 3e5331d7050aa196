#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "driver/Ycc.h"
#include "driver/matrix/MTLeastSquares.h"
#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTVector.h"
#include "driver/warp/WarpFit.h"
#include "driver/warp/YCellLattice.h"
#include "driver/warp/YWarp2D.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"

namespace CCPlugIns {

namespace {

// Points transformed per call: GDAL's working storage for a call grows with its points.
constexpr int kTransformBatch = 4096;

// Samples, transforms and fits; w is left empty when the sample arrays cannot be obtained.
// Without an underlying GDAL transformation the targets stay equal to the samples.
void FitInterProj(MT::YWarp2D& w, int order, double x0, double y0, double x1, double y1,
                  YCoordinateTransformation& transformation, bool inverse, int nx, int ny) {
    // Grids of more samples than one system of the fast width could hold are refused, before
    // anything is allocated.
    const std::int64_t maxSamples = MT::YMatrix::kMaxElements / MT::kLeastSquaresFastWidth;
    if (std::int64_t(nx) * ny > maxSamples / MT::YCellLattice::kSamplesPerCell)
        return;
    const MT::YCellLattice lattice(x0, y0, x1, y1, nx, ny);
    // The transformation is deterministic, so each distinct point is transformed once, and only
    // the transformed points are stored; the lattice gives the others when asked.
    const int count = lattice.DistinctCount();
    MT::YVector tx(count), ty(count);
    if (tx.Size() != count || ty.Size() != count)
        return;
    // Points that fail keep whatever the transformation leaves in them; non-finite ones take no
    // part in the fit.
    for (int first = 0; first < count; first += kTransformBatch) {
        const int batch = std::min(kTransformBatch, count - first);
        lattice.FillDistinct(first, batch, tx.Data() + first, ty.Data() + first);
        transformation.Transform(batch, tx.Data() + first, ty.Data() + first, nullptr);
    }
    MT::FitWarp2DToLattice(w, order, lattice, tx.Data(), ty.Data(), inverse);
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
