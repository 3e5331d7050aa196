#pragma once

#include <memory>

#include <ogr_spatialref.h>

#include "facade/CCCoordinateTransformation.h"
#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CCPlugIns {

// The driver's coordinate transformation: a GDAL OGRCoordinateTransformation (first base, so
// the object's address is its GDAL part's) that wraps and owns the GDAL transformation made for
// a pair of spatial references (Ycc::CreateCoordTrans), or nothing. It is also a facade
// transformation whose facade part stands for the wrapped transformation, or for this object
// when there is none; the object itself releases the wrapped transformation, once.
//
// Coordinates are in GDAL's traditional order: x easting/longitude, y northing/latitude.
// Transform and TransformEx return non-zero only when every point was transformed; without a
// wrapped transformation they return 0 and leave the arrays untouched.
//
// Its static members include the driver's own conversions between geographic coordinates and
// UTM, MGRS and the Lambert grid, declared in driver/geodesy/.
class YRD_EXPORT YCoordinateTransformation : public OGRCoordinateTransformation,
                                             public CC::YCoordinateTransformation {
public:
    // No wrapped transformation.
    YCoordinateTransformation();
    // Takes ownership of `wrapped` (may be null).
    explicit YCoordinateTransformation(std::unique_ptr<OGRCoordinateTransformation> wrapped);
    // Destroys the wrapped transformation, if any, exactly once.
    ~YCoordinateTransformation() override;

    YCoordinateTransformation(const YCoordinateTransformation&) = delete;
    YCoordinateTransformation& operator=(const YCoordinateTransformation&) = delete;

    // Always null: the spatial references live inside the wrapped transformation.
    OGRSpatialReference* GetSourceCS() override;
    OGRSpatialReference* GetTargetCS() override;

    // In place on the arrays; z may be null.
    int Transform(int count, double* x, double* y, double* z = nullptr) override;
    // As Transform, also filling the per-point flags (may be null); without a wrapped
    // transformation every flag is set to FALSE.
    int TransformEx(int count, double* x, double* y, double* z = nullptr,
                    int* success = nullptr) override;
    // Copies (x, y) to the outputs and transforms those; the result is not reported.
    void TransformPt(double x, double y, double& outX, double& outY) override;
    // Transforms (x, y) in place; the result is not reported.
    void TransformPt(double& x, double& y) override;

    // GDAL's interface: TRUE when some point was transformed (GDAL's own convention).
    int Transform(int count, double* x, double* y, double* z, double* t, int* success) override;
    bool GetEmitErrors() const override;
    void SetEmitErrors(bool emitErrors) override;
    // A new object wrapping a copy (or the inverse) of the wrapped transformation; a plain
    // object clones to a plain object and has no inverse (null).
    OGRCoordinateTransformation* Clone() const override;
    OGRCoordinateTransformation* GetInverse() const override;

    // The wrapped GDAL transformation, or null; owned by this object.
    OGRCoordinateTransformation* GetWrapped() const { return m_poWrapped.get(); }

    // The facade's view of the object (its GetDriverObject is the wrapped transformation, or
    // this object's GDAL part).
    using CC::YCoordinateTransformation::GetDriverObject;

#include "driver/geodesy/YCoordinateTransformation_geodesy.inc"

private:
    std::unique_ptr<OGRCoordinateTransformation> m_poWrapped;
};

// GDAL's transformation between two spatial references (either may be null), made from copies
// that PROJ can take where a definition carries a code contradicting it (YProjSafeReference).
// Null when GDAL cannot make one.
OGRCoordinateTransformation* CreateGdalTransformation(const OGRSpatialReference* source,
                                                      const OGRSpatialReference* target);

}  // namespace CCPlugIns
