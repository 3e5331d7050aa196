#pragma once

// The exact oracle of the UTM and MGRS sweeps: GeographicLib's exact transverse Mercator with
// the UTM scale, in a zone given by the caller, and the accuracies the declarations state.

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <cmath>
#include <cstdio>
#include <string>

namespace utmoracle {

// The accuracies the declarations of WGP_TO_UTM, UTM_TO_WGP and MGRS_TO_WGP state, metres.
constexpr double kForwardTolerance = 5e-6;
constexpr double kInverseTolerance = 5e-6;
// Packed DMS seconds are read in single precision.
constexpr double kPackedDmsTolerance = 5e-4;

inline double CentralMeridian(int zone) { return 6.0 * zone - 183.0; }

// GeographicLib's exact projection gives not-a-number for coordinates as small as 1e-300;
// below this magnitude a coordinate is taken as 0, which moves nothing by a measurable amount.
constexpr double kTiny = 1e-100;
inline double Flushed(double v) { return std::fabs(v) < kTiny ? 0.0 * v : v; }

// Easting (false easting added) and signed northing of a point in the given zone.
inline void Forward(double lon, double lat, int zone, double& easting, double& northing) {
    double x, y;
    GeographicLib::TransverseMercatorExact::UTM().Forward(
        CentralMeridian(zone), Flushed(lat),
        Flushed(lon - CentralMeridian(zone)) + CentralMeridian(zone), x, y);
    easting = x + 500000.0;
    northing = y;
}

// The point of a UTM position in the given zone; false where the projection has none (the
// answer does not project back onto the position within `slack` metres in the plane).
inline bool Inverse(double easting, double northing, int zone, double& lon, double& lat,
                    double slack = 1e-4) {
    const GeographicLib::TransverseMercatorExact& tm =
        GeographicLib::TransverseMercatorExact::UTM();
    const double x = Flushed(easting - 500000.0);
    northing = Flushed(northing);
    tm.Reverse(CentralMeridian(zone), x, northing, lat, lon);
    double x2, y2;
    tm.Forward(CentralMeridian(zone), lat, lon, x2, y2);
    return std::fabs(x2 - x) <= slack && std::fabs(y2 - northing) <= slack;
}

// Metres on the ground between two points (infinite when either is not a point).
inline double Apart(double lon1, double lat1, double lon2, double lat2) {
    if (!(std::fabs(lat1) <= 90.0 && std::fabs(lat2) <= 90.0 && std::isfinite(lon1) &&
          std::isfinite(lon2)))
        return HUGE_VAL;
    double s12;
    GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, s12);
    return s12;
}

// Collects the failures of a sweep and reports the first few in full.
class Failures {
public:
    explicit Failures(const char* sweep) : m_sweep(sweep) {}
    template <typename... Args>
    void Add(const char* format, Args... args) {
        if (++m_count <= kShown) {
            char line[400];
            std::snprintf(line, sizeof line, format, args...);
            m_first += std::string(m_sweep) + ": " + line + "\n";
        }
    }
    int Count() const { return m_count; }
    const std::string& First() const { return m_first; }

private:
    static constexpr int kShown = 12;
    const char* m_sweep;
    int m_count = 0;
    std::string m_first;
};

}  // namespace utmoracle
