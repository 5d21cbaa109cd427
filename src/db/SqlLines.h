#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A statement text kept as a list of lines, as the platform's string list:
// its text is every line followed by CR LF. Tells its owner about every change.
class SqlLines {
public:
    explicit SqlLines(std::function<void()> changed) : changed_(std::move(changed)) {}
    SqlLines(const SqlLines&) = delete;
    SqlLines& operator=(const SqlLines&) = delete;

    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const std::string& operator[](size_t index) const { return lines_.at(index); }
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string>::const_iterator begin() const { return lines_.begin(); }
    std::vector<std::string>::const_iterator end() const { return lines_.end(); }

    void add(std::string line);
    void insert(size_t index, std::string line);
    void remove(size_t index);
    void clear();
    void assign(std::vector<std::string> lines);
    // Splits at line breaks (CR LF, LF or CR).
    void setText(std::string_view text);
    std::string text() const;

private:
    std::vector<std::string> lines_;
    std::function<void()> changed_;
};

}  // namespace db
