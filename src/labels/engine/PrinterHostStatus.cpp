#include "labels/engine/PrinterHostStatus.h"

#include <algorithm>
#include <vector>

#include "db/Exceptions.h"

namespace labels {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
constexpr int kFrames = 3;
// Fields each string must hold at least; later firmware may add more.
constexpr std::size_t kFieldsNeeded[kFrames] = {12, 11, 2};

[[noreturn]] void invalid(const std::string& defect) {
    throw db::GeneralError(defect);
}

std::vector<std::string> fieldsOf(const std::string& frame) {
    std::vector<std::string> fields(1);
    for (char c : frame) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

bool isNumber(const std::string& field) {
    return !field.empty() &&
           std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool flag(const std::vector<std::string>& fields, std::size_t index) {
    return fields[index].find_first_not_of('0') != std::string::npos;
}

}  // namespace

bool PrinterHostStatus::canPrint() const {
    return !(paperOut || paused || receiveBufferFull || corruptRam || underTemperature ||
             overTemperature || headOpen || ribbonOut);
}

bool HostStatusAnswer::add(std::string_view bytes) {
    for (char byte : bytes) {
        if (framesDone_ == kFrames)
            break;
        addByte(byte);
    }
    return framesDone_ == kFrames;
}

void HostStatusAnswer::addByte(char byte) {
    if (byte == kStx) {
        if (inFrame_)
            invalid("STX dentro de uma linha");
        inFrame_ = true;
        frame_.clear();
    } else if (byte == kEtx) {
        if (!inFrame_)
            invalid("ETX sem STX");
        inFrame_ = false;
        finishFrame();
    } else if (!inFrame_) {
        if (byte != '\r' && byte != '\n')
            invalid("texto fora das linhas STX/ETX");
    } else {
        if (byte < ' ' || byte > '~')
            invalid("byte não textual");
        if (frame_.size() == kMaxFrame)
            invalid("linha longa demais");
        frame_ += byte;
    }
}

void HostStatusAnswer::finishFrame() {
    const std::vector<std::string> fields = fieldsOf(frame_);
    const std::size_t line = static_cast<std::size_t>(framesDone_) + 1;
    if (fields.size() < kFieldsNeeded[framesDone_])
        invalid("linha " + std::to_string(line) + " com campos de menos");
    if (!std::all_of(fields.begin(), fields.end(), isNumber))
        invalid("linha " + std::to_string(line) + " com campo não numérico");
    if (framesDone_ == 0) {
        status_.paperOut = flag(fields, 1);
        status_.paused = flag(fields, 2);
        status_.receiveBufferFull = flag(fields, 5);
        status_.corruptRam = flag(fields, 9);
        status_.underTemperature = flag(fields, 10);
        status_.overTemperature = flag(fields, 11);
    } else if (framesDone_ == 1) {
        status_.headOpen = flag(fields, 2);
        status_.ribbonOut = flag(fields, 3);
    }
    ++framesDone_;
}

}  // namespace labels
