#pragma once
// A socket descriptor closed on every way out, for the engine's own clients
// of outside services (whois over TCP, DNS over UDP).

#include <unistd.h>

class TSocket
{
public:
    explicit TSocket(int fd) : FFd(fd) {}
    ~TSocket()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TSocket(const TSocket &) = delete;
    TSocket &operator=(const TSocket &) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};
