// One million points from a file, WGS 84 longitude/latitude to UTM zone 33N: yrdcc transform
// against PROJ's cs2cs on the same file in the same run. Both write three decimals to
// /dev/null; the time is the wall time of the whole process, start-up included.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 1000000;

std::string BinFolder() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    const std::string full(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return full.substr(0, full.rfind('/') + 1);
}

// The points file, written once per run: longitudes 12...18, latitudes 0...80.
const std::string& PointsFile() {
    static const std::string path = [] {
        const std::string file = "/tmp/yrdcc-bench-points-" + std::to_string(getpid()) + ".txt";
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

// Runs the program with standard input from the points file (through a pipe that `cat` fills
// when viaPipe) and output to `output` (/dev/null when empty); the exit status, or -1 when it
// could not be started.
int Run(const std::vector<std::string>& args, const std::string& output = "",
        bool viaPipe = false) {
    std::vector<char*> argv;
    std::vector<std::string> storage = args;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    pid_t feeder = -1;
    if (viaPipe) {
        if (pipe(pipeEnds) != 0)
            return -1;
        feeder = fork();
        if (feeder == 0) {
            dup2(pipeEnds[1], 1);
            close(pipeEnds[0]), close(pipeEnds[1]);
            execlp("cat", "cat", PointsFile().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = viaPipe ? pipeEnds[0] : open(PointsFile().c_str(), O_RDONLY);
        if (viaPipe)
            close(pipeEnds[1]);
        const int out =
            open(output.empty() ? "/dev/null" : output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0), dup2(out, 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (viaPipe) {
        close(pipeEnds[0]), close(pipeEnds[1]);
        waitpid(feeder, nullptr, 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::vector<std::string> kYrdcc = {BinFolder() + "yrdcc", "transform", "--no-progress",
                                         "EPSG:4326", "EPSG:32633"};
const std::vector<std::string> kCs2cs = {
    "cs2cs", "-f",        "%.3f",     "+proj=longlat", "+datum=WGS84", "+no_defs",
    "+to",   "+proj=utm", "+zone=33", "+datum=WGS84",  "+units=m",     "+no_defs"};

void TimeProgram(benchmark::State& state, const std::vector<std::string>& args,
                 bool viaPipe = false) {
    PointsFile();
    for (auto _ : state) {
        if (Run(args, "", viaPipe) != 0) {
            state.SkipWithError((args[0] + " failed").c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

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

// Memory stays bounded whatever the input: endless bytes without a line end, and 200 MB of
// comment lines that are copied through.
void MeasureMemory(benchmark::State& state, const std::string& input) {
    const std::string yrdcc = BinFolder() + "yrdcc transform --no-progress EPSG:4326 EPSG:32633";
    double peak = 0;
    for (auto _ : state)
        peak = PeakMemory(input + " | " + yrdcc);
    state.counters["peak_MiB"] = peak;
}

void BM_YrdccMemoryWithoutLineEnds(benchmark::State& state) {
    MeasureMemory(state, "cat /dev/zero");
}
void BM_YrdccMemoryOfCommentLines(benchmark::State& state) {
    MeasureMemory(state, "yes '# a comment line that is copied' | head -c 200000000");
}
BENCHMARK(BM_YrdccMemoryWithoutLineEnds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_YrdccMemoryOfCommentLines)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_YrdccTransform(benchmark::State& state) { TimeProgram(state, kYrdcc); }
void BM_Cs2csTransform(benchmark::State& state) { TimeProgram(state, kCs2cs); }
// The same points streamed through a pipe: answers go out whenever the pipe runs dry, and the
// batches must still fill while it streams.
void BM_YrdccTransformFromPipe(benchmark::State& state) { TimeProgram(state, kYrdcc, true); }
void BM_Cs2csTransformFromPipe(benchmark::State& state) { TimeProgram(state, kCs2cs, true); }

BENCHMARK(BM_YrdccTransform)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csTransform)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_YrdccTransformFromPipe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Cs2csTransformFromPipe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Both programs must give the same numbers, or the comparison means nothing.
    const std::string ours = "/tmp/yrdcc-bench-ours-" + std::to_string(getpid());
    const std::string theirs = "/tmp/yrdcc-bench-cs2cs-" + std::to_string(getpid());
    if (Run(kYrdcc, ours) == 0 && Run(kCs2cs, theirs) == 0) {
        std::FILE* a = std::fopen(ours.c_str(), "r");
        std::FILE* b = std::fopen(theirs.c_str(), "r");
        char la[256] = {}, lb[256] = {};
        int differing = 0;
        for (int i = 0; i < 1000 && std::fgets(la, sizeof(la), a) && std::fgets(lb, sizeof(lb), b);
             ++i) {
            double xa = 0, ya = 0, xb = 0, yb = 0;
            std::sscanf(la, "%lf %lf", &xa, &ya);
            std::sscanf(lb, "%lf %lf", &xb, &yb);
            if (std::abs(xa - xb) > 0.0015 || std::abs(ya - yb) > 0.0015)
                ++differing;
        }
        std::fclose(a), std::fclose(b);
        std::fprintf(stderr,
                     "bench_cli: %d of the first 1000 points differ from cs2cs by more "
                     "than 1.5 mm\n",
                     differing);
    } else {
        std::fprintf(stderr, "bench_cli: yrdcc or cs2cs could not run (cs2cs is in proj-bin)\n");
    }
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
