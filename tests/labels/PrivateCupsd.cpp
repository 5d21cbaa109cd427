#include "PrivateCupsd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace labels_test {

namespace {

uint16_t freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

bool accepts(uint16_t port) {
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected =
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return connected;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& output) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        std::freopen(output.c_str(), "a", stdout);
        std::freopen(output.c_str(), "a", stderr);
        ::execvp(program.c_str(), argv.data());
        // The CUPS tools live in /usr/sbin, which a user's PATH may lack.
        ::execv(("/usr/sbin/" + program).c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

PrivateCupsd& PrivateCupsd::shared() {
    static PrivateCupsd daemon;
    return daemon;
}

PrivateCupsd::PrivateCupsd() {
    const std::string root = folder_.path().toStdString();
    // cupsd runs backends as "lp", which must reach the spool and temp folders.
    ::chmod(root.c_str(), 0755);
    for (const char* sub : {"/conf", "/spool", "/cache", "/state", "/log"})
        ::mkdir((root + sub).c_str(), 0755);
    ::mkdir((root + "/spool/tmp").c_str(), 01777);
    port_ = freeLoopbackPort();
    server_ = "127.0.0.1:" + std::to_string(port_);
    std::ofstream(root + "/conf/cupsd.conf")
        << "Listen " << server_ << "\nLogLevel warn\nDefaultAuthType None\nBrowsing No\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
        << "  </Limit>\n</Policy>\n";
    std::ofstream(root + "/conf/cups-files.conf")
        << "ServerRoot " << root << "/conf\nRequestRoot " << root << "/spool\nTempDir " << root
        << "/spool/tmp\nCacheDir " << root << "/cache\nStateDir " << root << "/state\n"
        << "ErrorLog " << root << "/log/error_log\nAccessLog " << root << "/log/access_log\n"
        << "PageLog " << root << "/log/page_log\n";
    pid_ = spawn("cupsd",
                 {"-f", "-c", root + "/conf/cupsd.conf", "-s", root + "/conf/cups-files.conf"},
                 root + "/log/output");
    ::setenv("CUPS_SERVER", server_.c_str(), 1);
    waitUntilListening();
}

PrivateCupsd::~PrivateCupsd() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

void PrivateCupsd::waitUntilListening() {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (accepts(port_))
            return;
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("private cupsd did not start; see " + folder_.path().toStdString() +
                             "/log");
}

void PrivateCupsd::run(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> withServer{"-h", server_};
    withServer.insert(withServer.end(), arguments.begin(), arguments.end());
    const pid_t pid = spawn(program, withServer, folder_.path().toStdString() + "/log/tools");
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " failed against the private cupsd");
}

void PrivateCupsd::addRawQueue(const std::string& name, uint16_t listenerPort) {
    run("lpadmin", {"-p", name, "-E", "-v", "socket://127.0.0.1:" + std::to_string(listenerPort),
                    "-m", "raw"});
}

void PrivateCupsd::setDefault(const std::string& name) {
    run("lpadmin", {"-d", name});
}

void PrivateCupsd::rejectJobs(const std::string& name) {
    run("cupsreject", {name});
}

}  // namespace labels_test
