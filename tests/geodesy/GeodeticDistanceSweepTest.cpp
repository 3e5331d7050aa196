// Geodetic distances over the whole accepted input range against GeographicLib's exact
// solution (GeodesicExact) on the same ellipsoid: every length is right to the declared
// accuracy, every input outside the declared domain gives the failure value 0, and nothing is
// ever negative or not a number.

#include <gtest/gtest.h>

#include <GeographicLib/GeodesicExact.hpp>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "driver/Ycc.h"

using CCPlugIns::Ycc;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kWgs84A = 6378137.0;

// The declared accuracy, as a share of the semi-major axis: 0.2 mm on the Earth for
// flattenings up to 1/290, 0.1 micrometre beyond.
constexpr double kSeriesAccuracy = 0.2e-3 / kWgs84A;
constexpr double kExactAccuracy = 1e-7 / kWgs84A;

// The declared domain, written out here on its own.
bool InDomain(double lat1, double lon1, double lat2, double lon2, double a, double f) {
    return std::fabs(lat1) <= 90 && std::fabs(lat2) <= 90 && std::fabs(lon1) <= 540 &&
           std::fabs(lon2) <= 540 && a >= 1e-100 && a <= 1e100 && f >= -1 && f <= 0.99;
}

struct Sweep {
    std::mt19937_64 random{20270105};
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    template <typename T>
    T Pick(const std::vector<T>& v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(random)];
    }
    double Latitude() {
        return Chance(0.1)
                   ? Pick<double>({90, -90, 0, 89.9999999, -1e-300, 90.0000001, 1e308, kNaN, -kInf})
                   : Uniform(-90, 90);
    }
    double Longitude() {
        return Chance(0.1) ? Pick<double>({180, -180, 0, 540, -540, 540.001, 360, 1e300, kNaN})
                           : Uniform(-540, 540);
    }
};

TEST(GeodeticDistanceSweep, RightOrRefusedOverTheWholeRange) {
    Sweep s;
    // WGS 84 often, Earth-like ellipsoids in other units, and the whole flattening range.
    for (int e = 0; e < 200; ++e) {
        double a = kWgs84A, f = 1 / 298.257223563;
        if (e % 4 == 1)
            f = s.Uniform(0, s.Chance(0.5) ? 1 / 290.0 : 0.01);
        else if (e % 4 == 2)
            f = s.Uniform(-1, 0.99);
        else if (e % 4 == 3)
            f = s.Pick<double>(
                {0, 1 / 290.0, 0.01, 0.0100001, -1, -1.0001, 0.99, 0.9901, 0.1, 0.3, kNaN});
        if (e % 3 == 1)
            a = std::pow(10.0, s.Uniform(-100, 100));
        else if (e % 3 == 2)
            a = s.Pick<double>(
                {6378.137, 1, 1e-100, 1e100, 1e-101, 1.1e100, 0, -kWgs84A, kNaN, kInf});
        const bool ellipsoidOk = InDomain(0, 0, 0, 0, a, f);
        std::unique_ptr<GeographicLib::GeodesicExact> exact;
        if (ellipsoidOk)
            exact = std::make_unique<GeographicLib::GeodesicExact>(a, f);
        const double accuracy = (f >= 0 && f <= 1 / 290.0 ? kSeriesAccuracy : kExactAccuracy) * a;
        for (int i = 0; i < 200; ++i) {
            double lat1 = s.Latitude(), lon1 = s.Longitude();
            double lat2 = s.Latitude(), lon2 = s.Longitude();
            // Pairs on one meridian, on one parallel, nearly antipodal, and a step apart.
            switch (i % 5) {
            case 1:
                lon2 = lon1 + s.Pick<double>({0, 360, -360});
                break;
            case 2:
                lat2 = s.Chance(0.5) ? lat1 : 0;
                lat1 = s.Chance(0.5) ? lat1 : 0;
                break;
            case 3:
                lat2 = -lat1 + s.Uniform(-1, 1);
                lon2 = lon1 + 180 + s.Uniform(-1, 1);
                break;
            case 4:
                lat2 = lat1 + s.Uniform(-1e-3, 1e-3);
                lon2 = lon1 + s.Uniform(-1e-3, 1e-3);
                break;
            }
            const double length = Ycc::CalcGeodeticDistance(lat1, lon1, lat2, lon2, a, f);
            ASSERT_TRUE(std::isfinite(length) && length >= 0)
                << length << " at " << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
            if (!InDomain(lat1, lon1, lat2, lon2, a, f)) {
                ASSERT_EQ(0.0, length)
                    << a << " " << f << " at " << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
                continue;
            }
            double s12;
            exact->Inverse(lat1, lon1, lat2, lon2, s12);
            ASSERT_NEAR(s12, length, accuracy) << "a " << a << " f " << f << " at " << lat1 << " "
                                               << lon1 << " " << lat2 << " " << lon2;
        }
    }
}

}  // namespace
