#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

LoopbackServer::LoopbackServer() {
    m_nListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_nListener < 0 ||
        bind(m_nListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_nListener, 16) != 0 ||
        getsockname(m_nListener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(m_nWake, O_CLOEXEC) != 0)
        throw std::runtime_error("no loopback listener");
    m_nPort = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    const char stop = 's';
    if (write(m_nWake[1], &stop, 1) != 1) {
        // The thread then ends with the listener's close below at the latest.
    }
    m_Thread.join();
    close(m_nListener);
    close(m_nWake[0]);
    close(m_nWake[1]);
}

std::string LoopbackServer::Url() const { return "http://127.0.0.1:" + std::to_string(m_nPort); }

void LoopbackServer::Serve() {
    static const char kAnswer[] =
        "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    for (;;) {
        pollfd waits[2] = {{m_nListener, POLLIN, 0}, {m_nWake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0)
            continue;
        if (waits[1].revents != 0)
            return;
        const int connection = accept4(m_nListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        m_bContacted.store(true);
        // Reads the request head (one read suffices for the short requests of a client) and
        // answers; the client then gives up.
        char request[4096];
        pollfd readable = {connection, POLLIN, 0};
        if (poll(&readable, 1, 2000) > 0 && read(connection, request, sizeof(request)) > 0 &&
            write(connection, kAnswer, sizeof(kAnswer) - 1) < 0) {
            // A client that went away needs no answer.
        }
        close(connection);
    }
}

}  // namespace testsupport
