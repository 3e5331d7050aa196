// LoadCSini and SaveCSini of a catalogue of 10,000 entries, IsExist on a "proj4.dat" of
// 10,000 records.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"

namespace {

constexpr int kEntries = 10000;
constexpr int kEntriesPerFolder = 100;
constexpr int kRecords = 10000;

const char kGridWkt[] =
    "PROJCS[\"Grid %d\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
    "PARAMETER[\"central_meridian\",15],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";

// A resource folder of its own for the whole run, holding the two files.
class BenchResource {
public:
    static BenchResource& Instance() {
        static BenchResource resource;
        return resource;
    }
    ~BenchResource() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    const std::string& LastProj4() const { return m_LastProj4; }

private:
    BenchResource() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "yrd-bench-catalogue-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_Path = pattern;
        CCPlugIns::Ycc::m_ResourcePath = m_Path.c_str();
        WriteCatalogue();
        WriteProj4();
    }

    // Geographic entries by code, projected and favourite entries with their WKT, in folders
    // of kEntriesPerFolder entries.
    void WriteCatalogue() {
        std::ofstream out(m_Path + "/CoordSystems.ini", std::ios::binary);
        const char* roots[] = {"GCS", "PCS", "Favorite"};
        const int perRoot[] = {kEntries * 4 / 10, kEntries * 4 / 10, kEntries * 2 / 10};
        int serial = 0;
        for (int r = 0; r < 3; ++r) {
            const int folders = perRoot[r] / kEntriesPerFolder;
            out << "[" << roots[r] << "]\n";
            for (int f = 0; f < folders; ++f)
                out << "0,Folder " << f << "\n";
            out << "-1\n";
            for (int f = 0; f < folders; ++f) {
                out << "[" << roots[r] << ":Folder " << f << "]\n";
                for (int e = 0; e < kEntriesPerFolder; ++e, ++serial) {
                    if (r == 0) {
                        out << 4000 + serial << ",System " << serial << ",\n";
                    } else {
                        char wkt[sizeof(kGridWkt) + 16];
                        std::snprintf(wkt, sizeof(wkt), kGridWkt, serial);
                        out << "-2,Grid " << serial << "," << wkt << "\n";
                    }
                }
                out << "-1\n";
            }
        }
        out << "[END]";
    }

    void WriteProj4() {
        std::ofstream out(m_Path + "/proj4.dat", std::ios::binary);
        for (int i = 0; i < kRecords; ++i) {
            m_LastProj4 = "+proj=tmerc +lat_0=0 +lon_0=" + std::to_string(i) +
                          " +k=0.9996 +x_0=500000 +y_0=0 +ellps=GRS80 +units=m +no_defs";
            out << 100000 + i << "," << m_LastProj4 << "\r\n";
        }
    }

    std::string m_Path;
    std::string m_LastProj4;
};

void BM_LoadCSini(benchmark::State& state) {
    BenchResource::Instance();
    CCPlugIns::YCSFileManager manager;
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.LoadCSini());
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LoadCSini)->Unit(benchmark::kMillisecond);

void BM_SaveCSini(benchmark::State& state) {
    BenchResource::Instance();
    CCPlugIns::YCSFileManager manager;
    if (!manager.LoadCSini()) {
        state.SkipWithError("catalogue not loaded");
        return;
    }
    for (auto _ : state)
        manager.SaveCSini();
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SaveCSini)->Unit(benchmark::kMillisecond);

// The last record: the whole file is read.
void BM_IsExist(benchmark::State& state) {
    const YString wanted = BenchResource::Instance().LastProj4().c_str();
    CCPlugIns::YCSFileManager manager;
    int code = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.IsExist(wanted, code));
    if (code != 100000 + kRecords - 1)
        state.SkipWithError("last record not found");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_IsExist)->Unit(benchmark::kMillisecond);

}  // namespace
