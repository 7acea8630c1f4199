#pragma once

#include <string>

// A web server on 127.0.0.1 (the machine's python3) that serves a folder and
// records every request it gets, for tests that must show nothing reaches
// the network.
class LocalHttpServer {
public:
    // Serves the folder (a Windows path); Started() tells whether it runs.
    explicit LocalHttpServer(const std::string& folder);
    ~LocalHttpServer();
    bool Started() const { return mPort != 0; }
    // "http://127.0.0.1:PORT/".
    std::string Address() const;
    // The request lines received so far, one a line.
    std::string Requests() const;

private:
    std::string mLog;
    std::string mPid;
    int mPort = 0;
};
