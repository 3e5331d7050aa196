// yrdcc transform against PROJ's cs2cs and GDAL's gdaltransform, each contender one process
// run over the same input, timed alternately within every repetition (PairedBench.h):
//
//   Transform/Threads1VsCs2cs   10^6 points, yrdcc --threads 1 against cs2cs, both on one core
//   Transform/Threads2VsCs2cs   10^6 points, yrdcc --threads 2 against cs2cs, on two cores
//   Transform/Threads2VsThreads1  yrdcc --threads 2 against its own --threads 1, two cores
//   Transform/Threads2VsThreads1BeyondStartup  the same, start-up (one point) taken off
//   TransformFromPipe/VsCs2cs   the same points through a pipe, default threads, two cores
//   TransformCsv/Threads1VsCs2cs  the same points as a CSV file (id,name,lon,lat, some names
//                               quoted), yrdcc --csv --threads 1 against cs2cs, one core
//   TransformCsv/Threads2VsCs2cs  yrdcc --csv --threads 2 against cs2cs, two cores
//   TransformCsv/Threads1VsPlain  yrdcc --csv against yrdcc on the plain points, one thread
//   TransformCsv/Threads2VsPlain  the same on two threads
//   Startup/VsGdaltransform     one point: start-up, reading both definitions, one answer
//   Startup/VsCs2cs
//
// The cores are the first ones of the benchmark's own affinity: run it under `taskset -c 2,3`
// to measure on two cores of a larger machine. WGS 84 longitude/latitude to UTM zone 33N;
// every contender writes three decimals to /dev/null; a time is the wall time of the whole
// process, start-up included. The peak memory cases run once and report MiB.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PairedBench.h"

namespace {

constexpr int kPoints = 1000000;

std::string BinFolder() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    const std::string full(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return full.substr(0, full.rfind('/') + 1);
}

std::string TempFile(const char* name) {
    return "/tmp/yrdcc-bench-" + std::string(name) + "-" + std::to_string(getpid()) + ".txt";
}

// The points file, written once per run: longitudes 12...18, latitudes 0...80.
const std::string& PointsFile() {
    static const std::string path = [] {
        const std::string file = TempFile("points");
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::srand(33);
        for (int i = 0; i < kPoints; ++i)
            std::fprintf(out, "%.7f %.7f\n", 12.0 + 6.0 * std::rand() / RAND_MAX,
                         80.0 * std::rand() / RAND_MAX);
        std::fclose(out);
        std::atexit([] { std::remove(PointsFile().c_str()); });
        return file;
    }();
    return path;
}

// The same points as a CSV file with a header, an id and a name; every 100th name is quoted
// and holds the delimiter.
const std::string& CsvFile() {
    static const std::string path = [] {
        const std::string file = TempFile("points-csv");
        std::FILE* in = std::fopen(PointsFile().c_str(), "r");
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fputs("id,name,lon,lat\n", out);
        char lon[64] = {}, lat[64] = {};
        for (int i = 0; std::fscanf(in, "%63s %63s", lon, lat) == 2; ++i) {
            if (i % 100 == 0)
                std::fprintf(out, "%d,\"p, %d\",%s,%s\n", i, i, lon, lat);
            else
                std::fprintf(out, "%d,p%d,%s,%s\n", i, i, lon, lat);
        }
        std::fclose(in);
        std::fclose(out);
        std::atexit([] { std::remove(CsvFile().c_str()); });
        return file;
    }();
    return path;
}

const std::string& OnePointFile() {
    static const std::string path = [] {
        const std::string file = TempFile("one-point");
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fputs("15 52\n", out);
        std::fclose(out);
        std::atexit([] { std::remove(OnePointFile().c_str()); });
        return file;
    }();
    return path;
}

// Keeps the calling process to the first `count` cores it may run on (all when 0).
void UseCores(int count) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (count <= 0 || sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    sched_setaffinity(0, sizeof(chosen), &chosen);
}

// One process run of a contender.
struct Program {
    std::vector<std::string> args;
    std::string input;     // file for standard input
    bool viaPipe = false;  // fed through a pipe by `cat` instead
    int cores = 0;         // the first cores it runs on (0: all the benchmark's)
};

// Runs the program with its output to `output` (/dev/null when empty); the exit status, or -1
// when it could not be started.
int Run(const Program& program, const std::string& output = "") {
    std::vector<std::string> storage = program.args;
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    pid_t feeder = -1;
    if (program.viaPipe) {
        if (pipe(pipeEnds) != 0)
            return -1;
        feeder = fork();
        if (feeder == 0) {
            UseCores(program.cores);
            dup2(pipeEnds[1], 1);
            close(pipeEnds[0]), close(pipeEnds[1]);
            execlp("cat", "cat", program.input.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    const pid_t pid = fork();
    if (pid == 0) {
        UseCores(program.cores);
        const int in = program.viaPipe ? pipeEnds[0] : open(program.input.c_str(), O_RDONLY);
        if (program.viaPipe)
            close(pipeEnds[1]);
        const int out =
            open(output.empty() ? "/dev/null" : output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0), dup2(out, 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (program.viaPipe) {
        close(pipeEnds[0]), close(pipeEnds[1]);
        waitpid(feeder, nullptr, 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Yrdcc(const std::vector<std::string>& options) {
    std::vector<std::string> args = {BinFolder() + "yrdcc", "transform", "--no-progress"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"EPSG:4326", "EPSG:32633"});
    return args;
}

const std::vector<std::string> kCs2cs = {
    "cs2cs", "-f",        "%.3f",     "+proj=longlat", "+datum=WGS84", "+no_defs",
    "+to",   "+proj=utm", "+zone=33", "+datum=WGS84",  "+units=m",     "+no_defs"};
const std::vector<std::string> kGdaltransform = {"gdaltransform", "-output_xy", "-s_srs",
                                                 "EPSG:4326",     "-t_srs",     "EPSG:32633"};

// Times `ours` and `peer` alternately, each call one process run; items per call `items`.
void Pair(benchmark::State& state, const Program& ours, const Program& peer, int items) {
    bool failed = false;
    auto call = [&](const Program& program) {
        if (!failed && Run(program) != 0) {
            failed = true;
            state.SkipWithError((program.args[0] + " failed").c_str());
        }
    };
    yrdbench::RunPaired(
        state, [&] { call(ours); }, [&] { call(peer); }, items);
    state.SetItemsProcessed(state.iterations() * items);
}

Program Points(std::vector<std::string> args, int cores, bool viaPipe = false) {
    return {std::move(args), PointsFile(), viaPipe, cores};
}

void BM_Transform_Threads1VsCs2cs(benchmark::State& state) {
    Pair(state, Points(Yrdcc({"--threads", "1"}), 1), Points(kCs2cs, 1), kPoints);
}
void BM_Transform_Threads2VsCs2cs(benchmark::State& state) {
    Pair(state, Points(Yrdcc({"--threads", "2"}), 2), Points(kCs2cs, 2), kPoints);
}
void BM_Transform_Threads2VsThreads1(benchmark::State& state) {
    Pair(state, Points(Yrdcc({"--threads", "2"}), 2), Points(Yrdcc({"--threads", "1"}), 2),
         kPoints);
}
// The same pair, each contender also timed on one point in every repetition: the ratio of what
// the 10^6 points cost beyond start-up, the throughput once both run.
void BM_Transform_Threads2VsThreads1BeyondStartup(benchmark::State& state) {
    const Program two = Points(Yrdcc({"--threads", "2"}), 2);
    const Program one = Points(Yrdcc({"--threads", "1"}), 2);
    Program twoStart = two, oneStart = one;
    twoStart.input = oneStart.input = OnePointFile();
    double twoSeconds = 0, oneSeconds = 0;
    bool twoFirst = true;
    for (auto _ : state) {
        auto cost = [&](const Program& big, const Program& small) {
            auto runBig = [&] { Run(big); };
            auto runSmall = [&] { Run(small); };
            const double whole = yrdbench::SecondsOf(runBig);
            return whole - yrdbench::SecondsOf(runSmall);
        };
        double a = 0, b = 0;
        if (twoFirst) {
            a = cost(two, twoStart);
            b = cost(one, oneStart);
        } else {
            b = cost(one, oneStart);
            a = cost(two, twoStart);
        }
        twoFirst = !twoFirst;
        twoSeconds += a;
        oneSeconds += b;
        state.SetIterationTime(a + b);
    }
    if (twoSeconds > 0) {
        state.counters["ours_ns"] = twoSeconds * 1e9 / (state.iterations() * double(kPoints));
        state.counters["peer_ns"] = oneSeconds * 1e9 / (state.iterations() * double(kPoints));
        state.counters["speedup"] = oneSeconds / twoSeconds;
    }
}
// Answers go out whenever the pipe runs dry, and the batches must still fill while it streams.
void BM_TransformFromPipe_VsCs2cs(benchmark::State& state) {
    Pair(state, Points(Yrdcc({}), 2, true), Points(kCs2cs, 2, true), kPoints);
}
Program CsvRows(const std::string& threads, int cores) {
    return {Yrdcc({"--csv", "--threads", threads}), CsvFile(), false, cores};
}
void BM_TransformCsv_Threads1VsCs2cs(benchmark::State& state) {
    Pair(state, CsvRows("1", 1), Points(kCs2cs, 1), kPoints);
}
void BM_TransformCsv_Threads2VsCs2cs(benchmark::State& state) {
    Pair(state, CsvRows("2", 2), Points(kCs2cs, 2), kPoints);
}
void BM_TransformCsv_Threads1VsPlain(benchmark::State& state) {
    Pair(state, CsvRows("1", 1), Points(Yrdcc({"--threads", "1"}), 1), kPoints);
}
void BM_TransformCsv_Threads2VsPlain(benchmark::State& state) {
    Pair(state, CsvRows("2", 2), Points(Yrdcc({"--threads", "2"}), 2), kPoints);
}
void BM_Startup_VsGdaltransform(benchmark::State& state) {
    Pair(state, {Yrdcc({}), OnePointFile(), false, 2}, {kGdaltransform, OnePointFile(), false, 2},
         1);
}
void BM_Startup_VsCs2cs(benchmark::State& state) {
    Pair(state, {Yrdcc({}), OnePointFile(), false, 2}, {kCs2cs, OnePointFile(), false, 2}, 1);
}

BENCHMARK(BM_Transform_Threads1VsCs2cs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);
BENCHMARK(BM_Transform_Threads2VsCs2cs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);
BENCHMARK(BM_Transform_Threads2VsThreads1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);
BENCHMARK(BM_Transform_Threads2VsThreads1BeyondStartup)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);
BENCHMARK(BM_TransformFromPipe_VsCs2cs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);
BENCHMARK(BM_TransformCsv_Threads1VsCs2cs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);
BENCHMARK(BM_TransformCsv_Threads2VsCs2cs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);
BENCHMARK(BM_TransformCsv_Threads1VsPlain)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);
BENCHMARK(BM_TransformCsv_Threads2VsPlain)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(6);
BENCHMARK(BM_Startup_VsGdaltransform)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);
BENCHMARK(BM_Startup_VsCs2cs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// The peak memory (MiB) of a shell command line that runs yrdcc; -1 when it could not run.
double PeakMemory(const std::string& commandLine) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open("/dev/null", O_WRONLY);
        dup2(out, 1), dup2(out, 2);
        execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return -1;
    return usage.ru_maxrss / 1024.0;
}

// Memory stays bounded whatever the input: endless bytes without a line end, 200 MB of
// comment lines that are copied through, and the points on many threads.
void MeasureMemory(benchmark::State& state, const std::string& input, const std::string& options) {
    const std::string yrdcc =
        BinFolder() + "yrdcc transform --no-progress " + options + " EPSG:4326 EPSG:32633";
    double peak = 0;
    for (auto _ : state)
        peak = PeakMemory(input + " | " + yrdcc);
    state.counters["peak_MiB"] = peak;
}

void BM_YrdccMemoryWithoutLineEnds(benchmark::State& state) {
    MeasureMemory(state, "cat /dev/zero", "");
}
void BM_YrdccMemoryOfCommentLines(benchmark::State& state) {
    MeasureMemory(state, "yes '# a comment line that is copied' | head -c 200000000", "");
}
void BM_YrdccMemoryOn16Threads(benchmark::State& state) {
    MeasureMemory(state, "cat " + PointsFile(), "--threads 16");
}
BENCHMARK(BM_YrdccMemoryWithoutLineEnds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_YrdccMemoryOfCommentLines)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_YrdccMemoryOn16Threads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Both programs must give the same numbers, or the comparison means nothing; and yrdcc the
// same bytes on two threads as on one.
void CheckAnswers() {
    const std::string ours = TempFile("ours"), two = TempFile("two"), theirs = TempFile("cs2cs");
    if (Run(Points(Yrdcc({"--threads", "1"}), 0), ours) != 0 ||
        Run(Points(Yrdcc({"--threads", "2"}), 0), two) != 0 ||
        Run(Points(kCs2cs, 0), theirs) != 0) {
        std::fprintf(stderr, "bench_cli: yrdcc or cs2cs could not run (cs2cs is in proj-bin)\n");
    } else {
        std::FILE* a = std::fopen(ours.c_str(), "r");
        std::FILE* b = std::fopen(theirs.c_str(), "r");
        std::FILE* c = std::fopen(two.c_str(), "r");
        char la[256] = {}, lb[256] = {}, lc[256] = {};
        int differing = 0;
        bool threadsDiffer = false;
        while (std::fgets(la, sizeof(la), a) && std::fgets(lb, sizeof(lb), b) &&
               std::fgets(lc, sizeof(lc), c)) {
            threadsDiffer = threadsDiffer || std::string(la) != lc;
            double xa = 0, ya = 0, xb = 0, yb = 0;
            std::sscanf(la, "%lf %lf", &xa, &ya);
            std::sscanf(lb, "%lf %lf", &xb, &yb);
            if (std::abs(xa - xb) > 0.0015 || std::abs(ya - yb) > 0.0015)
                ++differing;
        }
        std::fclose(a), std::fclose(b), std::fclose(c);
        std::fprintf(stderr,
                     "bench_cli: %d of %d points differ from cs2cs by more than 1.5 mm; "
                     "--threads 2 writes %s bytes as --threads 1\n",
                     differing, kPoints, threadsDiffer ? "OTHER" : "the same");
    }
    // --csv writes the same coordinates in the lon and lat columns.
    const std::string csv = TempFile("csv");
    if (Run({Yrdcc({"--csv", "--threads", "2"}), CsvFile(), false, 0}, csv) != 0) {
        std::fprintf(stderr, "bench_cli: yrdcc --csv could not run\n");
    } else {
        std::FILE* a = std::fopen(ours.c_str(), "r");
        std::FILE* c = std::fopen(csv.c_str(), "r");
        char la[256] = {}, lc[256] = {};
        int differing = 0;
        std::fgets(lc, sizeof(lc), c);  // the header
        while (std::fgets(la, sizeof(la), a) && std::fgets(lc, sizeof(lc), c)) {
            std::string plain(la), row(lc);
            plain[plain.find('\t')] = ',';
            // lon and lat are the last two columns.
            const std::size_t lon = row.rfind(',', row.rfind(',') - 1);
            differing += row.substr(lon + 1) != plain ? 1 : 0;
        }
        std::fclose(a), std::fclose(c);
        std::fprintf(stderr, "bench_cli: %d of %d --csv rows differ from the plain answers\n",
                     differing, kPoints);
    }
    std::remove(csv.c_str());
    std::remove(ours.c_str());
    std::remove(two.c_str());
    std::remove(theirs.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    CheckAnswers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
