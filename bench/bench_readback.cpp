// The read-back of a connection against the virtual amplifier with 1 ms latency per report,
// compared with the sum of its exchanges' round trips: what the read-back adds on top of
// talking to the device (waiting for events, applying them, computing the curves).
//
//   bench_readback --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Counters: exchanges (commands answered), round_trip_ms (median single exchange),
// ratio = read-back time / (exchanges x round trip). BM_EditReachesDevice: from a queued
// edit to the amplifier holding it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "bench_support.h"
#include "control/MessagePump.h"
#include "control/QuietView.h"
#include "device/protocol/Protocol.h"
#include "emu/VirtualBackend.h"

namespace {

using namespace norvane;
using bench::Clock;
using bench::medianRoundTripMs;

void BM_ReadBack(benchmark::State& state) {
    const auto latency = std::chrono::milliseconds(state.range(0));
    double ratio = 0, roundTrip = 0, exchanges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto amp = std::make_shared<emu::VirtualAmplifier>();
        amp->setLatency(latency);
        QuietView view;
        EqualizerManager manager(std::make_shared<emu::VirtualBackend>(amp), view);
        MessagePump pump(manager);
        state.ResumeTiming();

        const auto start = Clock::now();
        ConnectAndSync(manager, pump, std::chrono::minutes(2));
        const double totalMs =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();

        state.PauseTiming();
        // Every command but the unanswered PC_Connect is one exchange.
        exchanges = 0;
        for (const auto& c : amp->received())
            exchanges += c.sub != proto::mcu::PC_CONNECT || c.cls != proto::CMD_MCU;
        roundTrip = medianRoundTripMs(manager.link());
        ratio = totalMs / (exchanges * roundTrip);
        state.ResumeTiming();
    }
    state.counters["exchanges"] = exchanges;
    state.counters["round_trip_ms"] = roundTrip;
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_ReadBack)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From an edit on the UI thread to the amplifier holding the command, with the queue free:
// the worker wakes on the new item, so this is one write, well within one round trip.
void BM_EditReachesDevice(benchmark::State& state) {
    bench::ConnectedAmplifier connected(std::chrono::milliseconds(1));
    EqualizerManager& manager = connected.manager;
    // The edit's thread blocks until the write, as a UI thread waits in its event loop; a
    // spinning thread would compete with the worker for the two cores.
    std::mutex mutex;
    std::condition_variable cv;
    bool written = false;
    Clock::time_point writtenAt;
    manager.link().SetWriteObserver([&](const proto::OutputReport&) {
        std::lock_guard lock(mutex);
        writtenAt = Clock::now();
        written = true;
        cv.notify_one();
    });
    bool muted = false;
    for (auto _ : state) {
        {
            std::lock_guard lock(mutex);
            written = false;
        }
        muted = !muted;
        const auto start = Clock::now();
        manager.SetChMute(2, muted);
        {
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return written; });
            state.SetIterationTime(std::chrono::duration<double>(writtenAt - start).count());
        }
        manager.link().WaitQueueIdle(5000);  // the answer's round trip is not part of it
    }
    manager.link().SetWriteObserver(nullptr);
}
BENCHMARK(BM_EditReachesDevice)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
