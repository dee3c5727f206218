// Micro-benchmarks of what a press costs, each reported beside the floor: erasing the
// window-sized surface, the least any rectangle START must do.
//   build/default/tests/perf/bench [--benchmark_filter=...] [--benchmark_min_time=0.5]

#include "platform/application.h"
#include "platform/backends/qt/native.h"
#include "platform/raster/raster_canvas.h"
#include "platform/system.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int SurfaceWidth = 792;
constexpr int SurfaceHeight = 566;

void EraseFloor(benchmark::State& state) {
    vcl::Surface surface(SurfaceWidth, SurfaceHeight, vcl::colorToRgb(vcl::clBtnFace));
    for (auto _ : state) {
        surface.fill(vcl::colorToRgb(vcl::clBtnFace));
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(EraseFloor);

using Handler = void (TForm1::*)(TObject*);

// The handler alone, or the press as the user sees it: the handler, then the window painted
// with its result.
bool onScreen = false;

void press(TButton* button, Handler handler) {
    (Form1->*handler)(button);
    if (onScreen)
        QCoreApplication::processEvents();
}

void RectangleStart(benchmark::State& state) {
    Form1->in1->SetText(std::to_string(state.range(0)));
    for (auto _ : state)
        press(Form1->Button1, &TForm1::Button1Click);
}
BENCHMARK(RectangleStart)->Arg(30)->Arg(50);

// The same, painted: what a press costs until the window shows it.
void Painted(benchmark::State& state, void (*handler)(benchmark::State&)) {
    onScreen = true;
    handler(state);
    onScreen = false;
}

void PointStart(benchmark::State& state) {
    Form1->in1->SetText("50");
    Form1->Button1Click(Form1->Button1);
    Form1->in2->SetText(std::to_string(state.range(0)));
    for (auto _ : state) {
        press(Form1->Button3, &TForm1::Button3Click);
        state.PauseTiming();
        for (int n = 1; n <= state.range(0); ++n) // Free the points' cells for the next round.
            Field1.grid[Field1.pointX[n]][Field1.pointY[n]] = 0;
        state.ResumeTiming();
    }
}
BENCHMARK(PointStart)->Arg(2)->Arg(5);

void Run(benchmark::State& state) {
    Form1->in2->SetText("5");
    Form1->Button3Click(Form1->Button3);
    for (auto _ : state)
        press(Form1->Button4, &TForm1::Button4Click);
}
BENCHMARK(Run);
BENCHMARK_CAPTURE(Painted, RectangleStart, RectangleStart)->Arg(50);
BENCHMARK_CAPTURE(Painted, PointStart, PointStart)->Arg(5);
BENCHMARK_CAPTURE(Painted, Run, Run);

// A fill costs what it fills: the disc's inside, then squares of 100 and 400 pixels a side,
// all on the same window-sized surface.
void FloodFill(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    vcl::Surface surface(SurfaceWidth, SurfaceHeight, vcl::colorToRgb(vcl::clBtnFace));
    vcl::RasterCanvas canvas(surface);
    for (auto _ : state) {
        state.PauseTiming();
        canvas.GetBrush().SetStyle(vcl::bsClear);
        if (side == 10)
            canvas.Ellipse(100, 100, 110, 110);
        else
            canvas.Rectangle(100, 100, 100 + side, 100 + side);
        canvas.GetBrush().SetColor(vcl::clBlack);
        state.ResumeTiming();
        canvas.FloodFill(105, 105, vcl::clBlack, vcl::fsBorder);
        // Only the box drawn and filled is put back: erasing the whole surface for each of
        // thousands of small fills made this benchmark alone take half a minute.
        state.PauseTiming();
        surface.fillRect({100, 100, 100 + side, 100 + side}, vcl::colorToRgb(vcl::clBtnFace));
        state.ResumeTiming();
    }
}
BENCHMARK(FloodFill)->Arg(10)->Arg(100)->Arg(400);

// Prints the usual table, then each benchmark as a multiple of the erase floor.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark, else its one run.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = times_.find("EraseFloor");
        if (floor == times_.end())
            return; // Filtered out: no ratios to give.
        std::printf("\n%-26s %12s %10s\n", "benchmark", "time (us)", "x floor");
        for (const auto& [name, time] : times_)
            std::printf("%-26s %12.1f %10.2f\n", name.c_str(), time / 1000.0, time / floor->second);
    }

  private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    Form1->Show();
    for (int i = 0; i < 10; ++i) // Let the window come up, as a user's would be.
        QCoreApplication::processEvents();
    // Medians of five runs of a tenth of a second each unless told otherwise: the figures must
    // hold on a busy machine, and the whole run takes some ten seconds. Arguments given come
    // later and win: --benchmark_min_time=0.5 is the long run, under a minute.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string minimumTime = "--benchmark_min_time=0.1";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions.data(), minimumTime.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    vcl::Application->ReleaseForms();
    return 0;
}
