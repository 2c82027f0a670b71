// A band dragged on the response curve against the virtual amplifier at 2 ms and 20 ms per
// report: from the drag's last position to the amplifier holding it. The drag reports a new
// position every 4 ms (a mouse moving steadily) or every 1 ms (a fast mouse), faster than a slow
// link answers; queued values of the band still waiting are replaced by the newest, so the last
// position waits at most for the one exchange in flight.
//
//   bench_drag --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
// Arguments: latency per report (ms), time between drag positions (ms).
// Time: from the last EqualizerCallback to the amplifier receiving the final value.
// Counters: round_trip_ms (median single exchange), round_trips (the time in round trips; the
// goal is 2 or less), commands (band commands sent per drag of 100 positions).
#include <benchmark/benchmark.h>

#include <mutex>
#include <thread>

#include "bench_support.h"
#include "device/protocol/Protocol.h"

namespace {

using namespace norvane;
using bench::Clock;

constexpr int kMoves = 100;
constexpr int kBand = 12;

void BM_DragSettles(benchmark::State& state) {
    bench::ConnectedAmplifier connected(std::chrono::milliseconds(state.range(0)));
    EqualizerManager& manager = connected.manager;
    emu::VirtualAmplifier& amp = *connected.amp;
    const auto moveInterval = std::chrono::milliseconds(state.range(1));
    // The time the last band command was written: the virtual amplifier holds a value as
    // soon as its report is written.
    std::mutex mutex;
    Clock::time_point lastWrite;
    manager.link().SetWriteObserver([&](const proto::OutputReport&) {
        std::lock_guard lock(mutex);
        lastWrite = Clock::now();
    });
    double commands = 0, settledMs = 0;
    int direction = 1;
    for (auto _ : state) {
        manager.link().WaitQueueIdle(5000);
        amp.clearReceived();
        direction = -direction;
        Clock::time_point lastCall;
        for (int i = 1; i <= kMoves; ++i) {
            const float gain = static_cast<float>(direction * i) / 10.0f;
            manager.EqualizerCallback(kBand, CurveKind::Band, {315, 5.8f, gain, 0, 0});
            lastCall = Clock::now();
            std::this_thread::sleep_for(moveInterval);
        }
        manager.link().WaitQueueIdle(5000);
        const emu::EqWire held = amp.state().scenes[0].ch[0].eq[kBand];
        if ((held.gainWhole - 18) * 10 + held.gainTenths != direction * kMoves) {
            state.SkipWithError("the amplifier does not hold the last value");
            break;
        }
        std::lock_guard lock(mutex);
        const double ms = bench::msSince(lastCall, lastWrite);
        settledMs += ms;
        state.SetIterationTime(ms / 1000.0);
        for (const auto& c : amp.received()) commands += c.sub == proto::dsp::EQ ? 1 : 0;
    }
    manager.link().SetWriteObserver(nullptr);
    const double roundTrip = bench::medianRoundTripMs(manager.link());
    state.counters["round_trip_ms"] = roundTrip;
    state.counters["commands"] = benchmark::Counter(commands, benchmark::Counter::kAvgIterations);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["round_trips"] = settledMs / iterations / roundTrip;
}
BENCHMARK(BM_DragSettles)
    ->Args({2, 4})
    ->Args({2, 1})
    ->Args({20, 4})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
