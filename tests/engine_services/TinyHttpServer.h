/*
 * Answers HTTP requests on a loopback port chosen by the system. The constructor binds, listens
 * and reads the port back before it starts the thread, so Port() and Url() are valid at once.
 * Serve accepts clients one after another and passes them to Handle, which reads up to the blank
 * line and picks the answer by path. Waits are short polls, so both loops notice the stop flag or
 * the deadline; a slow client therefore holds up the ones behind it.
 */
#pragma once
// A minimal HTTP/1.0 server on 127.0.0.1 for the web GET tests: one thread, one connection at a time,
// bounded in time (it stops after `lifetime`) and in connections. Routes: /ok -> 200 "hello",
// /missing -> 404 "nope", /slow -> holds the connection without answering until the client closes it or the
// server stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

class TinyHttpServer {
public:
    explicit TinyHttpServer(std::chrono::seconds lifetime = std::chrono::seconds(20), int maxConnections = 32)
        : _deadline(std::chrono::steady_clock::now() + lifetime), _maxConnections(maxConnections) {
        _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listen, 8);
        // The port was left at 0 in the bind, which lets the system pick a free one; getsockname
        // fills in the real number.
        socklen_t length = sizeof address;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, because Serve uses the listening socket at once.
        _thread = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        // The order matters: the flag ends the loops within about one poll interval, the join
        // waits for that, and only then is the socket closed, so the thread never polls a closed
        // descriptor.
        _stop = true;
        _thread.join();
        ::close(_listen);
    }
    int Port() const { return _port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int Connections() const { return _connections; }

    // A port nothing listens on: bound, then closed.
    static int RefusingPort() {
        // With no lifetime and no connections allowed, Serve leaves its loop at once. The port
        // number is copied out before the probe's destructor closes the socket.
        TinyHttpServer probe(std::chrono::seconds(0), 0);
        return probe.Port();
    }

private:
    bool Running() const { return !_stop && std::chrono::steady_clock::now() < _deadline; }

    bool WaitReadable(int fd, int ms) const {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    void Serve() {
        while (Running() && _connections < _maxConnections) {
            if (!WaitReadable(_listen, 50))
                continue;
            const int client = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ++_connections;
            Handle(client);
            ::close(client);
        }
    }

    void Handle(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && Running()) {
            if (!WaitReadable(client, 50))
                continue;
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // For "GET /ok HTTP/1.0" start is 4 and the next space is at 7, so the path is the 3
        // characters "/ok".
        const auto start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        if (path == "/slow") {
            while (Running()) {  // until the client gives up
                // Bytes that still arrive are read and dropped; a result of 0 or less means the
                // client has closed or the connection failed.
                if (WaitReadable(client, 20) && ::read(client, buffer, sizeof buffer) <= 0)
                    return;
            }
            return;
        }
        const bool ok = path == "/ok";
        const std::string body = ok ? "hello" : "nope";
        const std::string response = std::string(ok ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                                     "\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + body;
        (void)!::write(client, response.data(), response.size());
    }

    int _listen = -1;
    int _port = 0;
    std::chrono::steady_clock::time_point _deadline;
    int _maxConnections;
    // Atomic, because the test thread sets the flag while the server thread reads it; the
    // connection count crosses the other way.
    std::atomic<bool> _stop{false};
    std::atomic<int> _connections{0};
    std::thread _thread;
};

}  // namespace testing_support
