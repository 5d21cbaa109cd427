#include "labels/engine/SpoolerJob.h"

#include <cups/cups.h>

namespace labels {

namespace {

[[noreturn]] void failStep(const std::string& step, int code) {
    throw SpoolerError(step + ": " + cupsLastErrorString(), code);
}

constexpr int kConnectTimeoutMs = 30000;

}  // namespace

void SpoolerJob::ConnectionCloser::operator()(http_t* connection) const {
    httpClose(connection);
}

SpoolerJob::SpoolerJob(std::string printer, const std::string& title)
    : printer_(std::move(printer)), title_(title) {
    connection_.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   kConnectTimeoutMs, nullptr));
    if (!connection_)
        failStep("Cannot reach the spooler", cupsLastError());
    jobId_ = cupsCreateJob(connection_.get(), printer_.c_str(), title_.c_str(), 0, nullptr);
    if (jobId_ == 0)
        failStep("Job refused by " + printer_, cupsLastError());
}

SpoolerJob::~SpoolerJob() {
    connection_.reset();
    if (jobId_ != 0 && !finished_)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer_.c_str(), jobId_, 0);
}

void SpoolerJob::startDocument(const char* format) {
    const http_status_t status =
        cupsStartDocument(connection_.get(), printer_.c_str(), jobId_, title_.c_str(), format, 1);
    if (status != HTTP_STATUS_CONTINUE)
        failStep("Document refused by " + printer_, status);
}

void SpoolerJob::write(const std::string& bytes) {
    const http_status_t status =
        cupsWriteRequestData(connection_.get(), bytes.data(), bytes.size());
    if (status != HTTP_STATUS_CONTINUE)
        failStep("Cannot send the document to " + printer_, status);
}

void SpoolerJob::finish() {
    const ipp_status_t status = cupsFinishDocument(connection_.get(), printer_.c_str());
    if (status > IPP_STATUS_OK_CONFLICTING)
        failStep("Document not accepted by " + printer_, status);
    finished_ = true;
}

}  // namespace labels
