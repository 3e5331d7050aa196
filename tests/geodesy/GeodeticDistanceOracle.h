#pragma once

// The oracle of the geodetic distances: their domain written out on its own and
// GeographicLib's exact solution on the same ellipsoid, shared by the sweep and the fuzz
// target. The check returns an empty text when the distance is right to the declared accuracy
// or the failure value where the domain says so, else what is wrong.

#include <GeographicLib/GeodesicExact.hpp>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "driver/Ycc.h"

namespace distanceoracle {

constexpr double kWgs84A = 6378137.0;
// The declared accuracy, as a share of the semi-major axis: 0.2 mm on the Earth for
// flattenings 0...1/290, 0.1 micrometre for every other flattening.
constexpr double kDriverMaxFlattening = 1 / 290.0;
constexpr double kSeriesAccuracy = 0.2e-3 / kWgs84A;
constexpr double kExactAccuracy = 1e-7 / kWgs84A;

inline bool EllipsoidInDomain(double a, double f) {
    return a >= 1e-100 && a <= 1e100 && f >= -1 && f <= 0.99;
}

inline bool InDomain(double lat1, double lon1, double lat2, double lon2, double a, double f) {
    return std::fabs(lat1) <= 90 && std::fabs(lat2) <= 90 && std::fabs(lon1) <= 540 &&
           std::fabs(lon2) <= 540 && EllipsoidInDomain(a, f);
}

// GeographicLib's exact geodesics of the ellipsoid, null outside the domain.
inline std::unique_ptr<GeographicLib::GeodesicExact> Oracle(double a, double f) {
    if (!EllipsoidInDomain(a, f))
        return nullptr;
    return std::make_unique<GeographicLib::GeodesicExact>(a, f);
}

// Checks CalcGeodeticDistance on the pair; `exact` is Oracle(a, f).
inline std::string CheckDistance(double lat1, double lon1, double lat2, double lon2, double a,
                                 double f, const GeographicLib::GeodesicExact* exact) {
    const double length = CCPlugIns::Ycc::CalcGeodeticDistance(lat1, lon1, lat2, lon2, a, f);
    std::ostringstream why;
    why.precision(17);
    why << "a " << a << " f " << f << " at " << lat1 << " " << lon1 << " " << lat2 << " " << lon2
        << ": " << length;
    if (!(std::isfinite(length) && length >= 0))
        return why.str() + ", neither a length nor the failure value";
    if (!exact || !InDomain(lat1, lon1, lat2, lon2, a, f))
        return length == 0.0 ? "" : why.str() + ", not the failure value";
    double s12;
    exact->Inverse(lat1, lon1, lat2, lon2, s12);
    double accuracy = (f >= 0 && f <= kDriverMaxFlattening ? kSeriesAccuracy : kExactAccuracy) * a;
    // GeographicLib has no answer on a slightly prolate ellipsoid between points on opposite
    // sides of a pole; the sphere's length is within a |f| of the right one.
    if (std::isnan(s12) && std::fabs(f) <= 1e-13) {
        GeographicLib::GeodesicExact(a, 0.0).Inverse(lat1, lon1, lat2, lon2, s12);
        accuracy += a * std::fabs(f);
    }
    if (!(std::fabs(length - s12) <= accuracy)) {
        why << " against " << s12;
        return why.str();
    }
    return "";
}

}  // namespace distanceoracle
