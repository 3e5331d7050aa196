/*
 * Implements a single polynomial warp, with the point and array variants all funnelled through the
 * virtual Evaluate. A derived class therefore changes them all by overriding that one method.
 */
#include "driver/warp/YWarpCoeff.h"

YWarpCoeff::YWarpCoeff()
    : m_nType(kNotFitted), m_CoeffX(), m_CoeffY(), m_dRmsX(0.0), m_dRmsY(0.0) {}

YWarpCoeff::~YWarpCoeff() = default;

void YWarpCoeff::Reset() {
    m_nType = kNotFitted;
    for (int k = 0; k < kMaxTerms; ++k) {
        m_CoeffX[k] = 0.0;
        m_CoeffY[k] = 0.0;
    }
}

bool YWarpCoeff::EvaluatePoints(YPoint2D* points, int count) const {
    bool all = true;
    // No early exit: points after a failed one are still transformed. A count of 0 returns true.
    for (int i = 0; i < count; ++i)
        if (!EvaluatePoint(points[i]))
            all = false;
    return all;
}

bool YWarpCoeff::EvaluateToPoint(double x, double y, YPoint2D& out) const {
    // Evaluate works in place, so the input is copied first.
    out.x = x;
    out.y = y;
    return Evaluate(out.x, out.y);
}

bool YWarpCoeff::EvaluatePoint(YPoint2D& point) const { return Evaluate(point.x, point.y); }

bool YWarpCoeff::EvaluateArrays(double* x, double* y, int count) const {
    bool all = true;
    for (int i = 0; i < count; ++i)
        if (!Evaluate(x[i], y[i]))
            all = false;
    return all;
}

bool YWarpCoeff::EvaluateXY(double x, double y, double& outX, double& outY) const {
    outX = x;
    outY = y;
    return Evaluate(outX, outY);
}

bool YWarpCoeff::Evaluate(double& x, double& y) const { return EvaluatePolynomials(x, y); }

bool YWarpCoeff::IsEmpty() const { return m_nType <= kIdentity; }

int YWarpCoeff::TermCount(int order) {
    if (order < kNotFitted || order > kMaxOrder)
        return -1;
    // The shift by one makes room for code -1: order 4 reads entry 5, which is 6 terms.
    return kTermCounts[order + 1];
}
