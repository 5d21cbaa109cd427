#include "labels/engine/DeliveryRecord.h"

namespace labels {

namespace {
thread_local DeliveryRecord* atual = nullptr;
}

DeliveryRecord::DeliveryRecord() : anterior_(atual) {
    atual = this;
}

DeliveryRecord::~DeliveryRecord() {
    atual = anterior_;
}

void DeliveryRecord::anotar(Delivery delivery) {
    if (atual && delivery == Delivery::Sent)
        atual->confirmada_ = false;
}

}  // namespace labels
