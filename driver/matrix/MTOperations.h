#pragma once

#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTVector.h"

// Elementary operations on the math module's matrices and vectors. Operations that build a new
// matrix or vector return an empty one when its storage cannot be obtained. Sums of products
// are accumulated in ascending index order.
namespace MT {

// Square matrices become the identity; others are left untouched.
void SetIdentity(YMatrix& a);

// Transposes in place (through a temporary copy; unchanged if that cannot be obtained).
void Transpose(YMatrix& a);

YMatrix Transposed(const YMatrix& a);

// A * B, m x n. When A.Cols() != B.Rows() the result has the right dimensions and is all zero.
YMatrix Multiply(const YMatrix& a, const YMatrix& b);

// A * x, of size A.Rows(). When A.Cols() != x.Size() the result is all zero.
YVector Multiply(const YMatrix& a, const YVector& x);

// s * A.
YMatrix Scale(const YMatrix& a, double s);

// A - B; empty when the dimensions differ.
YMatrix Subtract(const YMatrix& a, const YMatrix& b);

// Copy of rows firstRow..lastRow and columns firstCol..lastCol (inclusive). Reversed ranges are
// swapped, then clamped to the matrix; a range entirely outside gives an empty matrix.
YMatrix Block(const YMatrix& a, int firstRow, int lastRow, int firstCol, int lastCol);

// Square root of the sum of the squares of all elements.
double Norm(const YMatrix& a);
double Norm(const double* values, int count);

}  // namespace MT
