/*
 * Runs a small Python web server as a process of its own and talks to it through files in the
 * served folder. The constructor writes the script, starts it in the background and waits for the
 * port file; the destructor kills it by the process id the shell printed.
 */
#include "commonfilters/movie/tests/LocalHttpServer.h"

#include "commonfilters/writers/tests/ShellProbe.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <windows.h>

namespace {

// Binds a free port, writes it to the port file, logs each request line.
const char kServer[] = "import http.server, os, sys\n"
                       "os.chdir(sys.argv[1])\n"
                       "log = open(sys.argv[2], 'a', buffering=1)\n"
                       "class H(http.server.SimpleHTTPRequestHandler):\n"
                       "    def log_message(self, *a):\n"
                       "        log.write(self.requestline + '\\n')\n"
                       "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)\n"
                       "open(sys.argv[3], 'w').write(str(s.server_port))\n"
                       "s.serve_forever()\n";

// A file that does not exist yet reads as an empty string, which the polling in the constructor
// relies on.
std::string ReadAll(const std::string& unixPath) {
    std::ifstream in(unixPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

LocalHttpServer::LocalHttpServer(const std::string& folder) {
    const std::string root = ShellProbe::UnixPath(folder);
    const std::string base = root + "/.server." + std::to_string(GetCurrentProcessId());
    mLog = base + ".log";
    const std::string script = base + ".py", port = base + ".port";
    // A port file left behind would otherwise be taken for the new server's port.
    std::remove(port.c_str());
    std::ofstream(script) << kServer;
    // Empties the log, since the script opens it for appending.
    std::ofstream(mLog).close();
    // Python's own output is discarded, so the text that comes back is just the process id from
    // echo.
    mPid = ShellProbe::Run("python3 " + ShellProbe::Quote(script) + " " + ShellProbe::Quote(root) + " " +
                           ShellProbe::Quote(mLog) + " " + ShellProbe::Quote(port) +
                           " >/dev/null 2>&1 </dev/null & echo $!");
    // A newline left in the id would split the kill command in two.
    while (!mPid.empty() && (mPid.back() == '\n' || mPid.back() == ' '))
        mPid.pop_back();
    // Polls up to 100 times with 50 ms between, about 5 seconds. Until the port is written atoi
    // gives 0, and after a timeout mPort stays 0, which Started() reports as false.
    for (int i = 0; i < 100 && !mPid.empty(); ++i) {
        mPort = std::atoi(ReadAll(port).c_str());
        if (mPort)
            break;
        Sleep(50);
    }
}

LocalHttpServer::~LocalHttpServer() {
    if (!mPid.empty())
        ShellProbe::Run("kill " + mPid + " 2>/dev/null");
}

std::string LocalHttpServer::Address() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }

std::string LocalHttpServer::Requests() const { return ReadAll(mLog); }
