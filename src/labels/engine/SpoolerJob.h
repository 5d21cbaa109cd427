#pragma once

#include <memory>
#include <string>

#include "db/Exceptions.h"
#include "labels/engine/SpoolerConnection.h"

namespace labels {

// A failed step of a spooler job, with the spooler's status code.
class SpoolerError : public db::GeneralError {
public:
    SpoolerError(const std::string& message, int code) : db::GeneralError(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// One job of one document on a printer of the spooler, on a connection of its
// own so workers never share one, each step bounded by the spooler time-out.
// A job whose document was not finished is cancelled when the object goes, so
// nothing half-sent is ever printed.
class SpoolerJob {
public:
    static constexpr const char* kRaw = "application/vnd.cups-raw";
    static constexpr const char* kText = "text/plain";

    // Creates the job; raises SpoolerError when the spooler refuses it.
    SpoolerJob(std::string printer, const std::string& title);
    ~SpoolerJob();
    SpoolerJob(const SpoolerJob&) = delete;
    SpoolerJob& operator=(const SpoolerJob&) = delete;

    // Each raises SpoolerError on failure.
    void startDocument(const char* format);
    void write(const std::string& bytes);
    void finish();

private:
    [[noreturn]] void fail(const std::string& step, int code) const;
    void cancel() const;

    const std::string printer_;
    const std::string title_;
    std::unique_ptr<SpoolerConnection> connection_;
    int jobId_ = 0;
    bool finished_ = false;
};

}  // namespace labels
