#include "labels/engine/SpoolerJob.h"

#include <cups/cups.h>

namespace labels {

namespace {

// Create-Job straight on the job's connection: cupsCreateJob first asks about
// the printer on connections of its own, which no time-out of ours bounds.
int createJob(http_t* connection, const std::string& printer, const std::string& title) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    ipp_t* response = cupsDoRequest(connection, request, ("/printers/" + printer).c_str());
    ipp_attribute_t* jobId = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const int id =
        cupsLastError() <= IPP_STATUS_OK_CONFLICTING && jobId ? ippGetInteger(jobId, 0) : 0;
    ippDelete(response);
    return id;
}

}  // namespace

SpoolerJob::SpoolerJob(std::string printer, const std::string& title)
    : printer_(std::move(printer)),
      title_(title),
      connection_(std::make_unique<SpoolerConnection>()) {
    jobId_ = createJob(connection_->get(), printer_, title_);
    if (jobId_ == 0)
        fail("Job refused by " + printer_, cupsLastError());
}

SpoolerJob::~SpoolerJob() {
    connection_.reset();
    if (jobId_ != 0 && !finished_)
        cancel();
}

// The connection of an unfinished document is mid-request, so the cancel
// goes on a new one. A spooler that cannot take the cancel has already lost
// the job's connection, and with it the unfinished document.
void SpoolerJob::cancel() const {
    try {
        SpoolerConnection connection;
        cupsCancelJob2(connection.get(), printer_.c_str(), jobId_, 0);
    } catch (const SpoolerError&) {
    }
}

void SpoolerJob::fail(const std::string& step, int code) const {
    throw SpoolerError(step + ": " + connection_->failureCause(), code);
}

void SpoolerJob::startDocument(const char* format) {
    const http_status_t status =
        cupsStartDocument(connection_->get(), printer_.c_str(), jobId_, title_.c_str(), format, 1);
    if (status != HTTP_STATUS_CONTINUE)
        fail("Document refused by " + printer_, status);
}

void SpoolerJob::write(const std::string& bytes) {
    const http_status_t status =
        cupsWriteRequestData(connection_->get(), bytes.data(), bytes.size());
    if (status != HTTP_STATUS_CONTINUE)
        fail("Cannot send the document to " + printer_, status);
}

void SpoolerJob::finish() {
    const ipp_status_t status = cupsFinishDocument(connection_->get(), printer_.c_str());
    if (status > IPP_STATUS_OK_CONFLICTING)
        fail("Document not accepted by " + printer_, status);
    finished_ = true;
}

}  // namespace labels
