#include "labels/engine/TextJobChannel.h"

#include "labels/engine/Printers.h"

namespace labels {

namespace {
constexpr const char* kDocumentName = "Etiqueta";
}

TextJobChannel::TextJobChannel() : printer_(currentPrinter()) {}

void TextJobChannel::open() {
    job_ = std::make_unique<SpoolerJob>(printer_, kDocumentName);
    job_->startDocument(SpoolerJob::kText);
}

void TextJobChannel::write(const std::string& bytes) {
    job_->write(bytes);
}

Delivery TextJobChannel::close() {
    job_->finish();
    return Delivery::Sent;
}

}  // namespace labels
