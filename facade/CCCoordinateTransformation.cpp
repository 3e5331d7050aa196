/*
 * Forwards coordinate transformations to the driver through entries of its function table, holding
 * just the driver handle and one transformation object. The constructor obtains that object, the
 * transform calls pass it along with the caller's arrays, and the destructor gives it back. Both
 * TransformPt overloads go through the virtual Transform, so a deriving class's override serves
 * them too.
 */
#include "facade/CCCoordinateTransformation.h"

#include "facade/YRDccCall.h"

namespace CC {

namespace {
using G = YRDccGlobal;
using detail::CallOn;
}  // namespace

YCoordinateTransformation::YCoordinateTransformation()
    : m_pDriver(GetYRDccGlobal()), m_hDriverObject(nullptr) {}

YCoordinateTransformation::YCoordinateTransformation(const YSpatialReference& source,
                                                     const YSpatialReference& target)
    : YCoordinateTransformation() {
    // The delegated constructor has already set the handle to null, so skipping the call leaves a
    // valid object without a transformation.
    if (source.GetDriverObject() != nullptr && target.GetDriverObject() != nullptr) {
        m_hDriverObject = detail::CallEntry<&G::eYRDccCreateCoordTrans>(
            m_pDriver, nullptr, source.GetDriverObject(), target.GetDriverObject());
    }
}

YCoordinateTransformation::~YCoordinateTransformation() {
    detail::DestroyOn<&G::eYSRCT_Destory>(m_pDriver, m_hDriverObject);
    m_hDriverObject = nullptr;
}

int YCoordinateTransformation::Transform(int nCount, double* x, double* y, double* z) {
    return CallOn<&G::eYSRCT_Transform>(m_pDriver, kFailureCode, m_hDriverObject, nCount, x, y, z);
}

int YCoordinateTransformation::TransformEx(int nCount, double* x, double* y, double* z,
                                           int* pabSuccess) {
    return CallOn<&G::eYSRCT_TransformEx>(m_pDriver, kFailureCode, m_hDriverObject, nCount, x, y, z,
                                          pabSuccess);
}

void YCoordinateTransformation::TransformPt(double& x, double& y) { Transform(1, &x, &y, nullptr); }

void YCoordinateTransformation::TransformPt(double x, double y, double& outX, double& outY) {
    // Transform works in place, so the inputs are copied to the outputs first.
    outX = x;
    outY = y;
    Transform(1, &outX, &outY, nullptr);
}

}  // namespace CC
