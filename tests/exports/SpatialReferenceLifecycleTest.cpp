// Creation, copies, destruction and the coordinate type of spatial reference handles, called
// through the driver's exported entry points.

#include <gtest/gtest.h>

#include "tests/exports/SrefApi.h"

namespace {

using yrdtest::ImportWkt;
using yrdtest::kUtm33Wkt;
using yrdtest::kWgs84Wkt;
using yrdtest::LiveSpatialReferences;
using yrdtest::Sref;
using yrdtest::SrefHandle;
using yrdtest::Wkt;

// The three constants are values read back through getCoordType. Zero is what a handle reports
// until a driver-class import or setCoordType changes it, even when the handle already holds a
// full definition.
constexpr int kNotSet = 0;
// Read after an importFromWkt call that could not build a definition; a definition that was merely
// never imported reads as 0 instead.
constexpr int kUnknown = 2;
constexpr int kGeoreferenced = 3;

TEST(SpatialReferenceLifecycle, CreateFromNullIsEmptyAndNotSet) {
    // Every check is made against this baseline rather than against zero, so objects held
    // elsewhere in the process do not disturb the result.
    const int before = LiveSpatialReferences();
    {
        SrefHandle srs(Sref().create(nullptr));
        ASSERT_NE(srs.get(), nullptr);
        EXPECT_EQ(LiveSpatialReferences(), before + 1);
        EXPECT_EQ(Sref().getRoot(srs.get()), nullptr);
        EXPECT_EQ(Sref().getCoordType(srs.get()), kNotSet);
    }
    // The inner scope has ended here, so the handle's destructor has run and the count must be
    // back at the baseline.
    EXPECT_EQ(LiveSpatialReferences(), before);
}

// The same text gives type 0 when passed to create and type 3 when passed to importFromWkt, so the
// type records how the definition arrived and not whether one exists.
TEST(SpatialReferenceLifecycle, CreateFromWktDefinesButOnlyImportGeoreferences) {
    SrefHandle created(Sref().create(kUtm33Wkt));
    EXPECT_NE(Sref().getRoot(created.get()), nullptr);
    EXPECT_EQ(Sref().getCoordType(created.get()), kNotSet);

    SrefHandle imported;
    EXPECT_EQ(ImportWkt(imported.get(), kUtm33Wkt), OGRERR_NONE);
    EXPECT_EQ(Sref().getCoordType(imported.get()), kGeoreferenced);
    // The two handles differ in type, 0 against 3, and still compare as the same: isSame looks at
    // the definitions only.
    EXPECT_TRUE(Sref().isSame(created.get(), imported.get()));

    yrdtest::QuietErrors quiet;
    // The brackets are never closed. Creation still returns an object, so a caller has to look at
    // the root, not at the handle, to learn that the text was rejected.
    SrefHandle malformed(Sref().create("PROJCS[\"broken\",GEOGCS["));
    ASSERT_NE(malformed.get(), nullptr);
    EXPECT_EQ(Sref().getRoot(malformed.get()), nullptr);
    EXPECT_EQ(Sref().getCoordType(malformed.get()), kNotSet);
}

// One handle passes through all the steps, so each expectation depends on the step before: 0 after
// the EPSG import, 3 after the ESRI import, still 3 after the failed setter, 2 after the broken
// WKT and 17 after the explicit set. Reordering the steps changes the expected values.
TEST(SpatialReferenceLifecycle, OnlyDriverClassImportersChangeTheCoordinateType) {
    SrefHandle srs;
    EXPECT_EQ(Sref().importFromEPSG(srs.get(), 32633), OGRERR_NONE);
    EXPECT_EQ(Sref().getCoordType(srs.get()), kNotSet);
    // The null argument leaves out the hemisphere flag; only the zone is wanted.
    EXPECT_EQ(Sref().getUTMZone(srs.get(), nullptr), 33);

    char* esri = const_cast<char*>(kWgs84Wkt);
    EXPECT_EQ(Sref().importFromESRI(srs.get(), &esri), OGRERR_NONE);
    EXPECT_EQ(Sref().getCoordType(srs.get()), kGeoreferenced);

    // GDAL's own setters leave it alone, even when they fail.
    yrdtest::QuietErrors quiet;
    EXPECT_NE(Sref().setWellKnownGeogCS(srs.get(), "NOT-A-DATUM"), OGRERR_NONE);
    EXPECT_EQ(Sref().getCoordType(srs.get()), kGeoreferenced);

    char* bad = const_cast<char*>("GEOGCS[");
    Sref().importFromWkt(srs.get(), &bad);
    EXPECT_EQ(Sref().getCoordType(srs.get()), kUnknown);  // the import left nothing

    // 17 is none of the constants above, which shows that the setter stores the number as given,
    // without a range check.
    Sref().setCoordType(srs.get(), 17);
    EXPECT_EQ(Sref().getCoordType(srs.get()), 17);
}

TEST(SpatialReferenceLifecycle, CopiesAreIndependentAndCarryTheType) {
    SrefHandle source;
    ASSERT_EQ(ImportWkt(source.get(), kUtm33Wkt), OGRERR_NONE);
    // Taken before any copy is changed, as the reference for the comparison at the end of each
    // round.
    const std::string sourceWkt = Wkt(source.get());

    // Both members must have the same function pointer type, or the braced list has no single type
    // to deduce.
    for (auto copyFn : {Sref().create2, Sref().clone}) {
        SrefHandle copy(copyFn(source.get()));
        ASSERT_NE(copy.get(), nullptr);
        EXPECT_NE(copy.get(), source.get());
        EXPECT_EQ(Sref().getCoordType(copy.get()), kGeoreferenced);
        EXPECT_TRUE(Sref().isSame(copy.get(), source.get()));

        // Moves only the copy, to zone 34 south. If the two objects shared nodes, the source's WKT
        // would change as well.
        EXPECT_EQ(Sref().setUTM(copy.get(), 34, 0), OGRERR_NONE);
        EXPECT_EQ(Sref().getUTMZone(copy.get(), nullptr), 34);
        EXPECT_EQ(Wkt(source.get()), sourceWkt);
    }
}

TEST(SpatialReferenceLifecycle, CloneGeogCSHoldsOnlyTheGeographicSystem) {
    SrefHandle projected;
    ASSERT_EQ(ImportWkt(projected.get(), kUtm33Wkt), OGRERR_NONE);
    // Read after the projected handle exists, so the later rise by one belongs to the geographic
    // clone alone.
    const int before = LiveSpatialReferences();

    SrefHandle geog(Sref().cloneGeogCS(projected.get()));
    ASSERT_NE(geog.get(), nullptr);
    EXPECT_EQ(LiveSpatialReferences(), before + 1);
    EXPECT_TRUE(Sref().isGeographic(geog.get()));
    EXPECT_FALSE(Sref().isProjected(geog.get()));
    EXPECT_EQ(Sref().getCoordType(geog.get()), kGeoreferenced);  // the source's type
    SrefHandle wgs84(Sref().create(kWgs84Wkt));
    EXPECT_TRUE(Sref().isSame(geog.get(), wgs84.get()));

    // A driver object like any other: the family's members work on it.
    SrefHandle copy(Sref().clone(geog.get()));
    // Puts a projection on top of the geographic system; zone 32 can be read back only if the
    // clone accepts edits like a created object.
    EXPECT_EQ(Sref().setUTM(geog.get(), 32, 1), OGRERR_NONE);
    EXPECT_EQ(Sref().getUTMZone(geog.get(), nullptr), 32);
}

TEST(SpatialReferenceLifecycle, CloneGeogCSOfAnEmptyDefinitionIsNull) {
    yrdtest::QuietErrors quiet;
    SrefHandle empty;
    // With no root there is no geographic part to copy. The null goes straight into the comparison
    // because there is nothing to own.
    EXPECT_EQ(Sref().cloneGeogCS(empty.get()), nullptr);
}

// Lambdas without captures convert to plain function pointers, which gives the three members one
// common type; the first also checks the result that destory returns.
TEST(SpatialReferenceLifecycle, EachDestroyingMemberReleasesTheObjectOnce) {
    const struct {
        const char* name;
        void (*destroy)(OGRSpatialReference*);
    } destroyers[] = {
        {"eYSRef_Destory", [](OGRSpatialReference* h) { EXPECT_TRUE(Sref().destory(h)); }},
        {"eYSRef_DestroySpatialReference",
         [](OGRSpatialReference* h) { Sref().destroySpatialReference(h); }},
        {"eYSRef_Release", [](OGRSpatialReference* h) { Sref().release(h); }},
    };
    SrefHandle keepAlive;  // keeps GDAL's process-wide clean-up out of this test
    for (const auto& d : destroyers) {
        const int before = LiveSpatialReferences();
        // Held as a raw pointer on purpose: a SrefHandle would destroy the object a second time at
        // the end of the round.
        OGRSpatialReference* srs = Sref().create(kUtm33Wkt);
        ASSERT_EQ(LiveSpatialReferences(), before + 1) << d.name;
        d.destroy(srs);
        EXPECT_EQ(LiveSpatialReferences(), before) << d.name;
    }
}

TEST(SpatialReferenceLifecycle, ReferenceCountIsGdals) {
    const int before = LiveSpatialReferences();
    OGRSpatialReference* srs = Sref().create(kWgs84Wkt);
    EXPECT_EQ(Sref().getReferenceCount(srs), 1);
    EXPECT_EQ(Sref().reference(srs), 2);
    EXPECT_EQ(Sref().dereference(srs), 1);
    // Raises the count to 2 again, so that the first release below leaves one reference and the
    // second one ends the object.
    EXPECT_EQ(Sref().reference(srs), 2);

    Sref().release(srs);  // one reference left: still alive
    EXPECT_EQ(LiveSpatialReferences(), before + 1);
    EXPECT_EQ(Sref().getReferenceCount(srs), 1);
    Sref().release(srs);
    EXPECT_EQ(LiveSpatialReferences(), before);
}

// SrefHandle depends on this: after release() its destructor passes null to destory.
TEST(SpatialReferenceLifecycle, DestoryAcceptsNull) {
    const int before = LiveSpatialReferences();
    EXPECT_TRUE(Sref().destory(nullptr));
    EXPECT_EQ(LiveSpatialReferences(), before);
}

TEST(SpatialReferenceLifecycle, LastInstanceCleanUpLeavesTheDriverUsable) {
    // Destroying every instance runs GDAL's process-wide clean-up; a later instance still
    // resolves EPSG codes (GDAL reopens its database on demand).
    ASSERT_EQ(LiveSpatialReferences(), 0);
    // Takes the live count from 1 to 0, the step that triggers the clean-up. The assertion before
    // it matters, since any other live reference would keep the count above zero and the test
    // would prove nothing.
    Sref().destory(Sref().create(kWgs84Wkt));
    ASSERT_EQ(LiveSpatialReferences(), 0);

    SrefHandle srs;
    EXPECT_EQ(Sref().importFromEPSG(srs.get(), 32633), OGRERR_NONE);
    EXPECT_EQ(Sref().getUTMZone(srs.get(), nullptr), 33);
}

// Clearing drops the definition but leaves type 3 behind, unlike a failed import, which sets 2.
// The type alone therefore does not show that a definition is present.
TEST(SpatialReferenceLifecycle, ClearKeepsTheCoordinateType) {
    SrefHandle srs;
    ASSERT_EQ(ImportWkt(srs.get(), kUtm33Wkt), OGRERR_NONE);
    Sref().clear(srs.get());
    EXPECT_EQ(Sref().getRoot(srs.get()), nullptr);
    EXPECT_EQ(Sref().getCoordType(srs.get()), kGeoreferenced);
}

}  // namespace
