#include "db/SqlLines.h"

#include <stdexcept>

namespace db {

void SqlLines::add(std::string line) {
    lines_.push_back(std::move(line));
    changed_();
}

void SqlLines::insert(size_t index, std::string line) {
    if (index > lines_.size())
        throw std::out_of_range("line index out of range");
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
    changed_();
}

void SqlLines::remove(size_t index) {
    if (index >= lines_.size())
        throw std::out_of_range("line index out of range");
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    changed_();
}

void SqlLines::clear() {
    lines_.clear();
    changed_();
}

void SqlLines::assign(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    changed_();
}

void SqlLines::setText(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end;
        if (start < text.size() && text[start] == '\r')
            ++start;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    assign(std::move(lines));
}

std::string SqlLines::text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace db
