// From starting the program to its window mapped on the X server, side by side with a bare Qt
// window with a menu bar and two boxes (startup_anchor.cpp) in the same run: each iteration starts
// both, in turn, and times each from the spawn until the server maps its window. Reported: the
// medians, their ratio ("ratio", the program over the anchor) and the fastest runs. Needs an X
// server of its own, for example
//   xvfb-run -a -s "-screen 0 1280x1024x24" <build dir>/bench/tecloria_startup_bench
// TECLORIA_STARTUP_PROGRAM=<path> times another build of the program against the same anchor.
// The programs get this process's environment, its sound server included.

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The X server's root window, watched for the top-level windows that are made and mapped.
class MapWatch {
public:
    MapWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(connection_, screen->root,
                                                                        XCB_CW_EVENT_MASK, &mask);
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(connection_, cookie), &std::free);
        ready_ = error == nullptr;
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool ready() const { return ready_; }

    // Forgets what happened so far.
    void Drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    // Waits until a window made since Drain() is mapped; returns the time it was seen, or a
    // negative number after `timeout` milliseconds.
    double WaitForMap(double timeout) {
        std::set<xcb_window_t> made;
        const double end = NowMilliseconds() + timeout;
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto type = event->response_type & 0x7f;
                bool mapped = false;
                if (type == XCB_CREATE_NOTIFY) {
                    made.insert(reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
                } else if (type == XCB_MAP_NOTIFY) {
                    mapped =
                        made.count(reinterpret_cast<xcb_map_notify_event_t*>(event)->window) != 0;
                }
                std::free(event);
                if (mapped) return NowMilliseconds();
            }
            const double left = end - NowMilliseconds();
            if (left <= 0 || xcb_connection_has_error(connection_) != 0) return -1;
            pollfd socket{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&socket, 1, static_cast<int>(left) + 1);
        }
    }

private:
    xcb_connection_t* connection_;
    bool ready_ = false;
};

// Starts `program` (its output thrown away) and times it until its window is mapped; ends it
// then. Negative when it did not start or map a window within 20 s.
double StartToMapped(MapWatch& watch, const std::string& program) {
    watch.Drain();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string path = program;
    char* arguments[] = {path.data(), nullptr};
    pid_t child = 0;
    const double start = NowMilliseconds();
    const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    const double mapped = watch.WaitForMap(20000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return mapped < 0 ? -1 : mapped - start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartToWindowMapped(benchmark::State& state) {
    MapWatch watch;
    if (!watch.ready()) {
        state.SkipWithError("no X server to watch (run it under xvfb-run)");
        return;
    }
    const char* other = std::getenv("TECLORIA_STARTUP_PROGRAM");
    const std::string program = other != nullptr ? other : TECLORIA_PROGRAM;
    const std::string anchor = TECLORIA_STARTUP_ANCHOR;
    // Both once first, so that neither pays for filling the system's caches.
    StartToMapped(watch, anchor);
    StartToMapped(watch, program);

    std::vector<double> programTimes;
    std::vector<double> anchorTimes;
    bool programFirst = false;
    for (auto _ : state) {
        // In turn, each first every other time, so that a drift of the machine hits both alike.
        programFirst = !programFirst;
        double programTime = 0;
        double anchorTime = 0;
        if (programFirst) {
            programTime = StartToMapped(watch, program);
            anchorTime = StartToMapped(watch, anchor);
        } else {
            anchorTime = StartToMapped(watch, anchor);
            programTime = StartToMapped(watch, program);
        }
        if (programTime < 0 || anchorTime < 0) {
            state.SkipWithError("a program did not map its window within 20 s");
            return;
        }
        state.SetIterationTime(programTime / 1e3);
        programTimes.push_back(programTime);
        anchorTimes.push_back(anchorTime);
    }
    state.counters["program_ms"] = Median(programTimes);
    state.counters["anchor_ms"] = Median(anchorTimes);
    state.counters["ratio"] = Median(programTimes) / Median(anchorTimes);
    // Each start beside the anchor's of the same turn, so that what slows the machine for a
    // moment slows both: the median of those ratios varies less from run to run.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < programTimes.size(); ++i) {
        ratios.push_back(programTimes[i] / anchorTimes[i]);
    }
    state.counters["paired_ratio"] = Median(ratios);
    state.counters["program_fastest_ms"] =
        *std::min_element(programTimes.begin(), programTimes.end());
    state.counters["anchor_fastest_ms"] = *std::min_element(anchorTimes.begin(), anchorTimes.end());
}
BENCHMARK(BM_StartToWindowMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace

BENCHMARK_MAIN();
