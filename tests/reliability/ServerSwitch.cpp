/*
 * Relays bytes between loopback clients and one server, with a thread that accepts and one more
 * per accepted client. The accept thread hands each client to relay(), which connects to the
 * server and copies both ways until either side ends. The mutex guards the listener number and the
 * list of session sockets, through which down() reaches the other threads. up() after down()
 * listens on the same port again.
 */
#include "ServerSwitch.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vt::test::reliability {

ServerSwitch::ServerSwitch(const char* serverHost, int serverPort)
    : host_(serverHost), serverPort_(serverPort) {
    listen();
}

// down() has joined the accept thread, so threads_ no longer grows here. The joins run without the
// mutex, which relay() needs to finish.
ServerSwitch::~ServerSwitch() {
    ending_ = true;
    down();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void ServerSwitch::listen() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Zero the first time, so the system picks a free port; port_ then keeps that number for later
    // calls.
    address.sin_port = htons(uint16_t(port_));
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s, 64) != 0) {
        ::close(s);
        throw std::runtime_error("the relay cannot listen on loopback");
    }
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = s;
    acceptor_ = std::thread([this, s] { acceptLoop(s); });
}

void ServerSwitch::down() {
    int listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        listener = listener_;
        // Cleared before the shutdown, so that a client accepted in between finds another value in
        // acceptLoop() and is closed.
        listener_ = -1;
        for (int s : sockets_) ::shutdown(s, SHUT_RDWR);
    }
    if (listener < 0) return;
    // The port is free again only once its socket is closed.
    ::shutdown(listener, SHUT_RDWR);
    // Joined outside the lock, since acceptLoop() may be waiting for it.
    acceptor_.join();
    ::close(listener);
}

void ServerSwitch::up() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (listener_ >= 0) return;
    }
    listen();
}

void ServerSwitch::acceptLoop(int listener) {
    for (;;) {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) break;  // shut down
        std::lock_guard<std::mutex> lock(mutex_);
        if (listener_ != listener) {
            ::close(client);
            break;
        }
        threads_.emplace_back([this, client] { relay(client); });
    }
}

void ServerSwitch::relay(int client) {
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    int server = -1;
    if (::getaddrinfo(host_.c_str(), std::to_string(serverPort_).c_str(), &hints, &found) == 0) {
        server = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(server, found->ai_addr, found->ai_addrlen) != 0) {
            ::close(server);
            server = -1;
        }
        ::freeaddrinfo(found);
    }
    if (server < 0) {
        ::close(client);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // From here down() can shut both sockets, which wakes the poll below; it has no timeout of
        // its own.
        sockets_.push_back(client);
        sockets_.push_back(server);
    }
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[16384];
    bool open = true;
    while (open && ::poll(ends, 2, -1) > 0) {
        for (int i = 0; i < 2 && open; ++i) {
            if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                open = false;
                break;
            }
            // A write may take only part: if 10000 of 16384 bytes go, the next one sends 6384 from
            // offset 10000.
            for (ssize_t sent = 0; sent < n;) {
                const ssize_t w = ::write(ends[1 - i].fd, buffer + sent, size_t(n - sent));
                if (w <= 0) {
                    open = false;
                    break;
                }
                sent += w;
            }
        }
    }
    // Removed and closed under one lock, so down() never shuts a descriptor number already reused.
    std::lock_guard<std::mutex> lock(mutex_);
    for (int s : {client, server}) {
        sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), s), sockets_.end());
        ::shutdown(s, SHUT_RDWR);
        ::close(s);
    }
}

}  // namespace vt::test::reliability
