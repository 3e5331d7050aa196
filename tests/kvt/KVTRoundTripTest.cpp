// The projected KVT code set written by exportToPcsKVT builds the same projection again.

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "driver/Ycc.h"
#include "driver/tables/KVTTables.h"
#include "driver/sref/YSpatialReference.h"
#include "tests/kvt/KvtTestSupport.h"

using CCPlugIns::YSpatialReference;

namespace {

using Params = std::array<double, 7>;

// One round-trip case: the method code and parameters given to the import, and the method code the
// export must answer with. Where the two codes differ, as with 9805 coming back as 9804, the test
// compares only the rebuilt projections, because the exported values then follow the other
// method's order.
struct Method {
    int code;
    // A row may list fewer than seven values; aggregate initialisation sets the rest to 0, and
    // Import passes all seven on.
    Params params;
    int exportedAs;  // the method the definition is written back with
};

// Realistic parameters of every method of the method table, in the order of its row.
const Method kMethods[] = {
    {9801, {46.8, 2.337229, 0.99987742, 600000, 2200000}, 9801},
    {9802, {46.5, 3, 44, 49, 700000, 6600000}, 9802},
    {9803, {90, 4.356939, 49.833333, 51.166667, 150000.01256, 5400088.4378}, 9803},
    {9804, {0, 110, 0.997, 3900000, 900000}, 9804},
    {9806, {10.441667, -61.333333, 86501.46392, 65379.0134}, 9806},
    {9807, {0, 15, 0.9996, 500000, 0}, 9807},
    {9808, {0, 29, 1, 0, 0}, 9808},
    {9809, {52.15616055, 5.38763888, 0.9999079, 155000, 463000}, 9809},
    {9810, {-90, 0, 0.994, 2000000, 2000000}, 9810},
    {9811, {-41, 173, 2510000, 6023150}, 9811},
    {9812, {0, 0, 4, 115, 53.31582047, 53.13010236, 0.99984}, 9812},
    {9813, {0, 0, -18.9, 44.1, 18.9, 18.9, 0.9995}, 9813},
    {9814, {600000, 200000, 46.952405556, 7.439583333}, 9814},
    {9816, {36, 9.9, 270, 582}, 9816},
    {9818, {0, -54, 5000000, 10000000}, 9818},
    {9819, {49.5, 24.833333, 30.288139, 0, 0, 78.5, 0.9999}, 9819},
    {9820, {52, 10, 4321000, 3210000}, 9820},
    {9822, {23, -96, 29.5, 45.5, 0, 0}, 9822},
    {9823, {30, 10}, 9823},
    // Methods that are built as, and so written back as, another one.
    {9805, {0, 110, 0.997, 3900000, 900000}, 9804},
    {9815, {45.30916666, -86, 337.25556, 337.25556, 0.9996, 2546731.496, -4354009.816}, 9812},
    {9817, {34.65, 37.35, 0.9996256, 300000, 300000}, 9801},
    {9821, {0, 0, 52, 10}, 9820},
    {9829, {6000000, 6000000, -71, 0}, 9810},
};

// Scans the first kProjectionMethodSearchRows rows and returns the first match, or null for a code
// they do not hold. The pointer refers to the driver's own table, so the caller must not free it.
const CCPlugIns::tabProjection* RowOf(int method) {
    const CCPlugIns::tabProjection* table = CCPlugIns::Ycc::GetProjectionTable();
    for (int i = 0; i < CCPlugIns::kvt::kProjectionMethodSearchRows; ++i)
        if (table[i].nMethodCode == method)
            return &table[i];
    return nullptr;
}

// The unit 9001 and the geographic system 4326 are fixed here, which is why the round-trip test
// expects exactly those codes back for every method.
int Import(YSpatialReference& srs, int method, const Params& p) {
    return srs.importFromKVT(0, 9001, 4326, method, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}

// The projection's name and parameters, by parameter name.
struct Projection {
    std::string name;
    std::map<std::string, double> parameters;
};

// Collects only the direct children of PROJCS. Keying the values by name makes two projections
// comparable whatever order their parameters are written in; a definition without PROJCS gives an
// empty map.
Projection ProjectionOf(const OGRSpatialReference& srs) {
    Projection projection;
    projection.name = srs.GetAttrValue("PROJECTION") ? srs.GetAttrValue("PROJECTION") : "";
    const OGR_SRSNode* projcs = srs.GetAttrNode("PROJCS");
    for (int i = 0; projcs && i < projcs->GetChildCount(); ++i) {
        const OGR_SRSNode* child = projcs->GetChild(i);
        // The count check comes before the value child is read, so a PARAMETER node without both a
        // name and a value is passed over.
        if (EQUAL(child->GetValue(), "PARAMETER") && child->GetChildCount() == 2)
            projection.parameters[child->GetChild(0)->GetValue()] =
                CPLAtof(child->GetChild(1)->GetValue());
    }
    return projection;
}

}  // namespace

// Goes from codes to a system, back to codes and to a second system, then compares the two
// systems. The second import uses the exported method rather than the original one, so 9829 is
// rebuilt through 9810.
TEST(KVTRoundTrip, ExportedCodesBuildTheSameProjectionAgain) {
    // The resource folder is shared by the process and another test may have switched it, so it is
    // set before the first import.
    kvttest::KvtResource::Use();
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.code);
        const CCPlugIns::tabProjection* row = RowOf(m.code);
        // Fatal, because the row is dereferenced further down.
        ASSERT_NE(row, nullptr);

        YSpatialReference first;
        ASSERT_EQ(Import(first, m.code, m.params), OGRERR_NONE);
        int geog = 0, ellipsoid = 0, unit = 0, method = 0;
        Params exported{};
        ASSERT_EQ(first.exportToPcsKVT(&geog, &ellipsoid, &unit, &method, exported.data()),
                  OGRERR_NONE);
        EXPECT_EQ(geog, 4326);
        EXPECT_EQ(ellipsoid, 7030);
        EXPECT_EQ(unit, 9001);
        EXPECT_EQ(method, m.exportedAs);
        // The tolerance grows with the value: a parameter of 0 may be off by 1e-9, a false
        // northing of 2200000 by about 0.0022.
        if (method == m.code) {
            // Written in the order of the method's row: the very values given.
            for (int i = 0; i < row->nParamCount; ++i)
                EXPECT_NEAR(exported[i], m.params[i], 1e-9 * (1 + std::fabs(m.params[i])))
                    << row->aszParamNames[i];
        }

        YSpatialReference second;
        ASSERT_EQ(second.importFromKVT(0, unit, geog, method, exported[0], exported[1], exported[2],
                                       exported[3], exported[4], exported[5], exported[6]),
                  OGRERR_NONE);
        const Projection before = ProjectionOf(first);
        const Projection after = ProjectionOf(second);
        EXPECT_EQ(after.name, before.name);
        // The maps are compared exactly, with no tolerance, so the exported numbers must lead to
        // the very same doubles on the second import.
        EXPECT_EQ(after.parameters, before.parameters);
        // Compares the whole definitions, which also covers what the name and parameter map leave
        // out, such as the geographic system.
        EXPECT_TRUE(static_cast<OGRSpatialReference&>(second).IsSame(&first));
    }
}

namespace {

// Fills every output before an export, so that a value the export did not write can be recognised
// afterwards.
constexpr int kSentinel = -5;

struct Exported {
    int result = kSentinel;
    int geog = kSentinel, ellipsoid = kSentinel, unit = kSentinel, method = kSentinel;
    // All seven elements are spelled out because any left off would start at 0 and make Untouched
    // report a write that never happened.
    Params params{kSentinel, kSentinel, kSentinel, kSentinel, kSentinel, kSentinel, kSentinel};

    // Ignores result, which Export always assigns; only the values passed by pointer count.
    bool Untouched() const {
        for (const double p : params)
            if (p != kSentinel)
                return false;
        return geog == kSentinel && ellipsoid == kSentinel && unit == kSentinel &&
               method == kSentinel;
    }
};

Exported Export(YSpatialReference& srs) {
    Exported e;
    e.result = srs.exportToPcsKVT(&e.geog, &e.ellipsoid, &e.unit, &e.method, e.params.data());
    return e;
}

// A copy of srs with longitude or easting first, for transformations.
std::unique_ptr<OGRSpatialReference> Traditional(const OGRSpatialReference& srs) {
    // Works on a copy because the axis strategy is a setting of the object, and the caller's
    // system must keep its own.
    auto copy = std::make_unique<OGRSpatialReference>(srs);
    copy->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return copy;
}

// How far apart, in metres of `from`, points near the projection's origin and 20 degrees of
// latitude from it land in `to`: the largest distance, or -1 when a point cannot be projected.
// Both systems name the same geographic system by its code, so the transformation between them
// is the difference of their projections, axes and units.
double Displacement(const OGRSpatialReference& from, const OGRSpatialReference& to) {
    // Projects each sample point from geographic coordinates into the source system, carries it on
    // into the target, and measures how far the two coordinate pairs lie apart.
    const auto source = Traditional(from), target = Traditional(to);
    std::unique_ptr<OGRSpatialReference> geographic(source->CloneGeogCS());
    geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // Projections name their origin differently, so the first name is tried, then the second, then
    // 0.
    const auto parameter = [&](const char* first, const char* second) {
        return source->GetNormProjParm(first, source->GetNormProjParm(second, 0.0));
    };
    const double lon0 = parameter("central_meridian", "longitude_of_center");
    const double lat0 = parameter("latitude_of_origin", "latitude_of_center");
    using Transformation = std::unique_ptr<OGRCoordinateTransformation>;
    const Transformation project(OGRCreateCoordinateTransformation(geographic.get(), source.get()));
    const Transformation between(OGRCreateCoordinateTransformation(source.get(), target.get()));
    if (!project || !between)
        return -1;
    double largest = 0;
    // The far point heads north unless the origin lies above 60 degrees, where 20 more would pass
    // the pole. An origin at (15, 0) gives (15.3, 0.2) and (17, 20); a latitude of 70 gives 50 for
    // the far point.
    const double points[2][2] = {{lon0 + 0.3, lat0 + 0.2},
                                 {lon0 + 2, lat0 > 60 ? lat0 - 20 : lat0 + 20}};
    for (const auto& point : points) {
        // An origin at latitude 90 would put the near point at 90.2; clamping brings it to 89 and
        // keeps the samples off the poles.
        double x = point[0], y = std::max(-89.0, std::min(89.0, point[1]));
        if (!project->Transform(1, &x, &y))
            return -1;
        // Transform overwrites its arguments, so it gets copies and x and y remain for the
        // comparison.
        double u = x, v = y;
        // A point the source reaches but the target cannot counts as infinitely far, which fails
        // the caller's upper bound; the -1 returns fail its lower bound instead.
        if (!between->Transform(1, &u, &v))
            return HUGE_VAL;
        largest = std::max(largest, std::hypot(u - x, v - y));
    }
    return largest;
}

}  // namespace

// Each definition must be refused with OGRERR_FAILURE and leave every output at its sentinel, so a
// caller never sees half a code set.
TEST(KVTRoundTrip, DefinitionsTheCodesCannotCarryAreRefusedUntouched) {
    kvttest::KvtResource::Use();
    const kvttest::QuietGdal quiet;
    // A nonzero epsg selects the import by code; 0 selects the proj4 string, which is null in the
    // other rows.
    struct Case {
        const char* name;
        int epsg;
        const char* proj4;
    };
    const Case cases[] = {
        {"web Mercator, deprecated code", 3785, nullptr},
        {"web Mercator", 3857, nullptr},
        {"axes pointing south and west", 2065, nullptr},
        {"a datum grid", 0,
         "+proj=tmerc +lat_0=0 +lon_0=-81 +k=0.9999 +x_0=304800 +y_0=0 +ellps=clrk66 "
         "+nadgrids=ntv1_can.dat +units=m +no_defs"},
        {"a geoid grid", 0,
         "+proj=utm +zone=33 +datum=WGS84 +geoidgrids=egm96_15.gtx +units=m +no_defs"},
        {"a PROJ.4 extension", 0,
         "+proj=merc +a=6378137 +b=6378137 +lat_ts=0 +lon_0=0 +x_0=0 +y_0=0 +k=1 +units=m "
         "+nadgrids=@null +wktext +no_defs"},
    };
    for (const Case& c : cases) {
        YSpatialReference srs;
        OGRSpatialReference& ogr = srs;
        ASSERT_EQ(c.epsg ? srs.importFromEPSG(c.epsg) : ogr.importFromProj4(c.proj4), OGRERR_NONE)
            << c.name;
        const Exported e = Export(srs);
        EXPECT_EQ(e.result, OGRERR_FAILURE) << c.name;
        EXPECT_TRUE(e.Untouched()) << c.name;
    }
    // The same definition without its extension is exported.
    YSpatialReference plain;
    // Guards against an export that refuses everything, which would satisfy the whole loop above.
    ASSERT_EQ(plain.importFromEPSG(32633), OGRERR_NONE);
    EXPECT_EQ(Export(plain).result, OGRERR_NONE);
}

// Compares positions rather than definitions, since a system rebuilt from codes may be worded
// differently and still be the same. Systems that cannot be imported, exported or rebuilt are
// skipped, not failed.
TEST(KVTRoundTrip, EpsgSystemsComeBackTheSameOrAreRefused) {
    kvttest::KvtResource::Use();
    const kvttest::QuietGdal quiet;
    // A sample across the methods the codes know, the ones they do not, and systems with an
    // extension.
    const int codes[] = {32633, 32733, 27700, 2154,  3035,  3395, 3857, 3785,  2193, 28992,
                         31370, 3031,  3413,  21781, 2056,  3078, 2100, 26783, 3112, 3003,
                         5514,  2065,  29873, 22275, 32661, 3034, 3577, 102,   4326, 6933};
    // Counts the systems that reach the comparison. At least 15 of the 30 must, or skipping could
    // let the test pass while checking next to nothing.
    int compared = 0;
    for (const int code : codes) {
        YSpatialReference first;
        if (first.importFromEPSG(code) != OGRERR_NONE)
            continue;
        const Exported e = Export(first);
        // Refused, or a projection the table does not know (the method is left as it was).
        if (e.result != OGRERR_NONE || e.method == kSentinel)
            continue;
        YSpatialReference second;
        const Params& p = e.params;
        if (second.importFromKVT(0, e.unit, e.geog, e.method, p[0], p[1], p[2], p[3], p[4], p[5],
                                 p[6]) != OGRERR_NONE)
            continue;
        ++compared;
        const double moved = Displacement(first, second);
        // Catches the -1 of a transformation that could not be made or a point that could not be
        // projected, which the upper bound alone would let through.
        EXPECT_GE(moved, 0.0) << "EPSG:" << code;
        EXPECT_LT(moved, 1e-3) << "EPSG:" << code << " comes back as another system";
    }
    EXPECT_GE(compared, 15);
}
