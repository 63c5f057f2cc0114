/*
 * Accepts connections on a thread of its own, one at a time, reads the request's header, looks its
 * path up in a fixed table and sends back the status and body found there, or 404. The socket
 * listens before the constructor returns, so a client may connect at once; the destructor stops
 * the thread and waits for it. The last request and the count pass between the threads under
 * FMutex.
 */
#pragma once
// A stand-in for the maker's web server in tests: a plain HTTP server on
// the loopback interface, so that no test reaches the network.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vialtro::testing {

// A local HTTP server: one reply per path, every request kept.
class TLocalServer {
public:
    explicit TLocalServer(std::map<std::string, std::pair<int, std::string>> Replies) : FReplies(std::move(Replies))
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // The bind leaves the port at 0, which lets the system choose a free one, so the number
        // has to be read back here.
        socklen_t n = sizeof a;
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &n);
        Port = ntohs(a.sin_port);
        ::listen(FSocket, 8);
        // Started last, when the socket listens and the members are initialised, because Serve
        // uses them at once.
        FThread = std::thread([this] { Serve(); });
    }
    ~TLocalServer()
    {
        // The flag alone would not wake a thread waiting in accept; shutting the socket down makes
        // accept fail, and Serve returns on that.
        FStop = true;
        ::shutdown(FSocket, SHUT_RDWR);
        ::close(FSocket);
        FThread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(Port); }
    std::string LastRequest()
    {
        std::lock_guard lock(FMutex);
        return FLast;
    }
    int Requests()
    {
        std::lock_guard lock(FMutex);
        return FRequests;
    }
    int Port = 0;

private:
    void Serve()
    {
        while (!FStop) {
            const int c = ::accept(FSocket, nullptr, nullptr);
            if (c < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t r = ::recv(c, buffer, sizeof buffer, 0);
                if (r <= 0)
                    break;
                request.append(buffer, size_t(r));
            }
            {
                // Recorded before the reply goes out, so a client that has its reply finds its own
                // request in LastRequest.
                std::lock_guard lock(FMutex);
                FLast = request;
                ++FRequests;
            }
            // For "GET /a.txt HTTP/1.1" s is 3 and e is 10, which gives the 6 characters of
            // /a.txt.
            const size_t s = request.find(' '), e = request.find(' ', s + 1);
            const std::string path = s == std::string::npos ? "" : request.substr(s + 1, e - s - 1);
            auto it = FReplies.find(path);
            // A reply for a path answers it with any query.
            if (it == FReplies.end())
                it = FReplies.find(path.substr(0, path.find('?')));
            const int status = it == FReplies.end() ? 404 : it->second.first;
            const std::string body = it == FReplies.end() ? "none" : it->second.second;
            const std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            for (size_t done = 0; done < reply.size();) {
                // A client that stops early, at a size limit or on a cancel, closes its end;
                // without MSG_NOSIGNAL the write could raise SIGPIPE and end the test process.
                const ssize_t w = ::send(c, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
                if (w <= 0)
                    break;
                done += size_t(w);
            }
            ::close(c);
        }
    }
    std::map<std::string, std::pair<int, std::string>> FReplies;
    int FSocket = -1;
    std::atomic<bool> FStop{false};
    std::thread FThread;
    std::mutex FMutex;
    std::string FLast;
    int FRequests = 0;
};

}  // namespace vialtro::testing
