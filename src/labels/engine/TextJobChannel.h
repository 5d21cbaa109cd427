#pragma once

#include <memory>
#include <string>

#include "labels/engine/OutputChannel.h"
#include "labels/engine/SpoolerJob.h"

namespace labels {

// The printer text channel: a plain-text job on the current printer. Opening
// starts the document, the text written is its lines, closing ends it.
class TextJobChannel : public OutputChannel {
public:
    // Raises db::GeneralError when there is no current printer.
    TextJobChannel();

    void open() override;
    void write(const std::string& bytes) override;
    Delivery close() override;

private:
    const std::string printer_;
    std::unique_ptr<SpoolerJob> job_;
};

}  // namespace labels
