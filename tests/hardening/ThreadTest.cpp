// Eight threads each create, use and destroy their own spatial references, transformations
// and CSV look-ups once the first facade object of the process exists. Run under
// ThreadSanitizer in CI (a YRD_TSAN build), where any data race fails the test.

#include <gtest/gtest.h>

#include <cpl_error.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "facade/CCSpatialReference.h"
#include "facade/YRDccGlobal.h"
#include "runtime/YArray.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 12;
constexpr int kWgs84 = 4326;
constexpr int kUtm33North = 32633;

// What one thread saw going wrong; the main thread reports it.
struct ThreadReport {
    std::vector<std::string> failures;
    void Expect(bool condition, const std::string& what) {
        if (!condition)
            failures.push_back(what);
    }
};

void UseTheDriver(YRDccGlobal* driver, ThreadReport& report) {
    for (int round = 0; round < kRounds; ++round) {
        // Spatial references and a transformation through the plain entry points.
        OGRSpatialReference* geographic = driver->eYSRef_Create(nullptr);
        OGRSpatialReference* projected = driver->eYSRef_Create(nullptr);
        report.Expect(driver->eYSRef_importFromEPSG(geographic, kWgs84) == 0, "import 4326");
        report.Expect(driver->eYSRef_importFromEPSG(projected, kUtm33North) == 0, "import 32633");
        OGRCoordinateTransformation* transformation =
            driver->eYRDccCreateCoordTrans(geographic, projected);
        report.Expect(transformation != nullptr, "transformation");
        if (transformation != nullptr) {
            double x = 15.0, y = 0.0;
            report.Expect(driver->eYSRCT_Transform(transformation, 1, &x, &y, nullptr) != 0,
                          "transform");
            report.Expect(std::fabs(x - 500000.0) < 1e-6 && std::fabs(y) < 1e-6,
                          "central meridian of zone 33 at the equator");
            driver->eYSRCT_Destory(transformation);
        }
        driver->eYSRef_Destory(projected);
        driver->eYSRef_Destory(geographic);

        // A facade object of its own, with the descriptive queries behind it.
        {
            CC::YSpatialReference facade;
            report.Expect(facade.importFromEPSG(kUtm33North) == 0, "facade import");
            YString wkt;
            report.Expect(facade.exportToWkt(wkt) == 0 && wkt.GetLength() > 0, "facade export");
            facade.GetProjectionName();
            facade.GetDatumName();
            facade.GetUnitName();
        }

        // CSV look-ups through the calling thread's table cache.
        YArray<YString> codes;
        driver->eYRDccGetColomnCSV("pcs.csv", "COORD_REF_SYS_CODE", codes);
        report.Expect(codes.GetSize() > 1000, "pcs.csv codes");
        YArray<YString> record;
        driver->eYRDccGetRecordCSV("gcs.csv", "COORD_REF_SYS_CODE", "4326", record);
        report.Expect(record.GetSize() > 1 && record[1] == "WGS 84", "gcs.csv record of 4326");
        report.Expect(driver->eYRDccGetIndexCSV("pcs.csv", "COORD_REF_SYS_CODE", kUtm33North) > 0,
                      "pcs.csv index of 32633");
    }
}

TEST(ThreadTest, EightThreadsEachWithTheirOwnObjects) {
    CPLSetErrorHandler(CPLQuietErrorHandler);
    // The first facade object loads the driver, before any other thread starts.
    CC::YSpatialReference first;
    YRDccGlobal* driver = GetYRDccGlobal();
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(driver->m_bInitialized) << "the driver beside the test is not complete";

    std::vector<ThreadReport> reports(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(UseTheDriver, driver, std::ref(reports[t]));
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t)
        for (const std::string& failure : reports[t].failures)
            ADD_FAILURE() << "thread " << t << ": " << failure;
}

}  // namespace
