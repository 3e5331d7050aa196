// One process of scripts/stress.sh: several threads that, against one resource folder and
// until a deadline, add entries to the catalogue, save user-defined projected systems and
// read the EPSG tables. Each success is printed as one line once it is complete:
//   catalogue NAME     the entry NAME (EPSG:32633) was saved in the PCS root
//   pcs CODE NAME      the system NAME was saved with CODE
// and each failure as "failed WHAT: DETAIL", so the script can check the files against what
// was reported, whether or not the process is killed part-way.
//
// Usage: stress_catalogue_worker RESOURCE_FOLDER THREADS SECONDS SEED
// SEED also goes into the names, so give each run its own.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <cpl_error.h>

#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "facade/YRDccGlobal.h"

namespace {

using CCPlugIns::YCSFileManager;
using Clock = std::chrono::steady_clock;

constexpr int kEntryCode = 32633;
constexpr int kReadCode = 32633;
constexpr int kSaveAttempts = 4;
constexpr double kAbsent = -999999.0;

std::mutex g_OutputMutex;

void Report(const std::string& line) {
    const std::lock_guard<std::mutex> lock(g_OutputMutex);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Loads, adds and saves; loads again under the lock when another program saved in between.
void AddEntry(const std::string& name) {
    auto result = YCSFileManager::SaveResult::kChangedOnDisk;
    for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
        std::shared_ptr<void> lock;
        if (attempt > 0 && !(lock = YCSFileManager::LockCatalogue())) {
            Report("failed catalogue: lock " + name);
            return;
        }
        YCSFileManager manager;
        manager.LoadCSini();
        manager.AddFile(manager.m_pProjected, kEntryCode, name.c_str());
        result = manager.SaveCatalogue();
        if (result == YCSFileManager::SaveResult::kSaved) {
            Report("catalogue " + name);
            return;
        }
        if (result != YCSFileManager::SaveResult::kChangedOnDisk)
            break;
    }
    Report("failed catalogue: result " + std::to_string(static_cast<int>(result)) + " " + name);
}

void SaveSystem(const std::string& name) {
    const int code = CCPlugIns::Ycc::SavePCSRecord(name.c_str(), 9001, 4326, 9807, 0, 15, 0.9996,
                                                   500000, 0, kAbsent, kAbsent);
    if (code > 0)
        Report("pcs " + std::to_string(code) + " " + name);
    else
        Report("failed pcs: " + name);
}

void ReadTable() {
    if (CCPlugIns::Ycc::GetPcsEPSGString(kReadCode).IsEmpty())
        Report("failed read: EPSG:" + std::to_string(kReadCode) + " has no name");
}

void Work(int thread, Clock::time_point deadline, unsigned long seed) {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    std::mt19937 random(static_cast<unsigned>(seed * 1000 + static_cast<unsigned>(thread)));
    // Unique across runs: the seed of each run differs, and so do the ids of live processes.
    const std::string prefix = "w" + std::to_string(seed) + "-" + std::to_string(getpid()) + "-" +
                               std::to_string(thread) + "-";
    for (int n = 0; Clock::now() < deadline; ++n) {
        const std::string name = prefix + std::to_string(n);
        switch (random() % 3) {
        case 0:
            AddEntry(name);
            break;
        case 1:
            SaveSystem(name);
            break;
        default:
            ReadTable();
            break;
        }
    }
    CPLPopErrorHandler();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: stress_catalogue_worker RESOURCE_FOLDER THREADS SECONDS SEED\n", stderr);
        return 2;
    }
    GetYRDccGlobal();
    CCPlugIns::Ycc::m_ResourcePath = argv[1];
    const int threads = std::atoi(argv[2]);
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<long>(std::atof(argv[3]) * 1000));
    const unsigned long seed = std::strtoul(argv[4], nullptr, 10);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(Work, t, deadline, seed);
    for (std::thread& worker : workers)
        worker.join();
    return 0;
}
