// Setters, queries and the node tree of the spatial reference family, called through the
// driver's exported entry points.

#include <cmath>
#include <string>

#include <cpl_conv.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include "tests/exports/SrefApi.h"

namespace {

using yrdtest::ImportWkt;
using yrdtest::kUtm33Wkt;
using yrdtest::kWgs84Wkt;
using yrdtest::QuietErrors;
using yrdtest::Sref;
using yrdtest::SrefHandle;
using yrdtest::Wkt;

// The definition's text is taken before and after the call, so a setter that wrote part of a
// projection and then returned the right code would still fail. Both a UTM definition and a
// reference created from null text are tried.
TEST(SpatialReferenceEdit, SetOMAnswersUnsupportedAndChangesNothing) {
    static const auto setOM = YRD_FN(eYSRef_SetOM);
    // The cast is needed because a braced list must deduce a single element type, and a bare
    // nullptr is a std::nullptr_t, not a const char*.
    for (const char* wkt : {kUtm33Wkt, static_cast<const char*>(nullptr)}) {
        SrefHandle srs(Sref().create(wkt));
        const std::string before = Wkt(srs.get());
        EXPECT_EQ(setOM(srs.get(), 45, 10, 30, 30, 1, 0, 0), OGRERR_UNSUPPORTED_OPERATION);
        EXPECT_EQ(Wkt(srs.get()), before);
    }
}

// Each row passes arguments with distinct values and reads one parameter back, so swapped
// arguments show up. With setMercator(h, 0, 15, 1, 0, 0), for example, exchanging the first two
// would give a central meridian of 0 instead of 15.
TEST(SpatialReferenceEdit, ProjectionSettersKeepTheirArgumentOrder) {
    static const auto setMercator = YRD_FN(eYSRef_SetMercator);
    static const auto setTM = YRD_FN(eYSRef_SetTM);
    static const auto setLCC = YRD_FN(eYSRef_SetLCC);
    static const auto setWellKnown = YRD_FN(eYSRef_SetWellKnownGeogCS);
    static const auto getNormProjParm = YRD_FN(eYSRef_GetNormProjParm);
    static const auto getProjection = YRD_FN(eYSRef_GetAttrValue);

    const struct {
        const char* method;
        // A plain function pointer, so the lambdas below may capture nothing. They can still call
        // the resolved setters because those are static locals, which need no capture; making them
        // automatic variables would stop this table compiling.
        int (*set)(OGRSpatialReference*);
        const char* parameter;
        double expected;
    } cases[] = {
        {SRS_PT_MERCATOR_1SP, [](OGRSpatialReference* h) { return setMercator(h, 0, 15, 1, 0, 0); },
         SRS_PP_CENTRAL_MERIDIAN, 15},
        {SRS_PT_MERCATOR_1SP,
         [](OGRSpatialReference* h) { return setMercator(h, 0, 15, 0.5, 100, 200); },
         SRS_PP_FALSE_NORTHING, 200},
        {SRS_PT_TRANSVERSE_MERCATOR,
         [](OGRSpatialReference* h) { return setTM(h, 10, 20, 0.9996, 100, 200); },
         SRS_PP_LATITUDE_OF_ORIGIN, 10},
        {SRS_PT_TRANSVERSE_MERCATOR,
         [](OGRSpatialReference* h) { return setTM(h, 10, 20, 0.9996, 100, 200); },
         SRS_PP_SCALE_FACTOR, 0.9996},
        {SRS_PT_LAMBERT_CONFORMAL_CONIC_2SP,
         [](OGRSpatialReference* h) { return setLCC(h, 30, 40, 20, 10, 0, 0); },
         SRS_PP_STANDARD_PARALLEL_2, 40},
        {SRS_PT_LAMBERT_CONFORMAL_CONIC_2SP,
         [](OGRSpatialReference* h) { return setLCC(h, 30, 40, 20, 10, 0, 0); },
         SRS_PP_CENTRAL_MERIDIAN, 10},
    };
    for (const auto& c : cases) {
        // A fresh reference for each row, so a parameter left by an earlier setter cannot satisfy
        // a later check.
        SrefHandle srs;
        ASSERT_EQ(setWellKnown(srs.get(), "WGS84"), OGRERR_NONE);
        ASSERT_EQ(c.set(srs.get()), OGRERR_NONE) << c.method;
        EXPECT_STREQ(getProjection(srs.get(), "PROJECTION", 0), c.method);
        // Both -1 and the default -999 differ from every expected result, so a missing parameter
        // or an error code that was not written fails the test instead of passing by chance.
        int err = -1;
        EXPECT_DOUBLE_EQ(getNormProjParm(srs.get(), c.parameter, -999, &err), c.expected)
            << c.method << " " << c.parameter;
        EXPECT_EQ(err, OGRERR_NONE);
    }
}

// These queries need no reference, only a parameter name. The classes overlap: a central meridian
// is both angular and a longitude, a latitude of origin is angular only, and a scale factor
// belongs to none of the three.
TEST(SpatialReferenceEdit, ParameterClassesTakeOnlyTheName) {
    static const auto isAngular = YRD_FN(eYSRef_IsAngularParameter);
    static const auto isLongitude = YRD_FN(eYSRef_IsLongitudeParameter);
    static const auto isLinear = YRD_FN(eYSRef_IsLinearParameter);
    const struct {
        const char* name;
        int angular, longitude, linear;
    } cases[] = {
        {SRS_PP_CENTRAL_MERIDIAN, 1, 1, 0},
        {SRS_PP_LATITUDE_OF_ORIGIN, 1, 0, 0},
        {SRS_PP_FALSE_EASTING, 0, 0, 1},
        {SRS_PP_SCALE_FACTOR, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Both sides are reduced to zero or nonzero, so the test does not depend on which nonzero
        // value means yes.
        EXPECT_EQ(isAngular(c.name) != 0, c.angular != 0) << c.name;
        EXPECT_EQ(isLongitude(c.name) != 0, c.longitude != 0) << c.name;
        EXPECT_EQ(isLinear(c.name) != 0, c.linear != 0) << c.name;
    }
}

// One name variable is reused for the queries, so each call has to replace the text left by the
// one before. The texts are not freed here, because the caller only borrows them.
TEST(SpatialReferenceEdit, UnitQueriesLendTheirNames) {
    static const auto getLinear = YRD_FN(eYSRef_GetLinearUnits);
    static const auto getTargetLinear = YRD_FN(eYSRef_GetTargetLinearUnits);
    static const auto getAngular = YRD_FN(eYSRef_GetAngularUnits);
    static const auto getPrimeMeridian = YRD_FN(eYSRef_GetPrimeMeridian);
    static const auto setLinear = YRD_FN(eYSRef_SetLinearUnits);
    SrefHandle srs(Sref().create(kUtm33Wkt));

    char* name = nullptr;
    EXPECT_DOUBLE_EQ(getLinear(srs.get(), &name), 1.0);
    EXPECT_STREQ(name, "metre");
    // The name is an optional output: with null the factor alone is returned.
    EXPECT_DOUBLE_EQ(getLinear(srs.get(), nullptr), 1.0);
    // atan(1) is a quarter of pi, and divided by 45 it gives pi / 180, about 0.0174533 radians in
    // a degree.
    EXPECT_DOUBLE_EQ(getAngular(srs.get(), &name), std::atan(1.0) / 45);
    EXPECT_STREQ(name, "degree");
    EXPECT_DOUBLE_EQ(getPrimeMeridian(srs.get(), &name), 0.0);
    EXPECT_STREQ(name, "Greenwich");

    // The factor is metres per unit, 1200 / 3937 for the US survey foot. It is read back through
    // the query that names its node, so the unit must have landed under PROJCS.
    ASSERT_EQ(setLinear(srs.get(), SRS_UL_US_FOOT, 0.3048006096012192), OGRERR_NONE);
    EXPECT_DOUBLE_EQ(getTargetLinear(srs.get(), "PROJCS", &name), 0.3048006096012192);
    EXPECT_STREQ(name, SRS_UL_US_FOOT);
}

TEST(SpatialReferenceEdit, AxesComeWithTheirOrientation) {
    static const auto getAxis = YRD_FN(eYSRef_GetAxis);
    static const auto setAxes = YRD_FN(eYSRef_SetAxes);
    SrefHandle srs(Sref().create(kUtm33Wkt));
    // Starts at a value that is not the expected orientation, so the check below proves the call
    // wrote it.
    int orientation = -1;
    EXPECT_STREQ(getAxis(srs.get(), "PROJCS", 1, &orientation), "Northing");
    EXPECT_EQ(orientation, OAO_North);
    EXPECT_STREQ(getAxis(srs.get(), "PROJCS", 0, nullptr), "Easting");
    // An index past the last axis gives null instead of a name.
    EXPECT_EQ(getAxis(srs.get(), "PROJCS", 5, &orientation), nullptr);

    // The order is the reverse of the definition's Easting, Northing, so finding Northing at index
    // 0 shows that the old axes were replaced and not merely kept.
    ASSERT_EQ(setAxes(srs.get(), "PROJCS", "Northing", OAO_North, "Easting", OAO_East),
              OGRERR_NONE);
    EXPECT_STREQ(getAxis(srs.get(), "PROJCS", 0, &orientation), "Northing");
    EXPECT_EQ(orientation, OAO_North);
}

TEST(SpatialReferenceEdit, AuthoritiesAndExtensionsAreBorrowedTexts) {
    static const auto getCode = YRD_FN(eYSRef_GetAuthorityCode);
    static const auto getName = YRD_FN(eYSRef_GetAuthorityName);
    static const auto setExtension = YRD_FN(eYSRef_SetExtension);
    static const auto getExtension = YRD_FN(eYSRef_GetExtension);
    static const auto getEPSGGeogCS = YRD_FN(eYSRef_GetEPSGGeogCS);
    SrefHandle srs(Sref().create(kUtm33Wkt));
    EXPECT_STREQ(getCode(srs.get(), "PROJCS"), "32633");
    EXPECT_STREQ(getName(srs.get(), "GEOGCS"), "EPSG");
    // The definition has no vertical system, and a node that is not there yields null, not an
    // empty text.
    EXPECT_EQ(getCode(srs.get(), "VERT_CS"), nullptr);
    EXPECT_EQ(getEPSGGeogCS(srs.get()), 4326);

    EXPECT_EQ(setExtension(srs.get(), "PROJCS", "PROJ4", "+proj=utm +zone=33"), OGRERR_NONE);
    EXPECT_STREQ(getExtension(srs.get(), "PROJCS", "PROJ4", "none"), "+proj=utm +zone=33");
    // The caller's default comes back when no extension has the requested name, even though
    // another extension exists on the same node.
    EXPECT_STREQ(getExtension(srs.get(), "PROJCS", "OTHER", "none"), "none");
}

// ---------------------------------------------------------------------------------------------
// The definition's node tree
// ---------------------------------------------------------------------------------------------

TEST(SpatialReferenceTree, RootAndPathsReachGdalsNodes) {
    static const auto getAttrNode = YRD_FN(eYSRef_GetAttrNode);
    static const auto getAttrValue = YRD_FN(eYSRef_GetAttrValue);
    static const auto nodeValue = YRD_FN(eYSRSNode_GetValue);
    static const auto findProjParm = YRD_FN(eYSRef_FindProjParm);
    static const auto setNode = YRD_FN(eYSRef_SetNode);
    static const auto setNode2 = YRD_FN(eYSRef_SetNode2);
    SrefHandle srs(Sref().create(kUtm33Wkt));

    // The root of a projected definition is its PROJCS node, and a node's value is its keyword.
    OGR_SRSNode* root = Sref().getRoot(srs.get());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(nodeValue(root), "PROJCS");
    // A path separated by bars descends one level per part, here from GEOGCS through DATUM to
    // SPHEROID.
    OGR_SRSNode* spheroid = getAttrNode(srs.get(), "GEOGCS|DATUM|SPHEROID");
    ASSERT_NE(spheroid, nullptr);
    EXPECT_STREQ(nodeValue(spheroid), "SPHEROID");
    EXPECT_EQ(getAttrNode(srs.get(), "VERT_CS"), nullptr);

    // The last argument is a child index: child 0 of DATUM is its name. An index beyond the
    // children, such as 9, gives null.
    EXPECT_STREQ(getAttrValue(srs.get(), "DATUM", 0), "WGS_1984");
    EXPECT_EQ(getAttrValue(srs.get(), "DATUM", 9), nullptr);

    // The result is a child index, so zero or more means found and -1 means absent. A null node
    // stands for the definition's own projected node, which is why passing the root gives the same
    // index.
    EXPECT_GE(findProjParm(srs.get(), SRS_PP_CENTRAL_MERIDIAN, nullptr), 0);
    EXPECT_EQ(findProjParm(srs.get(), SRS_PP_CENTRAL_MERIDIAN, root),
              findProjParm(srs.get(), SRS_PP_CENTRAL_MERIDIAN, nullptr));
    EXPECT_EQ(findProjParm(srs.get(), SRS_PP_STANDARD_PARALLEL_1, nullptr), -1);

    // SetNode writes the first child of the node at the path, which for PROJCS is the system's
    // name.
    EXPECT_EQ(setNode(srs.get(), "PROJCS", "renamed"), OGRERR_NONE);
    EXPECT_STREQ(getAttrValue(srs.get(), "PROJCS", 0), "renamed");
    // SetNode2 takes a number and stores it as text. It also writes child 0, so 2.5 replaces the
    // prime meridian's name, not its longitude.
    EXPECT_EQ(setNode2(srs.get(), "PROJCS|GEOGCS|PRIMEM", 2.5), OGRERR_NONE);
    EXPECT_STREQ(getAttrValue(srs.get(), "PRIMEM", 0), "2.5");
}

// The node is built outside any reference and then handed over, which makes it possible to check
// that the very same node becomes the root.
TEST(SpatialReferenceTree, SetRootAdoptsANodeOrEmptiesTheDefinition) {
    static const auto setRoot = YRD_FN(eYSRef_SetRoot);
    static const auto nodeCreate = YRD_FN(eYSRSNode_Create);
    static const auto nodeImport = YRD_FN(eYSRSNode_importFromWkt);
    SrefHandle srs;

    OGR_SRSNode* node = nodeCreate(nullptr);
    char* cursor = const_cast<char*>(kWgs84Wkt);
    ASSERT_EQ(nodeImport(node, &cursor), OGRERR_NONE);
    setRoot(srs.get(), node);  // the reference owns the node from here on
    // Comparing addresses shows that the node was adopted and not copied. The test therefore never
    // destroys it itself.
    EXPECT_EQ(Sref().getRoot(srs.get()), node);
    EXPECT_TRUE(Sref().isGeographic(srs.get()));

    // A null root leaves the reference without a definition. The old tree belonged to the
    // reference, so node is not used after this call.
    setRoot(srs.get(), nullptr);
    EXPECT_EQ(Sref().getRoot(srs.get()), nullptr);
    EXPECT_FALSE(Sref().isGeographic(srs.get()));
}

TEST(SpatialReferenceTree, DriverSuppliedTreeOperationsAreReachable) {
    static const auto stripCTParms = YRD_FN(eYSRef_StripCTParms);
    static const auto fixup = YRD_FN(eYSRef_Fixup);
    static const auto fixupOrdering = YRD_FN(eYSRef_FixupOrdering);
    static const auto getAttrNode = YRD_FN(eYSRef_GetAttrNode);
    static const auto getAuthorityCode = YRD_FN(eYSRef_GetAuthorityCode);

    {
        SrefHandle srs(Sref().create(kUtm33Wkt));
        // A null node means the whole definition: the authority codes and axes go, while the
        // projection stays complete enough for zone 33 to be recognised.
        EXPECT_EQ(stripCTParms(srs.get(), nullptr), OGRERR_NONE);
        EXPECT_EQ(getAuthorityCode(srs.get(), "PROJCS"), nullptr);
        EXPECT_EQ(getAttrNode(srs.get(), "AXIS"), nullptr);
        EXPECT_EQ(Sref().getUTMZone(srs.get(), nullptr), 33);
    }
    {
        // Only below the given node.
        SrefHandle srs(Sref().create(kUtm33Wkt));
        EXPECT_EQ(stripCTParms(srs.get(), getAttrNode(srs.get(), "GEOGCS")), OGRERR_NONE);
        EXPECT_EQ(getAuthorityCode(srs.get(), "GEOGCS"), nullptr);
        EXPECT_STREQ(getAuthorityCode(srs.get(), "PROJCS"), "32633");
    }
    {
        // A geographic system that lost its units gains degrees, placed before AUTHORITY.
        static const auto findChild = YRD_FN(eYSRSNode_FindChild);
        static const auto destroyChild = YRD_FN(eYSRSNode_DestroyChild);
        SrefHandle srs(Sref().create(kWgs84Wkt));
        OGR_SRSNode* root = Sref().getRoot(srs.get());
        // Children are removed by index, so the position is looked up first. The following
        // assertion makes sure that UNIT is really gone before fixup has to restore it.
        destroyChild(root, findChild(root, "UNIT"));
        ASSERT_EQ(findChild(root, "UNIT"), -1);
        EXPECT_EQ(fixup(srs.get()), OGRERR_NONE);
        // The root is fetched again so that the checks do not rely on the earlier pointer
        // surviving fixup.
        root = Sref().getRoot(srs.get());
        EXPECT_GT(findChild(root, "UNIT"), findChild(root, "PRIMEM"));
        // An absent child has index -1, so this check also fails if AUTHORITY was lost along the
        // way.
        EXPECT_LT(findChild(root, "UNIT"), findChild(root, "AUTHORITY"));
        static const auto getAngular = YRD_FN(eYSRef_GetAngularUnits);
        EXPECT_DOUBLE_EQ(getAngular(srs.get(), nullptr), 0.0174532925199433);
    }
    {
        // A reference with no tree has nothing to reorder, and that counts as success.
        SrefHandle empty;
        EXPECT_EQ(fixupOrdering(empty.get()), OGRERR_NONE);
    }
}

TEST(SpatialReferenceTree, TransformationsUseEastingNorthingOrder) {
    // EPSG's own order for 4326 is latitude first; the driver's references keep longitude
    // first, so (15, 0) is the central meridian of zone 33 on the equator.
    SrefHandle geog, utm;
    ASSERT_EQ(Sref().importFromEPSG(geog.get(), 4326), OGRERR_NONE);
    ASSERT_EQ(Sref().importFromEPSG(utm.get(), 32633), OGRERR_NONE);
    OGRCoordinateTransformation* ct = Sref().createCoordTrans(geog.get(), utm.get());
    ASSERT_NE(ct, nullptr);
    double x = 15, y = 0;
    // The coordinates are converted in place. Zone 33 has its central meridian at 33 * 6 - 183 =
    // 15 degrees, where the false easting alone gives x = 500000. Read latitude first, the same
    // pair would be a point 15 degrees north on the Greenwich meridian and miss that value.
    EXPECT_NE(Sref().transform(ct, 1, &x, &y, nullptr), 0);
    EXPECT_NEAR(x, 500000, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    // The transformation is not held by either handle, so it has to be released explicitly.
    Sref().ctDestory(ct);
}

}  // namespace
