#pragma once

#include "facade/CCFacade.h"
#include "facade/CCSpatialReference.h"
#include "runtime/YExport.h"
#include "runtime/YObject.h"

namespace CC {

// The SDK's coordinate transformation. It stands for a transformation on the driver's side
// and forwards through the driver handle. It creates no transformation itself: the driver's
// own class derives from it and sets m_hDriverObject, either to a GDAL transformation it
// wraps (which this part then releases once, on destruction) or to its own GDAL part (which
// the driver class sets back to null before this part is destroyed).
class YRD_EXPORT YCoordinateTransformation : public YObject {
public:
    // Creates no transformation (the driver's own class sets one); Transform then answers -1.
    YCoordinateTransformation();
    // The driver's transformation from `source` to `target` (eYRDccCreateCoordTrans), which
    // this object then owns. GetDriverObject() is null when the driver is not loaded, when
    // either reference stands for no driver object, or when GDAL cannot transform between
    // them; Transform then answers -1. The two references stay the caller's and may go
    // before this object.
    YCoordinateTransformation(const YSpatialReference& source, const YSpatialReference& target);
    // Releases the driver transformation this part refers to, if any.
    ~YCoordinateTransformation() override;

    YCoordinateTransformation(const YCoordinateTransformation&) = delete;
    YCoordinateTransformation& operator=(const YCoordinateTransformation&) = delete;

    // Transforms nCount points in place: x easting or longitude, y northing or latitude, z height
    // (may be null), each in the units of its spatial reference (degrees for geographic systems).
    // Non-zero when every point was transformed, 0 when some point was not (its values are then
    // GDAL's); -1 without a driver or transformation.
    virtual int Transform(int nCount, double* x, double* y, double* z = nullptr);
    // As Transform, also filling one success flag per point (1 transformed, 0 not) when pabSuccess
    // is given; -1 without a driver or transformation.
    virtual int TransformEx(int nCount, double* x, double* y, double* z = nullptr,
                            int* pabSuccess = nullptr);
    // One point, in place; the result is not reported (Transform reports it).
    virtual void TransformPt(double& x, double& y);
    // One point, into outX and outY; x and y are left as they are and the result is not reported.
    virtual void TransformPt(double x, double y, double& outX, double& outY);

    // The driver transformation this facade stands for (a transformation handle for the table's
    // entry points), or null when there is none.
    OGRCoordinateTransformation* GetDriverObject() const { return m_hDriverObject; }
    // The driver handle this facade uses, or null when the driver was not available.
    YRDccGlobal* GetDriver() const { return m_pDriver; }

protected:
    YRDccGlobal* m_pDriver;
    OGRCoordinateTransformation* m_hDriverObject;
    YSpatialReference m_SourceCS;  // not read by the facade
    YSpatialReference m_TargetCS;  // not read by the facade
};

}  // namespace CC
