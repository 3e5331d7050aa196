#pragma once

// The oracle of the pixel sizes between angular and linear units, shared by the sweep and the
// fuzz target: the location taken to WGS 84 by PROJ, one arc-second measured there (inward
// within an arc-second of a pole or of the antimeridian) by GeographicLib's geodesics
// (Karney's series, exact to round-off for the Earth's flattening, and more exact over an
// arc-second than its elliptic integrals), and the unit factors GDAL reports. The check
// returns an empty text when the sizes are right to the declared accuracy or the failure
// value (both 0) where the location has no arc-second lengths, else what is wrong.

#include <GeographicLib/Geodesic.hpp>
#include <ogr_spatialref.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "driver/Ycc.h"
#include "driver/sref/YSpatialReference.h"

namespace pixeloracle {

using CCPlugIns::YSpatialReference;

constexpr double kSecond = 1.0 / 3600.0;
// The driver's degree and ellipsoid for pixel sizes.
constexpr double kDegree = 0.01745329251994328;
constexpr double kA = 6378137.0, kF = 0.003352810665;
// The declared accuracy, relative to the size.
constexpr double kRelativeAccuracy = 1e-9;
// The driver's transformation and the oracle's may round the location differently by this
// much (degrees); an east-west length moves by tan(lat) times as much, relatively, which
// near a pole is more than the accuracy.
constexpr double kLocationRounding = 1e-11;

// Geographic and projected systems, polar ones and one in US feet among them.
constexpr const char* kDefinitions[] = {"EPSG:4326", "EPSG:3857", "EPSG:32633",
                                        "EPSG:3031", "EPSG:3413", "EPSG:2240"};

struct System {
    std::string definition;
    std::unique_ptr<YSpatialReference> srs;
    // The oracle's location: x, y of the system to WGS 84 longitude, latitude.
    PJ* toWgs84 = nullptr;
};

class Systems {
public:
    Systems() {
        m_ctx = proj_context_create();
        proj_log_level(m_ctx, PJ_LOG_NONE);
        for (const char* code : kDefinitions) {
            System s;
            s.definition = code;
            s.srs = std::make_unique<YSpatialReference>();
            if (s.srs->SetFromUserInput(code) != OGRERR_NONE)
                continue;
            PJ* raw = proj_create_crs_to_crs(m_ctx, code, "EPSG:4326", nullptr);
            if (!raw)
                continue;
            s.toWgs84 = proj_normalize_for_visualization(m_ctx, raw);
            proj_destroy(raw);
            if (s.toWgs84)
                m_all.push_back(std::move(s));
        }
    }
    ~Systems() {
        for (System& s : m_all)
            proj_destroy(s.toWgs84);
        proj_context_destroy(m_ctx);
    }
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;

    bool Complete() const { return m_all.size() == std::size(kDefinitions); }
    const System& operator[](std::size_t i) const { return m_all[i % m_all.size()]; }
    std::size_t size() const { return m_all.size(); }

private:
    PJ_CONTEXT* m_ctx = nullptr;
    std::vector<System> m_all;
};

// The arc-second lengths at a location of `target`, or false where it has none.
inline bool OracleLengths(const System& target, double y, double x, double& ns, double& ew,
                          double& lat) {
    // Geographic longitudes by the driver's one rule (within a turn beyond +-180), projected
    // coordinates within a million km.
    const double limit = target.srs->IsGeographic() ? 540 : 1e12;
    if (!(std::fabs(x) <= limit && std::fabs(y) <= limit))
        return false;
    const PJ_COORD c = proj_trans(target.toWgs84, PJ_FWD, proj_coord(x, y, 0, 0));
    const double lon = std::remainder(c.lpzt.lam, 360.0);
    lat = c.lpzt.phi;
    if (!std::isfinite(lon) || !(std::fabs(lat) < 90))
        return false;
    static const GeographicLib::Geodesic geodesic(kA, kF);
    const double north = lat + kSecond <= 90 ? kSecond : -kSecond;
    const double east = lon + kSecond < 180 ? kSecond : -kSecond;
    geodesic.Inverse(lat, lon, lat + north, lon, ns);
    geodesic.Inverse(lat, lon, lat, lon + east, ew);
    return ns > 0 && ew > 0;
}

// Checks ConvPixelSize of the sizes (inX, inY) from `source` to `target` at (y, x), one of
// the systems angular and the other linear.
inline std::string CheckPixelSize(const System& source, const System& target, double y, double x,
                                  double inX, double inY) {
    double sizeX = inX, sizeY = inY;
    CCPlugIns::Ycc::ConvPixelSize(source.srs.get(), target.srs.get(), y, x, sizeX, sizeY);
    char text[256];
    std::snprintf(text, sizeof text, "%s to %s at %.17g %.17g, %.17g %.17g: %.17g %.17g",
                  source.definition.c_str(), target.definition.c_str(), x, y, inX, inY, sizeX,
                  sizeY);
    const std::string why = text;
    double ns, ew, lat;
    if (!std::isfinite(inX) || !std::isfinite(inY) || !OracleLengths(target, y, x, ns, ew, lat))
        return sizeX == 0.0 && sizeY == 0.0 ? "" : why + ", not the failure value";
    double expectedX, expectedY;
    if (source.srs->IsGeographic()) {
        const double toSeconds = source.srs->GetAngularUnits() / kDegree * 3600;
        expectedX = inX * toSeconds * ew / target.srs->GetLinearUnits();
        expectedY = inY * toSeconds * ns / target.srs->GetLinearUnits();
    } else {
        const double metres = source.srs->GetLinearUnits();
        const double toUnits = kDegree / target.srs->GetAngularUnits() / 3600;
        expectedX = inX * metres / ew * toUnits;
        expectedY = inY * metres / ns * toUnits;
    }
    // Sizes too large for the target's unit have none.
    if (!std::isfinite(expectedX) || !std::isfinite(expectedY))
        return sizeX == 0.0 && sizeY == 0.0 ? "" : why + ", not the failure value";
    const double slackX = kLocationRounding * kDegree * std::fabs(std::tan(lat * kDegree));
    // Relative, down to the smallest normal doubles.
    const double tiny = std::numeric_limits<double>::min() / kRelativeAccuracy;
    if (!(std::fabs(sizeX - expectedX) <=
          (kRelativeAccuracy + slackX) * std::fmax(std::fabs(expectedX), tiny)) ||
        !(std::fabs(sizeY - expectedY) <=
          kRelativeAccuracy * std::fmax(std::fabs(expectedY), tiny))) {
        std::snprintf(text, sizeof text, " against %.17g %.17g", expectedX, expectedY);
        return why + text;
    }
    return "";
}

}  // namespace pixeloracle
