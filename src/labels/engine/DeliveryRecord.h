#pragma once

#include "labels/engine/OutputChannel.h"

namespace labels {

// What the outputs of the label this thread is printing proved. A label
// counts as confirmed only when no output of it was merely sent; output steps
// note what their channel's close proved, the job reads it once the label is
// done. Steps on a thread without a record note nothing.
class DeliveryRecord {
public:
    DeliveryRecord();
    ~DeliveryRecord();
    DeliveryRecord(const DeliveryRecord&) = delete;
    DeliveryRecord& operator=(const DeliveryRecord&) = delete;

    static void anotar(Delivery delivery);
    bool confirmada() const { return confirmada_; }

private:
    DeliveryRecord* anterior_;
    bool confirmada_ = true;
};

}  // namespace labels
