// Paired benchmarks: the driver and its peer timed alternately inside one benchmark, so that
// both see the same machine state (frequency, cache, noise from other processes) and their
// ratio is meaningful within a single run.
//
// Each iteration calls both contenders once, in an order that alternates from one iteration to
// the next, and times each call on its own. A call should do a batch of work of at least a few
// microseconds (a loop over many points, say): the clock is read around each call.
//
// Reported counters, per item (itemsPerCall items in each call):
//   ours_ns   the driver's time
//   peer_ns   the peer's time
//   speedup   peer_ns / ours_ns: above 1 the driver is faster
// The benchmark's own time is the sum of both (manual time), so register with UseManualTime().

#ifndef YRD_BENCH_PAIRED_BENCH_H
#define YRD_BENCH_PAIRED_BENCH_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace yrdbench {

template <class Call>
double SecondsOf(Call& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(stop - start).count();
}

// Runs `ours` and `peer` alternately and reports their times and ratio (see above).
template <class Ours, class Peer>
void RunPaired(benchmark::State& state, Ours&& ours, Peer&& peer, std::int64_t itemsPerCall = 1) {
    double oursSeconds = 0.0, peerSeconds = 0.0;
    bool oursFirst = true;
    for (auto _ : state) {
        double a, b;
        if (oursFirst) {
            a = SecondsOf(ours);
            b = SecondsOf(peer);
        } else {
            b = SecondsOf(peer);
            a = SecondsOf(ours);
        }
        oursFirst = !oursFirst;
        oursSeconds += a;
        peerSeconds += b;
        state.SetIterationTime(a + b);
    }
    const double items =
        static_cast<double>(state.iterations()) * static_cast<double>(itemsPerCall);
    if (items > 0 && oursSeconds > 0) {
        state.counters["ours_ns"] = oursSeconds * 1e9 / items;
        state.counters["peer_ns"] = peerSeconds * 1e9 / items;
        state.counters["speedup"] = peerSeconds / oursSeconds;
    }
}

}  // namespace yrdbench

#endif
