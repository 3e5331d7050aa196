#pragma once

#include <cstdint>

#include "driver/warp/YPoint2D.h"
#include "runtime/YExport.h"

// One pair of bivariate polynomials that maps a point (x, y) to (x', y'), with the
// root-mean-square residuals of the fit that produced it.
//
// m_nType is the order code:
//   -1  not fitted; evaluation fails
//    0  identity; evaluation succeeds and leaves the point as it is
//    1  x' = c0 x + c1, y' = d0 y + d1 (each axis on its own)
//    2  terms x, y, 1
//    3  terms x, y, xy, 1
//    4  terms x^2, y^2, xy, x, y, 1
//    5  terms x^3, y^3, x^2 y, x y^2, x^2, y^2, xy, x, y, 1
// Coefficients are stored in that term order; entries beyond the order's terms are 0.
//
// The layout and the order of the virtual operations are part of the SDK interface: objects
// cross module boundaries by value.
class YRD_EXPORT YWarpCoeff {
public:
    static constexpr int kNotFitted = -1;
    static constexpr int kIdentity = 0;
    static constexpr int kAxisLinear = 1;
    static constexpr int kMaxOrder = 5;
    static constexpr int kMaxTerms = 10;
    // Residual reported when no point could be evaluated.
    static constexpr double kNoResidual = 1.7e308;

    YWarpCoeff();
    virtual ~YWarpCoeff();

    // Back to not fitted with zero coefficients; the residuals are kept.
    virtual void Reset();

    // Evaluates every point in place; false if any failed (all are attempted).
    virtual bool EvaluatePoints(YPoint2D* points, int count) const;
    // out = the evaluated (x, y).
    virtual bool EvaluateToPoint(double x, double y, YPoint2D& out) const;
    virtual bool EvaluatePoint(YPoint2D& point) const;
    // Evaluates (x[i], y[i]) in place; false if any failed (all are attempted).
    virtual bool EvaluateArrays(double* x, double* y, int count) const;
    // (outX, outY) = the evaluated (x, y).
    virtual bool EvaluateXY(double x, double y, double& outX, double& outY) const;
    // Evaluates the polynomials in place; false, with (x, y) unchanged, for an order code that
    // cannot be evaluated.
    virtual bool Evaluate(double& x, double& y) const;
    // True when nothing is fitted (order code 0 or below).
    virtual bool IsEmpty() const;

    // What Evaluate does here, without the virtual call: for code that holds a YWarpCoeff of
    // exactly this class, and for YWarp2D's cells and global part.
    bool EvaluatePolynomials(double& x, double& y) const {
        switch (m_nType) {
        case kIdentity:
            return true;
        case kAxisLinear:
            x = m_CoeffX[0] * x + m_CoeffX[1];
            y = m_CoeffY[0] * y + m_CoeffY[1];
            return true;
        case 2:
            EvaluateOrder<2>(x, y);
            return true;
        case 3:
            EvaluateOrder<3>(x, y);
            return true;
        case 4:
            EvaluateOrder<4>(x, y);
            return true;
        case 5:
            EvaluateOrder<5>(x, y);
            return true;
        default:
            return false;
        }
    }

    // The polynomials of order code kOrder (2 to 5) at (x, y), in place: each sum runs over the
    // terms in coefficient order from 0.
    template <int kOrder>
    void EvaluateOrder(double& x, double& y) const {
        EvaluateOrderOf<kOrder>(x, y);
    }

    // EvaluateOrder for a double or a vector of doubles (GCC vector extensions), which then holds
    // as many points, each evaluated by the same operations as on its own.
    template <int kOrder, typename T>
    void EvaluateOrderOf(T& x, T& y) const {
        constexpr int kCount = kTermCounts[kOrder + 1];
        T terms[kMaxTerms];
        Terms(kOrder, x, y, terms);
        T newX = T();
        T newY = T();
#pragma GCC unroll 10
        for (int k = 0; k < kCount; ++k) {
            newX += m_CoeffX[k] * terms[k];
            newY += m_CoeffY[k] * terms[k];
        }
        x = newX;
        y = newY;
    }

    // Terms per polynomial, indexed by order code + 1.
    static constexpr int kTermCounts[kMaxOrder + 2] = {0, 0, 2, 3, 4, 6, 10};

    // Number of coefficients per polynomial for an order code, -1 for an unknown code.
    static int TermCount(int order);
    // Fills terms[0 .. TermCount(order) - 1] for orders 2 to 5, in coefficient order; T is a
    // double or a vector of doubles.
    template <typename T>
    static void Terms(int order, T x, T y, T* terms) {
        const T one = T() + 1.0;
        switch (order) {
        case 2:
            terms[0] = x, terms[1] = y, terms[2] = one;
            break;
        case 3:
            terms[0] = x, terms[1] = y, terms[2] = x * y, terms[3] = one;
            break;
        case 4:
            terms[0] = x * x, terms[1] = y * y, terms[2] = x * y;
            terms[3] = x, terms[4] = y, terms[5] = one;
            break;
        case 5:
            terms[0] = x * x * x, terms[1] = y * y * y, terms[2] = x * x * y;
            terms[3] = x * y * y, terms[4] = x * x, terms[5] = y * y, terms[6] = x * y;
            terms[7] = x, terms[8] = y, terms[9] = one;
            break;
        default:
            break;
        }
    }

    std::int32_t m_nType;
    double m_CoeffX[kMaxTerms];
    double m_CoeffY[kMaxTerms];
    double m_dRmsX;
    double m_dRmsY;
};
