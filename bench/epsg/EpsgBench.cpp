// Record look-ups, warm against GDAL's own and cold, and the projection list on the generated
// EPSG tables; the projection list also from a pcs.csv of ten times the rows.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <cpl_csv.h>

#include "PairedBench.h"
#include "driver/Ycc.h"
#include "driver/epsg/Yogr_fromepsg.h"
#include "abi/YRDccEntryPoints.h"
#include "runtime/YArray.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::Ycc;

namespace {

void UseGeneratedTables() {
    static const bool initialised =
        eYRDccHandleInitialize(YString(YRD_BENCH_RESOURCE_DIR), nullptr);
    (void)initialised;
}

// GDAL's CSV tables are per thread, and the driver's record look-up drops GDAL's copy of a
// table after each match (so that GDAL rereads a table the driver may have appended to). The
// driver and GDAL therefore each run on a thread of their own, where their tables stay warm;
// both pay the same hand-over to it.
class Lane {
public:
    Lane() : m_thread([this] { Serve(); }) {}
    ~Lane() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    // Runs work on the lane's thread and returns when it is done.
    void Run(const std::function<void()>& work) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_pWork = &work;
        m_wake.notify_all();
        m_done.wait(lock, [this] { return m_pWork == nullptr; });
    }

private:
    void Serve() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_bStop || m_pWork != nullptr; });
            if (m_bStop)
                break;
            (*m_pWork)();
            m_pWork = nullptr;
            m_done.notify_all();
        }
        Ycc::CleanupCoord();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void()>* m_pWork = nullptr;
    bool m_bStop = false;
    std::thread m_thread;
};

constexpr int kLookUpsPerCall = 1000;
const char* const kCodeColumn = "COORD_REF_SYS_CODE";

// The first `count` codes of the UTM zones of WGS 84, north then south, as text.
std::vector<std::string> UtmCodes(int count) {
    std::vector<std::string> codes;
    for (int zone = 0; zone < count; ++zone)
        codes.push_back(std::to_string((zone < 60 ? 32601 : 32701 - 60) + zone));
    return codes;
}

// GDAL's own look-up of a code in pcs.csv, the override file first: the record by
// CSVScanFileByName, then a field of it by CSVGetField, as GDAL's EPSG readers do. The table
// names are resolved by CSVFilename, through the driver's hook, on every look-up as the driver
// resolves them.
bool GdalLookUp(const char* code) {
    for (const char* table : {"pcs.override.csv", "pcs.csv"}) {
        const std::string path = CSVFilename(table);
        if (CSVScanFileByName(path.c_str(), kCodeColumn, code, CC_Integer) != nullptr) {
            const char* name =
                CSVGetField(path.c_str(), kCodeColumn, code, CC_Integer, "COORD_REF_SYS_NAME");
            benchmark::DoNotOptimize(name);
            return name[0] != '\0';
        }
    }
    return false;
}

// Warm look-ups of codes of pcs.csv (override file first) against GDAL's; the argument is the
// number of distinct codes the batch cycles through (1: the same code every time, which GDAL
// answers from the last record it found).
void BM_GetRecordCSV(benchmark::State& state) {
    UseGeneratedTables();
    const std::vector<std::string> codes = UtmCodes(static_cast<int>(state.range(0)));
    Lane driverLane, gdalLane;
    bool found = true;
    const std::function<void()> driverBatch = [&] {
        for (int i = 0; i < kLookUpsPerCall; ++i) {
            YArray<YString> record;
            Ycc::GetRecordCSV("pcs.csv", kCodeColumn, codes[i % codes.size()].c_str(), record);
            found = found && record.GetSize() == 30;
        }
    };
    const std::function<void()> gdalBatch = [&] {
        for (int i = 0; i < kLookUpsPerCall; ++i)
            found = GdalLookUp(codes[i % codes.size()].c_str()) && found;
    };
    driverLane.Run(driverBatch);
    gdalLane.Run(gdalBatch);
    if (!found) {
        state.SkipWithError("pcs.csv lacks a UTM record");
        return;
    }
    yrdbench::RunPaired(
        state, [&] { driverLane.Run(driverBatch); }, [&] { gdalLane.Run(gdalBatch); },
        kLookUpsPerCall);
}
BENCHMARK(BM_GetRecordCSV)->Arg(1)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond);

// The driver's projected-system look-up through GDAL's CSV functions (each table checked to
// read whole first) against GDAL's own look-up of the same codes, warm, on one thread.
void BM_EPSGGetProjCSInfo(benchmark::State& state) {
    UseGeneratedTables();
    const std::vector<std::string> codes = UtmCodes(static_cast<int>(state.range(0)));
    bool found = true;
    const auto ours = [&] {
        for (int i = 0; i < kLookUpsPerCall; ++i) {
            int unit = 0;
            found =
                CCPlugIns::EPSGGetProjCSInfo(std::atoi(codes[i % codes.size()].c_str()), nullptr,
                                             &unit, nullptr, nullptr, nullptr, nullptr) == 1 &&
                unit == 9001 && found;
        }
    };
    const auto peer = [&] {
        for (int i = 0; i < kLookUpsPerCall; ++i)
            found = GdalLookUp(codes[i % codes.size()].c_str()) && found;
    };
    ours();
    peer();
    if (!found) {
        state.SkipWithError("pcs.csv lacks a UTM record");
        return;
    }
    yrdbench::RunPaired(state, ours, peer, kLookUpsPerCall);
}
BENCHMARK(BM_EPSGGetProjCSInfo)->Arg(1)->Arg(120)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first look-up after the tables were released: both files are read again.
void BM_GetRecordCSV_Cold(benchmark::State& state) {
    UseGeneratedTables();
    for (auto _ : state) {
        Ycc::CleanupCoord();
        YArray<YString> record;
        Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "32633", record);
        benchmark::DoNotOptimize(record.GetSize());
    }
}
BENCHMARK(BM_GetRecordCSV_Cold)->Unit(benchmark::kMillisecond);

// A copy of the generated tables whose pcs.csv holds ten times its rows: the rows that
// SavePCSRecord would add, appended. Removed at the end of the run.
class TenfoldPcsTables {
public:
    static const TenfoldPcsTables& Instance() {
        static const TenfoldPcsTables tables;
        return tables;
    }
    ~TenfoldPcsTables() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    const YString& Folder() const { return m_Folder; }

private:
    TenfoldPcsTables() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "yrd-bench-epsg-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_Path = pattern;
        for (const auto& file : std::filesystem::directory_iterator(YRD_BENCH_RESOURCE_DIR))
            std::filesystem::copy_file(file.path(), m_Path / file.path().filename());
        const std::filesystem::path pcs = m_Path / "pcs.csv";
        std::ifstream in(pcs);
        std::string line;
        int rows = -1;  // the header line is no row
        while (std::getline(in, line))
            ++rows;
        std::ofstream out(pcs, std::ios::app | std::ios::binary);
        for (int i = 0; i < 9 * rows; ++i)
            out << 60000 + i << ",User system " << i
                << ",9001,4326,0,9807,1,0,,8801,0.000000,9102,8802,15.000000,9102,8805,"
                   "0.999600,9201,8806,500000.000000,9001,8807,0.000000,9001,,,,,,\n";
        m_Folder = m_Path.c_str();
    }

    std::filesystem::path m_Path;
    YString m_Folder;
};

// The projection list from a pcs.csv of ten times the generated rows, paired with the list
// from the generated pcs.csv: speedup is the generated table's time over the large one's
// (the goal: at least 1/1.5).
void BM_GetProjectionArray(benchmark::State& state) {
    UseGeneratedTables();
    const YString generated = Ycc::m_ResourcePath;
    const YString& tenfold = TenfoldPcsTables::Instance().Folder();
    YArray<YString> names;
    YArray<int> datums;
    const auto listFrom = [&](const YString& folder) {
        Ycc::m_ResourcePath = folder;
        Ycc::GetProjectionArray(&names, &datums);
        if (names.GetSize() != 416)
            state.SkipWithError("projection list incomplete");
        benchmark::DoNotOptimize(names.GetSize());
    };
    listFrom(tenfold);
    listFrom(generated);
    yrdbench::RunPaired(
        state, [&] { listFrom(tenfold); }, [&] { listFrom(generated); });
    Ycc::m_ResourcePath = generated;
}
BENCHMARK(BM_GetProjectionArray)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
