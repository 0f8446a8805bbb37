// The playable table as users meet it, timed: the real controller and the real QML in an
// offscreen window drawn by the software renderer, the computers' delay fired by the benchmark.
// What the table must keep: no frame over 16 ms while the computers act, the first frame within
// a second of start-up, and under 300 MB resident after a hundred hands.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>

#include "controller_harness.h"
#include "ui/style.h"

namespace {

using tallowick::Phase;
using tallowick::test::Harness;
using Clock = std::chrono::steady_clock;

// What constructing the application object cost in main (platform plugin and all), in ms.
double app_init_ms = 0;

double ms_between(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

std::filesystem::path path_of(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

// The resident set of this process in MB, and its peak, from /proc/self/status.
std::pair<double, double> resident_mb()
{
    std::ifstream status("/proc/self/status");
    double now = 0, peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            now = std::stod(line.substr(6)) / 1024.0;
        else if (line.rfind("VmHWM:", 0) == 0)
            peak = std::stod(line.substr(6)) / 1024.0;
    }
    return { now, peak };
}

// Draws one frame of the window the way the screen would get it: pending events first (queued
// signals, polish), then a full render of the scene.
void render_frame(QQuickWindow& window)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.grabWindow());
}

// Moves the table on until a computer is to act: deals the next hand when one ends (accepting
// the refill question when seat 0 has busted) and checks or calls for seat 0. Returns the number
// of hands that ended on the way, or -1 when the table is stuck.
int to_computer_turn(Harness& h)
{
    int ended = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        const tallowick::Table* game = h.controller->game();
        if (h.controller->top_modal() == QLatin1String("confirm")) {
            h.controller->_accept_confirmation();
        } else if (!game) {
            return -1;
        } else if (game->phase() == Phase::Complete) {
            ++ended;
            h.controller->_next_hand();
        } else if (game->actor() == 0) {
            h.controller->_human_action(QStringLiteral("check_call"));
        } else if (h.timer->is_active()) {
            return ended;
        } else {
            return -1;
        }
    }
    return -1;
}

// A six-seat table at 100 big blinds, started as the lobby starts it, in a fresh data folder.
bool start_six_seats(Harness& h)
{
    if (!h.window || h.controller->top_modal() != QLatin1String("lobby"))
        return false;
    h.controller->_select_count(6);
    h.controller->_commit_table();
    const tallowick::Table* game = h.controller->game();
    return game && game->seat_count() == 6 && h.controller->starting_bb() == 100;
}

// One computer action and the frame that shows it. The action is the controller's whole step:
// the computer's choice, every display refreshed, the finished hand and the running table
// saved. Dealing on and seat 0's answers happen outside the timed region, each followed by a
// frame of its own so that the timed frame draws only what the computer changed. With motion on
// (the argument), the frame also carries the animations the action started, as users see it.
void BM_ComputerStepFrame(benchmark::State& state)
{
    QTemporaryDir dir;
    Harness h(path_of(dir));
    tallowick::ui::Style::instance()->set_motion(state.range(0) != 0);
    if (!start_six_seats(h)) {
        state.SkipWithError("the six-seat table did not start");
        return;
    }
    double worst = 0, step_total = 0, frame_total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (to_computer_turn(h) < 0) {
            state.SkipWithError("the table stopped moving");
            break;
        }
        render_frame(*h.window);
        state.ResumeTiming();
        const auto start = Clock::now();
        h.controller->step_computer();
        const auto stepped = Clock::now();
        render_frame(*h.window);
        const auto drawn = Clock::now();
        worst = std::max(worst, ms_between(start, drawn));
        step_total += ms_between(start, stepped);
        frame_total += ms_between(stepped, drawn);
    }
    state.counters["max_ms"] = worst;
    state.counters["step_ms"] = benchmark::Counter(step_total, benchmark::Counter::kAvgIterations);
    state.counters["frame_ms"]
        = benchmark::Counter(frame_total, benchmark::Counter::kAvgIterations);
    tallowick::ui::Style::instance()->set_motion(true);
}
BENCHMARK(BM_ComputerStepFrame)
    ->ArgName("motion")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// From nothing to the first frame on screen, in the order main() goes: the controller on an
// empty data folder, the QML loaded (its window shows itself), the controller attached (it
// opens the lobby), then the event loop until the window reports a frame swapped. Starting the
// process and constructing the application object are not counted here; `app_init_ms` is the
// latter, and `first_ms` is the first build in the process, which alone pays for loading the
// font and the QML types.
void BM_ColdStart(benchmark::State& state)
{
    static double first = -1;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        const auto start = Clock::now();
        bool ok = false;
        {
            tallowick::app::AppController::Options options;
            options.data_dir = path_of(dir);
            tallowick::app::AppController controller(std::move(options));
            QQmlApplicationEngine engine;
            tallowick::test::prepare_engine(engine);
            engine.rootContext()->setContextProperty(QStringLiteral("app"), &controller);
            engine.setInitialProperties(
                { { QStringLiteral("title"), QStringLiteral("Tallowick") } });
            engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tallowick/Main.qml")));
            auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
            auto* canvas
                = window ? window->findChild<QQuickItem*>(QStringLiteral("canvas")) : nullptr;
            if (canvas) {
                controller.attach(canvas);
                bool swapped = false;
                QObject::connect(
                    window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; });
                QElapsedTimer waited;
                waited.start();
                while (!swapped && waited.elapsed() < 10000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                ok = swapped;
            }
            const double took = ms_between(start, Clock::now());
            if (first < 0)
                first = took;
            state.PauseTiming();
        }
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("no frame came within ten seconds");
            break;
        }
    }
    state.counters["first_ms"] = first;
    state.counters["app_init_ms"] = app_init_ms;
}
BENCHMARK(BM_ColdStart)->Iterations(5)->Unit(benchmark::kMillisecond);

// A hundred hands at a six-seat table through the controller: seat 0 checks or calls, the
// computers act on the fake timer, and each finished hand is drawn once. Reports the resident
// memory afterwards (`rss_mb`, with the peak and the growth over the hundred hands) and the
// hands played per second. The resident figure is the whole process's, so it includes whatever
// benchmarks ran before this one; run it alone for the app's own figure.
void BM_HundredHands(benchmark::State& state)
{
    constexpr int HANDS = 100;
    for (auto _ : state) {
        QTemporaryDir dir;
        Harness h(path_of(dir));
        if (!start_six_seats(h)) {
            state.SkipWithError("the six-seat table did not start");
            return;
        }
        render_frame(*h.window);
        const double before = resident_mb().first;
        const auto start = Clock::now();
        int hands = 0;
        while (hands < HANDS) {
            const tallowick::Table& game = *h.controller->game();
            if (h.controller->top_modal() == QLatin1String("confirm")) {
                h.controller->_accept_confirmation();
            } else if (game.phase() == Phase::Complete) {
                ++hands;
                render_frame(*h.window);
                h.controller->_next_hand();
            } else if (game.actor() == 0) {
                h.controller->_human_action(QStringLiteral("check_call"));
            } else if (!h.timer->fire()) {
                state.SkipWithError("the table stopped moving");
                return;
            }
            QCoreApplication::processEvents();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const auto [after, peak] = resident_mb();
        state.counters["rss_mb"] = after;
        state.counters["peak_mb"] = peak;
        state.counters["growth_mb"] = after - before;
        state.counters["hands_per_s"] = HANDS / seconds;
    }
}
BENCHMARK(BM_HundredHands)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The benchmark always runs headless, with the renderer that can draw there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // A private runtime folder for this run, as the session would give one.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const auto start = Clock::now();
    QGuiApplication app(argc, argv);
    app_init_ms = ms_between(start, Clock::now());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
