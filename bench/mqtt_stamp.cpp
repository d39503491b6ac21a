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
#include "mosquitto_echo.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr const char* kFloorTopic = "rotavist-bench/floor";

double wallMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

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
    rotavist::bench::MosquittoEcho client("rotavist-bench-logger");
    if (!client.connect(argv[1], std::stoi(argv[2]), kFloorTopic)) {
        std::cout << "error: cannot connect to the broker or subscribe" << std::endl;
        return 1;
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
            const int result = client.publish(topic, bytes, true);
            if (result != MOSQ_ERR_SUCCESS)
                std::cout << "error: " << mosquitto_strerror(result) << std::endl;
            else
                std::cout << std::fixed << start << std::endl;
            continue;
        }
        const auto floor = client.echo(bytes, false);
        if (!floor) {
            std::cout << "error: the floor's message did not come back" << std::endl;
            continue;
        }
        std::cout << std::fixed << *floor << std::endl;
    }
    return 0;
}
