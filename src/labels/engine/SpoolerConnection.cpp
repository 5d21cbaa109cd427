#include "labels/engine/SpoolerConnection.h"

#include <cups/cups.h>
#include <cerrno>
#include <cstring>

#include "labels/engine/PrinterSettings.h"
#include "labels/engine/SpoolerJob.h"

namespace labels {

namespace {

// Gives up at the first expiry: the time-out is the whole wait for an answer.
int giveUp(http_t*, void*) {
    return 0;
}

}  // namespace

void SpoolerConnection::Closer::operator()(http_t* connection) const {
    httpClose(connection);
}

SpoolerConnection::SpoolerConnection() {
    const int timeoutMs = printerSettings()->spoolerTimeoutMs;
    connection_.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   timeoutMs, nullptr));
    if (!connection_) {
        const std::string cause = cupsLastErrorString();
        throw SpoolerError("Cannot reach the spooler at " + std::string(cupsServer()) + ":" +
                               std::to_string(ippPort()) + ": " + cause,
                           IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
    }
    httpSetTimeout(connection_.get(), timeoutMs / 1000.0, giveUp, nullptr);
}

std::string SpoolerConnection::failureCause() const {
    const int error = httpError(connection_.get());
    if (error != 0)
        return std::strerror(error);
    return cupsLastErrorString();
}

}  // namespace labels
