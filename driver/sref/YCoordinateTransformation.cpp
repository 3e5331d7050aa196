/*
 * Wraps a GDAL coordinate transformation so that it can be used both through GDAL's interface and
 * through the driver's facade. Ycc::CreateCoordTrans has CreateGdalTransformation build the GDAL
 * object from PROJ-safe copies of both references, then hands it to a YCoordinateTransformation
 * that owns it. The transform calls forward to that object. With nothing wrapped they answer FALSE
 * and leave the coordinates alone, so each forwarding method tests m_poWrapped first.
 */
#include "driver/sref/YCoordinateTransformation.h"

#include <new>
#include <utility>

#include "driver/Ycc.h"
#include "driver/sref/YDefinitionAccess.h"
#include "driver/sref/YProjSafeReference.h"
#include "driver/sref/YSpatialReference.h"

namespace CCPlugIns {

namespace {

// The flags are optional, and a count of zero or less writes nothing.
void MarkAllFailed(int count, int* success) {
    if (success == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        success[i] = FALSE;
}

}  // namespace

OGRCoordinateTransformation* CreateGdalTransformation(const OGRSpatialReference* source,
                                                      const OGRSpatialReference* target) {
    // Grids the definitions name are opened here, as far as they are allowed.
    YDefinitionAccess::Apply();
    const YProjSafeReference safeSource(source);
    const YProjSafeReference safeTarget(target);
    // A null reference is a legitimate input and passes through as null. Only a given reference
    // whose copy came out null stops here; otherwise GDAL would take it for an absent one.
    if ((source != nullptr && safeSource.Get() == nullptr) ||
        (target != nullptr && safeTarget.Get() == nullptr))
        return nullptr;
    return OGRCreateCoordinateTransformation(safeSource.Get(), safeTarget.Get());
}

YCoordinateTransformation::YCoordinateTransformation() {
    m_hDriverObject = static_cast<OGRCoordinateTransformation*>(this);
}

YCoordinateTransformation::YCoordinateTransformation(
    std::unique_ptr<OGRCoordinateTransformation> wrapped)
    : m_poWrapped(std::move(wrapped)) {
    // Tests the member, not the parameter, which the move above has already left null.
    m_hDriverObject =
        m_poWrapped ? m_poWrapped.get() : static_cast<OGRCoordinateTransformation*>(this);
}

YCoordinateTransformation::~YCoordinateTransformation() {
    // The wrapped transformation goes with m_poWrapped; the facade part must release nothing
    // through the driver table (which may be missing, or may not reach this module).
    m_hDriverObject = nullptr;
}

OGRSpatialReference* YCoordinateTransformation::GetSourceCS() { return nullptr; }

OGRSpatialReference* YCoordinateTransformation::GetTargetCS() { return nullptr; }

int YCoordinateTransformation::Transform(int count, double* x, double* y, double* z) {
    if (!m_poWrapped)
        return FALSE;
    // GDAL's five-argument form answers TRUE only when every point was transformed.
    return m_poWrapped->Transform(count, x, y, z, nullptr);
}

int YCoordinateTransformation::TransformEx(int count, double* x, double* y, double* z,
                                           int* success) {
    if (!m_poWrapped) {
        // GDAL is not reached on this path, so the flags would otherwise keep whatever the
        // caller's array held.
        MarkAllFailed(count, success);
        return FALSE;
    }
    return m_poWrapped->Transform(count, x, y, z, success);
}

void YCoordinateTransformation::TransformPt(double x, double y, double& outX, double& outY) {
    outX = x;
    outY = y;
    // The inputs came by value and are already copied out, so with nothing wrapped the outputs
    // equal the input point.
    Transform(1, &outX, &outY, nullptr);
}

void YCoordinateTransformation::TransformPt(double& x, double& y) { Transform(1, &x, &y, nullptr); }

int YCoordinateTransformation::Transform(int count, double* x, double* y, double* z, double* t,
                                         int* success) {
    if (!m_poWrapped) {
        MarkAllFailed(count, success);
        return FALSE;
    }
    return m_poWrapped->Transform(count, x, y, z, t, success);
}

bool YCoordinateTransformation::GetEmitErrors() const {
    return m_poWrapped && m_poWrapped->GetEmitErrors();
}

// Without a wrapped transformation the setting is dropped, and GetEmitErrors goes on answering
// false.
void YCoordinateTransformation::SetEmitErrors(bool emitErrors) {
    if (m_poWrapped)
        m_poWrapped->SetEmitErrors(emitErrors);
}

OGRCoordinateTransformation* YCoordinateTransformation::Clone() const {
    std::unique_ptr<OGRCoordinateTransformation> copy;
    if (m_poWrapped) {
        copy.reset(m_poWrapped->Clone());
        // A failed copy gives null rather than a plain object, which would pass for a clone yet
        // transform nothing.
        if (!copy)
            return nullptr;
    }
    return new (std::nothrow) YCoordinateTransformation(std::move(copy));
}

OGRCoordinateTransformation* YCoordinateTransformation::GetInverse() const {
    if (!m_poWrapped)
        return nullptr;
    std::unique_ptr<OGRCoordinateTransformation> inverse(m_poWrapped->GetInverse());
    if (!inverse)
        return nullptr;
    // If this allocation fails the result is null, and the unique_ptr still releases the inverse.
    return new (std::nothrow) YCoordinateTransformation(std::move(inverse));
}

YCoordinateTransformation* Ycc::CreateCoordTrans(YSpatialReference* source,
                                                 YSpatialReference* target) {
    std::unique_ptr<OGRCoordinateTransformation> wrapped(CreateGdalTransformation(source, target));
    // When GDAL makes no transformation the caller still gets an object, one that wraps nothing;
    // null means only that the allocation failed.
    return new (std::nothrow) YCoordinateTransformation(std::move(wrapped));
}

}  // namespace CCPlugIns
