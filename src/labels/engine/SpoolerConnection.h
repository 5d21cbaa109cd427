#pragma once

#include <memory>
#include <string>

typedef struct _http_s http_t;

namespace labels {

// A connection of its own to the spooler (CUPS_SERVER or cups' own server
// setting) on which every call gives up after the spooler time-out of the
// printer settings, so a server that accepts and never answers cannot hold a
// label, nor the port lock, for longer. Raises SpoolerError when the server
// cannot be reached within the time-out.
class SpoolerConnection {
public:
    SpoolerConnection();

    http_t* get() const { return connection_.get(); }
    // Why the last call on this connection failed: the connection's own error
    // (a time-out, a reset) before the spooler's status text, which libcups
    // leaves at "Success" when the connection broke.
    std::string failureCause() const;

private:
    struct Closer {
        void operator()(http_t* connection) const;
    };

    std::unique_ptr<http_t, Closer> connection_;
};

}  // namespace labels
