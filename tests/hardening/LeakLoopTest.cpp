// Every kind of object the driver hands out, created, used and destroyed over and over: the
// process must not grow. LeakSanitizer (the sanitizer build) reports anything left behind at
// exit; in the ordinary build the resident size is compared after a warm-up.

#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <cpl_error.h>

#include <cstdio>

#include "HardeningSupport.h"
#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/warp/YWarp2D.h"
#include "driver/sref/YSpatialReference.h"
#include "facade/CCSRSNode.h"
#include "facade/CCSpatialReference.h"
#include "abi/YRDccEntryPoints.h"
#include "facade/YRDccGlobal.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer's allocator holds freed blocks back, so the resident size says nothing there;
// fewer rounds keep the run short, and LeakSanitizer checks what is left at exit.
constexpr bool kMeasureResidentSize = false;
constexpr int kRounds = 5000;
#else
constexpr bool kMeasureResidentSize = true;
constexpr int kRounds = 100000;
#endif
constexpr int kWarmUpRounds = 2000;
// Transformations and warp fits ask PROJ for an operation, which takes far longer than the
// rest of a round; they run once in this many rounds.
constexpr int kTransformationEvery = 500;
// Room for allocator fragmentation and GDAL's caches settling.
constexpr long kResidentSlackBytes = 4L << 20;

constexpr char kWgs84[] =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
constexpr char kUtm33[] =
    "PROJCS[\"UTM 33N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
    "PARAMETER[\"central_meridian\",15],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";

class LeakLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CPLSetErrorHandler(CPLQuietErrorHandler); }

    void SetUp() override {
        // The first facade object loads the driver and keeps GDAL's caches alive, as in a
        // host application.
        m_pFirst = new CC::YSpatialReference();
        ASSERT_NE(GetYRDccGlobal(), nullptr);
        ASSERT_TRUE(GetYRDccGlobal()->m_bInitialized);
        m_Geographic.importFromWkt(YString(kWgs84));
        m_Projected.importFromWkt(YString(kUtm33));
    }
    void TearDown() override { delete m_pFirst; }

    void Round(int round) {
        // Spatial references through the plain entry points.
        OGRSpatialReference* srs = eYSRef_Create(kWgs84);
        YString wkt;
        eYSRef_exportToWkt(srs, wkt);
        OGRSpatialReference* clone = eYSRef_Clone(srs);
        eYSRef_Destory(clone);
        eYSRef_Destory(srs);

        // Spatial references through the facade.
        {
            CC::YSpatialReference facade;
            facade.importFromWkt(YString(kUtm33));
            YString text;
            facade.exportToWkt(text);
            CC::YSpatialReference* copy = facade.Clone();
            delete copy;
        }

        // Nodes, through the entry points and the facade.
        OGR_SRSNode* node = eYSRSNode_Create("");
        char* cursor = const_cast<char*>(kUtm33);
        eYSRSNode_importFromWkt(node, &cursor);
        OGR_SRSNode* nodeClone = eYSRSNode_Clone(node);
        char* nodeText = nullptr;
        eYSRSNode_exportToWkt(nodeClone, &nodeText);
        CPLFree(nodeText);
        eYSRSNode_Destory(nodeClone);
        eYSRSNode_Destory(node);
        {
            CC::YSRSNode parent("PROJCS");
            CC::YSRSNode child("name");
            parent.AddChild(&child);  // the parent takes the child's node over
        }

        // The driver's own transformation object, and the warp classes.
        OGRCoordinateTransformation* plain = eYSRCT_Create();
        eYSRCT_Destory(plain);
        {
            MT::YWarp2D warp;
            warp.CreateCells(4, 4, 0, 0, 1, 1);
            MT::YWarp2D copy(warp);
        }

        // A catalogue tree, copied and trimmed.
        {
            CCPlugIns::YCSFileManager manager;
            manager.LoadCSini();
            manager.AddFile(manager.m_pGeographic, 4326, "WGS 84");
            manager.AddFile(manager.m_pProjected, YString(kUtm33), "My unnamed grid");
            CCPlugIns::YCSFileManager copy(manager);
            copy.DeleteFile(copy.m_pGeographic, 4326, "WGS 84");
        }

        if (round % kTransformationEvery == 0) {
            OGRCoordinateTransformation* transformation =
                eYRDccCreateCoordTrans(static_cast<OGRSpatialReference*>(&m_Geographic),
                                       static_cast<OGRSpatialReference*>(&m_Projected));
            double x = 15.0, y = 0.0;
            eYSRCT_Transform(transformation, 1, &x, &y, nullptr);
            eYSRCT_Destory(transformation);
            MT::YWarp2D fit = CCPlugIns::Ycc::CalcWarpCoeffInterProj(2, 14, 0, 16, 2, &m_Geographic,
                                                                     &m_Projected, false, 2, 2);
            EXPECT_FALSE(fit.IsEmpty());
        }
    }

    hardening::ResourceFolder m_Resource;
    CC::YSpatialReference* m_pFirst = nullptr;
    CCPlugIns::YSpatialReference m_Geographic;
    CCPlugIns::YSpatialReference m_Projected;
};

TEST_F(LeakLoopTest, EveryKindOfObjectComesAndGoesWithoutGrowth) {
    for (int round = 0; round < kWarmUpRounds; ++round)
        Round(round);
    const long before = hardening::ResidentBytes();
    for (int round = 0; round < kRounds; ++round)
        Round(round);
    const long after = hardening::ResidentBytes();
    std::printf("resident size: %ld kB before, %ld kB after %d rounds\n", before / 1024,
                after / 1024, kRounds);
    if (kMeasureResidentSize) {
        EXPECT_LE(after - before, kResidentSlackBytes);
    }
}

}  // namespace
