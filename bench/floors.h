// The physical floors the benchmarks run into, measured in the same run as the figure they
// bound, so that a figure is read as a ratio to what the kernel itself needs on this machine at
// this moment: absolute times differ twofold between machines of the same kind.
#pragma once

#include "latency_samples.h"
#include "support/temporary_directory.h"

#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rotavist::bench {

inline double median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Seconds one stat of the file takes (the median of a batch).
inline double statFloor(const std::filesystem::path& file, int count = 201) {
    std::vector<double> samples;
    struct stat status {};
    for (int i = 0; i < count; ++i) {
        const double begin = wallSeconds();
        ::stat(file.c_str(), &status);
        samples.push_back(wallSeconds() - begin);
    }
    return median(samples);
}

// The kernel's part of a change seen through change notification: a rename over a file waking
// a thread blocked reading an inotify descriptor on its folder, the way an event loop sleeps.
class InotifyWakeFloor {
public:
    InotifyWakeFloor() {
        m_fd = ::inotify_init1(IN_CLOEXEC);
        if (m_fd < 0 ||
            ::inotify_add_watch(m_fd, m_folder.path().c_str(), IN_MOVED_TO | IN_ONLYDIR) < 0)
            throw std::runtime_error("inotify is not available");
        m_reader = std::thread([this] { read(); });
    }
    ~InotifyWakeFloor() {
        m_stopping = true;
        rotavist::testing::writeFile(m_temporary, "sheet");
        rename(); // wakes the reader a last time
        m_reader.join();
        ::close(m_fd);
    }
    InotifyWakeFloor(const InotifyWakeFloor&) = delete;
    InotifyWakeFloor& operator=(const InotifyWakeFloor&) = delete;

    // Seconds from the rename to the woken reader; the file is written untimed. The pause lets
    // the reader go back to sleep in read() after the last wake; a figure whose change comes
    // after a longer quiet passes its own, since a rename after a quiet spell costs the kernel
    // more (the new file's blocks are flushed, the old one's freed).
    double sample(std::chrono::microseconds pause = std::chrono::microseconds(200)) {
        rotavist::testing::writeFile(m_temporary, "sheet");
        const long before = m_wakes.load();
        std::this_thread::sleep_for(pause);
        const double begin = wallSeconds();
        rename();
        m_wakes.wait(before);
        return m_wokeAt.load() - begin;
    }

private:
    void rename() { std::rename(m_temporary.c_str(), m_sheet.c_str()); }
    void read() {
        alignas(inotify_event) char buffer[4096];
        while (true) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return;
            m_wokeAt = wallSeconds();
            ++m_wakes;
            m_wakes.notify_all();
            if (m_stopping)
                return;
        }
    }

    rotavist::testing::TemporaryDirectory m_folder{"rotavist_floor_"};
    std::filesystem::path m_sheet = m_folder.path() / "VRX1_1d.csv";
    std::filesystem::path m_temporary = m_folder.path() / ".VRX1_1d.csv.tmp";
    int m_fd = -1;
    std::atomic<double> m_wokeAt{0};
    std::atomic<long> m_wakes{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_reader;
};

// Samples of the inotify floor, taken with a reader thread that is gone again afterwards: a
// thread woken just before a timed change would share its CPU and slow it down. Taken before
// and after a benchmark's loop, they see the same machine as the loop between them.
inline void sampleInotifyWake(std::vector<double>& samples, int count = 51,
                              std::chrono::microseconds pause = std::chrono::microseconds(200)) {
    InotifyWakeFloor floor;
    for (int i = 0; i < count; ++i)
        samples.push_back(floor.sample(pause));
}

// The figure and its floor side by side: floor_us and x_floor, the figure as a multiple of it.
inline void reportFloor(benchmark::State& state, double figureSeconds, double floorSeconds) {
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["x_floor"] = floorSeconds > 0 ? figureSeconds / floorSeconds : 0;
}

} // namespace rotavist::bench
