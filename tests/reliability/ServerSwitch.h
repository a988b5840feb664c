#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vt::test::reliability {

// A TCP relay on loopback in front of the database server, which a test can
// take down and bring back as if the server itself stopped and started:
// down, every open session is cut and new ones are refused (nothing listens
// on the port); up, the port listens again and relays to the server.
class ServerSwitch {
  public:
    ServerSwitch(const char* serverHost, int serverPort);
    ~ServerSwitch();
    ServerSwitch(const ServerSwitch&) = delete;
    ServerSwitch& operator=(const ServerSwitch&) = delete;

    int port() const { return port_; }
    void down();
    void up();

  private:
    void listen();
    void acceptLoop(int listener);
    void relay(int client);

    std::string host_;
    int serverPort_;
    int port_ = 0;
    std::mutex mutex_;
    int listener_ = -1;
    std::vector<int> sockets_;  // of the open sessions, both sides
    std::thread acceptor_;
    std::vector<std::thread> threads_;  // one per session relayed
    std::atomic<bool> ending_{false};
};

}  // namespace vt::test::reliability
