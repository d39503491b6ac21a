// mqtt_stamp HOST PORT: a data logger for the browser benchmark, driven line by line on
// standard input, answering each line with one line on standard output:
//   publish TOPIC FILE  publishes FILE's bytes retained (QoS 1, MQTT 5); answers the wall time
//                       (Unix ms) taken just before the publish, the start of the change
//   floor FILE          the broker's floor: FILE's bytes published to a subscription of this
//                       client's own, answers the ms from the publish to the message in hand
//   now                 answers the wall time, to compare this clock with the browser's
// Says "ready" once connected and subscribed; answers "error: ..." when a step fails. Wall time is
// CLOCK_REALTIME, the clock that performance.timeOrigin + performance.now() follows in node and in
// the page.
#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>

namespace {

constexpr const char* kFloorTopic = "rotavist-bench/floor";

double wallMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Arrivals {
    std::mutex mutex;
    std::condition_variable arrived;
    long count = 0;
    bool subscribed = false;
};

bool readWhole(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), {});
    return static_cast<bool>(file) || file.eof();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: mqtt_stamp HOST PORT\n", stderr);
        return 2;
    }
    Arrivals arrivals;
    mosquitto_lib_init();
    mosquitto* client = mosquitto_new("rotavist-bench-logger", true, &arrivals);
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_message_callback_set(client, [](mosquitto*, void* self, const mosquitto_message*) {
        auto& to = *static_cast<Arrivals*>(self);
        std::lock_guard lock(to.mutex);
        ++to.count;
        to.arrived.notify_all();
    });
    mosquitto_subscribe_callback_set(client, [](mosquitto*, void* self, int, int, const int*) {
        auto& to = *static_cast<Arrivals*>(self);
        std::lock_guard lock(to.mutex);
        to.subscribed = true;
        to.arrived.notify_all();
    });
    if (mosquitto_connect(client, argv[1], std::stoi(argv[2]), 30) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS ||
        mosquitto_subscribe(client, nullptr, kFloorTopic, 1) != MOSQ_ERR_SUCCESS) {
        std::cout << "error: cannot connect to the broker" << std::endl;
        return 1;
    }
    {
        std::unique_lock lock(arrivals.mutex);
        if (!arrivals.arrived.wait_for(lock, std::chrono::seconds(10),
                                       [&] { return arrivals.subscribed; })) {
            std::cout << "error: the broker did not take the subscription" << std::endl;
            return 1;
        }
    }
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        std::string topic;
        std::string path;
        words >> command;
        if (command == "now") {
            std::cout << std::fixed << wallMilliseconds() << std::endl;
            continue;
        }
        if (command == "publish")
            words >> topic;
        words >> path;
        std::string bytes;
        if ((command != "publish" && command != "floor") || !readWhole(path, bytes)) {
            std::cout << "error: cannot do " << line << std::endl;
            continue;
        }
        if (command == "publish") {
            const double start = wallMilliseconds();
            const int result =
                mosquitto_publish(client, nullptr, topic.c_str(), static_cast<int>(bytes.size()),
                                  bytes.data(), 1, true);
            if (result != MOSQ_ERR_SUCCESS)
                std::cout << "error: " << mosquitto_strerror(result) << std::endl;
            else
                std::cout << std::fixed << start << std::endl;
            continue;
        }
        std::unique_lock lock(arrivals.mutex);
        const long expected = arrivals.count + 1;
        const auto start = std::chrono::steady_clock::now();
        mosquitto_publish(client, nullptr, kFloorTopic, static_cast<int>(bytes.size()),
                          bytes.data(), 1, false);
        if (!arrivals.arrived.wait_for(lock, std::chrono::seconds(10),
                                       [&] { return arrivals.count >= expected; })) {
            std::cout << "error: the floor's message did not come back" << std::endl;
            continue;
        }
        std::cout << std::fixed
                  << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               start)
                         .count()
                  << std::endl;
    }
    mosquitto_disconnect(client);
    mosquitto_loop_stop(client, false);
    mosquitto_destroy(client);
    return 0;
}
