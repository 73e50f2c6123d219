// A captured tool's output into the tool output pane: the whole of a large output to its last
// repaint, the longest wait of a 10 ms window-thread timer meanwhile, and the first line's delay.
#include "tools/ProcessRunner.h"
#include "tools/ToolOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

struct CRun {
    double m_dSeconds = 0;
    double m_dLongestGapMs = 0;
    double m_dFirstOutputMs = -1;
    qsizetype m_nChars = 0;
};

CRun Capture(const QString& commandLine) {
    CToolOutput pane;
    pane.resize(800, 300);
    pane.show();
    CRun run;
    QElapsedTimer clock, gap;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        run.m_dLongestGapMs = std::max(run.m_dLongestGapMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
        if (run.m_dFirstOutputMs < 0 && !pane.OutputText().isEmpty())
            run.m_dFirstOutputMs = clock.nsecsElapsed() / 1e6;
    });
    bool done = false;
    CProcessRunner runner(commandLine, QString(), &pane);
    QObject::connect(&runner, &CProcessRunner::finished, [&] { done = true; });
    clock.start();
    gap.start();
    tick.start();
    runner.Run();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    pane.repaint();
    run.m_dSeconds = clock.nsecsElapsed() / 1e9;
    run.m_nChars = pane.OutputText().size();
    return run;
}

void BM_CaptureSeq(benchmark::State& state) {
    const QString line = QStringLiteral("seq 1 %1").arg(state.range(0));
    CRun last;
    for (auto _ : state) {
        last = Capture(line);
        state.SetIterationTime(last.m_dSeconds);
    }
    state.counters["longest_gap_ms"] = last.m_dLongestGapMs;
    state.counters["pane_chars"] = double(last.m_nChars);
}
BENCHMARK(BM_CaptureSeq)
    ->Arg(5000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// From the start to the first output in the pane, as the 10 ms timer sees it.
void BM_FirstOutput(benchmark::State& state) {
    CRun last;
    for (auto _ : state) {
        last = Capture(QStringLiteral("echo first; sleep 0.2"));
        state.SetIterationTime(last.m_dFirstOutputMs / 1000);
    }
}
BENCHMARK(BM_FirstOutput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
