// Geodetic distances over the whole accepted input range against GeographicLib's exact
// solution (GeodesicExact) on the same ellipsoid: every length is right to the declared
// accuracy, every input outside the declared domain gives the failure value 0, and nothing is
// ever negative or not a number.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "tests/geodesy/GeodeticDistanceOracle.h"

namespace {

using namespace distanceoracle;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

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
        const auto exact = Oracle(a, f);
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
            ASSERT_EQ("", CheckDistance(lat1, lon1, lat2, lon2, a, f, exact.get()));
        }
    }
}

// GeographicLib gives not-a-number on slightly prolate ellipsoids between points on opposite
// sides of a pole; the distance must still be a length (a fuzzer's find).
TEST(GeodeticDistanceSweep, SlightlyProlateAcrossAPole) {
    for (double f : {-5.7644520964851257e-16, -1e-16, -9e-15, -1e-14, 1e-16})
        for (double a : {331130981.44598132, kWgs84A, 1.0})
            for (const auto& p : {std::array<double, 4>{90, -180, -90, 0},
                                  std::array<double, 4>{89.5, 10, -89.5, -170},
                                  std::array<double, 4>{90, 0, -90, 180}}) {
                const auto exact = Oracle(a, f);
                EXPECT_EQ("", CheckDistance(p[0], p[1], p[2], p[3], a, f, exact.get()));
                EXPECT_GT(CCPlugIns::Ycc::CalcGeodeticDistance(p[0], p[1], p[2], p[3], a, f), 0.0);
            }
}

}  // namespace
