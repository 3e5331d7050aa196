/*
 * Checks a wrapper around GDAL coordinate transformations for two things: who owns the wrapped
 * object, and what each form of Transform answers when some points fail. Counting wraps a fake
 * whose results are known in advance and whose destructor adds to an int in the test, so ownership
 * can be read off as a number. Other tests convert between EPSG 4326 and UTM zone 33 through PROJ,
 * or use a wrapper with nothing inside, which must leave coordinates as they are.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "SrefTestSupport.h"
#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"

using CCPlugIns::Ycc;
using CCPlugIns::YCoordinateTransformation;
using CCPlugIns::YSpatialReference;
using sreftest::QuietErrors;

namespace {

// A GDAL transformation that counts its destructions and its Transform calls and moves every
// point by +1 in x, failing the points whose x is negative.
class CountingTransformation : public OGRCoordinateTransformation {
public:
    // The counter is borrowed, so the int has to outlive the object and its clones; the tests
    // declare it first for that reason.
    explicit CountingTransformation(int* destroyed) : m_destroyed(destroyed) {}
    ~CountingTransformation() override { ++*m_destroyed; }

    OGRSpatialReference* GetSourceCS() override { return nullptr; }
    OGRSpatialReference* GetTargetCS() override { return nullptr; }
    // Returns true if at least one point succeeded, so false for a count of 0. Failed points keep
    // their coordinates, and the success array may be null.
    int Transform(int count, double* x, double*, double*, double*, int* success) override {
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const bool ok = x[i] >= 0;
            if (ok)
                x[i] += 1;
            if (success)
                success[i] = ok;
            any = any || ok;
        }
        return any;
    }
    OGRCoordinateTransformation* Clone() const override {
        // The clone shares the counter, so destroying it adds to the same total.
        return new CountingTransformation(m_destroyed);
    }
    OGRCoordinateTransformation* GetInverse() const override { return nullptr; }

private:
    int* m_destroyed;
};

std::unique_ptr<YCoordinateTransformation> Counting(int* destroyed) {
    return std::make_unique<YCoordinateTransformation>(
        std::make_unique<CountingTransformation>(destroyed));
}

TEST(CoordinateTransformation, DestroysTheWrappedTransformationExactlyOnce) {
    int destroyed = 0;
    Counting(&destroyed).reset();
    EXPECT_EQ(1, destroyed);

    // Through the GDAL base, as eYSRCT_Destory and DestroyCT do.
    OGRCoordinateTransformation* viaBase = Counting(&destroyed).release();
    // release() gave up ownership first, so this is the only deletion. It goes through the base
    // class and must still destroy the wrapped object, raising the total from 1 to 2.
    OGRCoordinateTransformation::DestroyCT(viaBase);
    EXPECT_EQ(2, destroyed);

    // A clone owns a copy of its own.
    auto original = Counting(&destroyed);
    std::unique_ptr<OGRCoordinateTransformation> clone(original->Clone());
    ASSERT_NE(nullptr, clone);
    // The clone is used only after its source is gone, so a clone that merely pointed at the
    // source's wrapped object would not survive this. The total is 3 here and 4 once the clone
    // goes.
    original.reset();
    EXPECT_EQ(3, destroyed);
    double x = 1, y = 0;
    EXPECT_TRUE(clone->Transform(1, &x, &y));
    EXPECT_EQ(2.0, x);
    clone.reset();
    EXPECT_EQ(4, destroyed);
}

TEST(CoordinateTransformation, FacadePartStandsForTheWrappedTransformationOrTheObject) {
    int destroyed = 0;
    auto wrapping = Counting(&destroyed);
    EXPECT_EQ(wrapping->GetWrapped(), wrapping->GetDriverObject());
    YCoordinateTransformation plain;
    // With nothing wrapped the object answers for itself. The cast converts to the GDAL base, so
    // that pointers to the same base are compared.
    EXPECT_EQ(static_cast<OGRCoordinateTransformation*>(&plain), plain.GetDriverObject());

    // The driver class's own transformation answers through the facade interface.
    CC::YCoordinateTransformation& facade = *wrapping;
    double x = 1, y = 0;
    facade.TransformPt(x, y);
    EXPECT_EQ(2.0, x);
    // The facade reference refers to this object and must not be used after the reset.
    wrapping.reset();
    EXPECT_EQ(1, destroyed);
}

// Transform and TransformEx answer for all points; GDAL's own virtual for any point.
TEST(CoordinateTransformation, AllPointsRule) {
    int destroyed = 0;
    auto ct = Counting(&destroyed);
    std::vector<double> x = {1, -1}, y = {0, 0};
    // -7 is neither TRUE nor FALSE, so the checks below prove that both entries were written.
    std::vector<int> success = {-7, -7};

    // The first point moves from 1 to 2 and the second fails, so the answer is 0 although part of
    // the data has changed.
    EXPECT_EQ(0, ct->Transform(2, x.data(), y.data()));
    EXPECT_EQ(2.0, x[0]);
    EXPECT_EQ(-1.0, x[1]);

    EXPECT_EQ(0, ct->TransformEx(2, x.data(), y.data(), nullptr, success.data()));
    EXPECT_EQ(TRUE, success[0]);
    EXPECT_EQ(FALSE, success[1]);

    OGRCoordinateTransformation& gdal = *ct;
    // The same data answers true through this form, because the first point still succeeds.
    EXPECT_TRUE(gdal.Transform(2, x.data(), y.data(), nullptr, nullptr, nullptr));
    EXPECT_FALSE(gdal.Transform(2, x.data(), y.data()));  // GDAL's non-virtual all-points form

    // With both x values non-negative no point fails, and the all-points forms answer non-zero.
    x = {1, 2};
    EXPECT_NE(0, ct->Transform(2, x.data(), y.data()));
    EXPECT_NE(0, ct->TransformEx(2, x.data(), y.data(), nullptr, success.data()));
}

TEST(CoordinateTransformation, AllPointsRuleWithProj) {
    QuietErrors quiet;
    YSpatialReference geographic, utm;
    ASSERT_EQ(OGRERR_NONE, geographic.importFromEPSG(4326));
    ASSERT_EQ(OGRERR_NONE, utm.importFromEPSG(32633));
    std::unique_ptr<YCoordinateTransformation> ct(Ycc::CreateCoordTrans(&geographic, &utm));
    ASSERT_NE(nullptr, ct->GetWrapped());

    double x[] = {15, 15}, y[] = {0, 95};  // the second latitude is out of range
    int success[2] = {};
    EXPECT_EQ(0, ct->TransformEx(2, x, y, nullptr, success));
    // The point in range is converted even though the call as a whole answered 0, so the array has
    // to be read to tell the points apart.
    EXPECT_TRUE(success[0]);
    EXPECT_FALSE(success[1]);
    EXPECT_NEAR(500000.0, x[0], 1e-6);
}

TEST(CoordinateTransformation, WithoutAWrappedTransformationNothingMoves) {
    QuietErrors quiet;
    YCoordinateTransformation plain;
    YSpatialReference empty, utm;
    ASSERT_EQ(OGRERR_NONE, utm.importFromEPSG(32633));
    // An empty definition still yields an object, only with nothing wrapped, so a null check on
    // the result does not reveal the failure; GetWrapped does.
    std::unique_ptr<YCoordinateTransformation> fromEmpty(Ycc::CreateCoordTrans(&empty, &utm));
    ASSERT_NE(nullptr, fromEmpty);
    EXPECT_EQ(nullptr, fromEmpty->GetWrapped());

    // A default-constructed wrapper and one whose creation found no transformation must behave
    // alike.
    for (YCoordinateTransformation* ct : {&plain, fromEmpty.get()}) {
        double x[] = {15, 16}, y[] = {1, 2}, z[] = {3, 4};
        // Starting from TRUE shows that failure is written into the array and not just left there.
        int success[] = {TRUE, TRUE};
        EXPECT_EQ(0, ct->Transform(2, x, y, z));
        EXPECT_EQ(0, ct->TransformEx(2, x, y, z, success));
        EXPECT_EQ(15.0, x[0]);
        EXPECT_EQ(2.0, y[1]);
        EXPECT_EQ(4.0, z[1]);
        EXPECT_EQ(FALSE, success[0]);
        EXPECT_FALSE(static_cast<OGRCoordinateTransformation*>(ct)->Transform(2, x, y));

        double ox = 0, oy = 0;
        // With nothing to apply, the form with separate outputs copies its inputs, so the caller
        // never reads unset values.
        ct->TransformPt(7.5, 8.5, ox, oy);
        EXPECT_EQ(7.5, ox);
        EXPECT_EQ(8.5, oy);
        EXPECT_EQ(nullptr, ct->GetSourceCS());
        EXPECT_EQ(nullptr, ct->GetTargetCS());
        EXPECT_EQ(nullptr, ct->GetInverse());
        std::unique_ptr<OGRCoordinateTransformation> clone(ct->Clone());
        EXPECT_NE(nullptr, clone);
    }
}

TEST(CoordinateTransformation, TransformPointForms) {
    YSpatialReference geographic, utm;
    ASSERT_EQ(OGRERR_NONE, geographic.importFromEPSG(4326));
    ASSERT_EQ(OGRERR_NONE, utm.importFromEPSG(32633));
    std::unique_ptr<YCoordinateTransformation> ct(Ycc::CreateCoordTrans(&geographic, &utm));

    double x = 15, y = 0, ox = 0, oy = 0;
    ct->TransformPt(x, y, ox, oy);
    EXPECT_EQ(15.0, x);  // inputs left as they are
    EXPECT_NEAR(500000.0, ox, 1e-6);
    ct->TransformPt(x, y);  // in place
    EXPECT_NEAR(500000.0, x, 1e-6);
    EXPECT_NEAR(0.0, y, 1e-6);

    // The caller owns the inverse. x and y hold metres after the in-place call above, so
    // converting them back has to return the longitude of 15.
    std::unique_ptr<OGRCoordinateTransformation> inverse(ct->GetInverse());
    ASSERT_NE(nullptr, inverse);
    EXPECT_TRUE(inverse->Transform(1, &x, &y));
    EXPECT_NEAR(15.0, x, 1e-9);
}

}  // namespace
