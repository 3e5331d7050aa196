// The facade transformation made from two facade spatial references, against the driver's own
// factory Ycc::CreateCoordTrans on the same definitions: the same points come out, with the
// same success flags, and the two fail to exist for the same pairs.

#include <gtest/gtest.h>

#include <cpl_error.h>

#include <memory>
#include <vector>

#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"
#include "facade/CCCoordinateTransformation.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccGlobal.h"

namespace {

// A pair of EPSG codes (0: an empty definition) and points in the source's units.
struct PairCase {
    const char* pszName;
    // A code of 0 skips the import, which leaves the reference as it was constructed.
    int nSource;
    int nTarget;
    // x and y must have the same length, with at least one point: the first is used even when no
    // transformation can be made. For geographic sources x is the longitude.
    std::vector<double> x;
    std::vector<double> y;
};

// Latitude 95 in the first pair lies beyond the pole and -89.9 lies close to it, so the success
// flags are compared on difficult points as well as ordinary ones.
const PairCase kPairs[] = {
    {"WGS 84 to UTM 33N", 4326, 32633, {15.0, 16.3725, 13.405, 15.0}, {0.0, 48.2083, 52.52, 95.0}},
    {"UTM 33N to WGS 84", 32633, 4326, {500000.0, 601968.429}, {0.0, 5340362.983}},
    {"ETRS89 to British National Grid", 4258, 27700, {-0.1276, -3.1883}, {51.5072, 55.9533}},
    {"WGS 84 to web Mercator", 4326, 3857, {0.0, 179.0, 10.0}, {0.0, 85.0, -89.9}},
    {"empty source", 0, 32633, {15.0}, {0.0}},
};

// A failed ASSERT_EQ leaves only this helper. The calling test records the failure and carries on.
void Import(CC::YSpatialReference& sr, int nCode) {
    if (nCode != 0) {
        ASSERT_EQ(sr.importFromEPSG(nCode), 0) << nCode;
    }
}

void Import(CCPlugIns::YSpatialReference& sr, int nCode) {
    if (nCode != 0) {
        ASSERT_EQ(sr.importFromEPSG(nCode), 0) << nCode;
    }
}

class FacadeTransformation : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler is replaced before the assertions, so TearDown has a handler to restore even
        // if one of them fails.
        previousHandler = CPLSetErrorHandler(CPLQuietErrorHandler);
        YRDccGlobal* table = GetYRDccGlobal();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->m_bInitialized);
    }
    void TearDown() override { CPLSetErrorHandler(previousHandler); }

    CPLErrorHandler previousHandler = nullptr;
};

TEST_F(FacadeTransformation, EqualsTheDriversCreateCoordTrans) {
    for (const PairCase& pair : kPairs) {
        SCOPED_TRACE(pair.pszName);
        // The facade's references go before its transformation does.
        std::unique_ptr<CC::YCoordinateTransformation> facade;
        {
            CC::YSpatialReference source;
            CC::YSpatialReference target;
            Import(source, pair.nSource);
            Import(target, pair.nTarget);
            // Both references are destroyed at the end of this block, so the transformation must
            // work without them from here on.
            facade = std::make_unique<CC::YCoordinateTransformation>(source, target);
        }
        CCPlugIns::YSpatialReference source;
        CCPlugIns::YSpatialReference target;
        Import(source, pair.nSource);
        Import(target, pair.nTarget);
        std::unique_ptr<CCPlugIns::YCoordinateTransformation> driver(
            CCPlugIns::Ycc::CreateCoordTrans(&source, &target));
        // The driver's factory returns an object even when no transformation could be made; that
        // case shows as a null GetWrapped().
        ASSERT_NE(driver, nullptr);

        // Either both sides have a transformation or neither has.
        ASSERT_EQ(facade->GetDriverObject() != nullptr, driver->GetWrapped() != nullptr);
        if (driver->GetWrapped() == nullptr) {
            double x = pair.x[0];
            double y = pair.y[0];
            // Without a transformation the call reports -1 and leaves the point as it was.
            EXPECT_EQ(facade->Transform(1, &x, &y), -1);
            EXPECT_EQ(x, pair.x[0]);
            continue;
        }
        const int nCount = static_cast<int>(pair.x.size());
        // TransformEx works in place, so each side gets its own copy of the points.
        std::vector<double> facadeX = pair.x, facadeY = pair.y;
        std::vector<double> driverX = pair.x, driverY = pair.y;
        std::vector<int> facadeOk(pair.x.size()), driverOk(pair.x.size());
        EXPECT_EQ(
            facade->TransformEx(nCount, facadeX.data(), facadeY.data(), nullptr, facadeOk.data()),
            driver->TransformEx(nCount, driverX.data(), driverY.data(), nullptr, driverOk.data()));
        EXPECT_EQ(facadeOk, driverOk);
        for (int i = 0; i < nCount; ++i) {
            // Coordinates are compared for exact equality, without a tolerance, but only where the
            // point succeeded. For a failed point the equal flags are enough.
            if (driverOk[i]) {
                EXPECT_EQ(facadeX[i], driverX[i]) << "point " << i;
                EXPECT_EQ(facadeY[i], driverY[i]) << "point " << i;
            }
        }
    }
}

TEST_F(FacadeTransformation, OnePointAsTheExampleDoes) {
    CC::YSpatialReference wgs84;
    CC::YSpatialReference utm;
    ASSERT_EQ(wgs84.importFromEPSG(4326), 0);
    ASSERT_EQ(utm.importFromEPSG(32633), 0);
    CC::YCoordinateTransformation ct(wgs84, utm);
    double x = 15.0;
    double y = 0.0;
    // The facade is built directly from two references, and the point is overwritten in place: 15
    // degrees east on the equator becomes easting 500000, northing 0.
    EXPECT_EQ(ct.Transform(1, &x, &y), 1);
    EXPECT_NEAR(x, 500000.0, 1e-6);
    EXPECT_NEAR(y, 0.0, 1e-6);
    // The expected name is that of the whole projected system, not of its projection method.
    EXPECT_STREQ(utm.GetProjectionName().c_str(), "WGS 84 / UTM zone 33N");
}

}  // namespace
