#pragma once

#include "driver/warp/YCellLattice.h"
#include "driver/warp/YWarp2D.h"
#include "driver/warp/YWarpCoeff.h"

namespace MT {

// Fits w by least squares so that it maps (x[i], y[i]) to (u[i], v[i]) for the points whose
// mask byte is non-zero (all points when mask is null). Points with a non-finite coordinate
// take no part. w is reset first; orders -1 and 0 leave it unfitted and succeed, other orders
// outside -1..5 fail. The fit fails (w unfitted) with fewer points than terms, and when the
// points do not determine the coefficients: the solver refuses a design system that is
// singular to working precision (MTSolve.h), as that of points on one line is. On success the
// residuals are those of w evaluated (virtually) at the fit points.
bool FitWarpCoeff(YWarpCoeff& w, int order, int count, const double* x, const double* y,
                  const double* u, const double* v, const char* mask);

// Fits the global warp over all points, then, when cols * rows > 1, one local warp per cell of
// a cols x rows grid over the bounding box of the (x, y) points. A cell includes the points on
// its edges, which therefore belong to both neighbours. The residuals of w are finally those of
// the whole warp. When the global fit fails w is empty; when the grid cannot be obtained w
// keeps the global fit only.
void FitWarp2D(YWarp2D& w, int order, int count, const double* x, const double* y, const double* u,
               const double* v, int cols, int rows);

// FitWarp2D over the samples of a lattice and their transformed copy on the lattice's own grid
// of cells: the lattice maps to the copy, or the copy to the lattice when inverse is set. The
// copy is given for the lattice's distinct points: sample i maps to (tx[d], ty[d]), d =
// lattice.DistinctOf(i). The same fit as FitWarp2D over both held in arrays, one entry per
// sample, without storing the lattice or repeating a point.
void FitWarp2DToLattice(YWarp2D& w, int order, const YCellLattice& lattice, const double* tx,
                        const double* ty, bool inverse);

}  // namespace MT
