// Warm record look-ups and the projection list on the generated EPSG tables; the projection
// list also from a pcs.csv of ten times the rows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "PairedBench.h"

#include "driver/Ycc.h"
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

// One code of pcs.csv (override file first), with the tables already read.
void BM_GetRecordCSV_Warm(benchmark::State& state) {
    UseGeneratedTables();
    YArray<YString> warmUp;
    Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "32633", warmUp);
    if (warmUp.GetSize() != 30)
        state.SkipWithError("pcs.csv has no record 32633");
    for (auto _ : state) {
        YArray<YString> record;
        Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "32633", record);
        benchmark::DoNotOptimize(record.GetSize());
    }
}
BENCHMARK(BM_GetRecordCSV_Warm)->Unit(benchmark::kMicrosecond);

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
