#include "db/sqlite/NlsArgument.h"

#include "db/sqlite/DateLanguage.h"
#include "db/sqlite/OracleError.h"

#include <cctype>
#include <string>

namespace db::sqlite {

namespace {

DatabaseError invalidArgument() {
    return oracleError(12702, "invalid NLS parameter string used in SQL function");
}

struct Territory {
    std::string_view name;
    std::string_view isoCurrency;
};

constexpr Territory kTerritories[] = {
    {"AMERICA", "USD"},   {"BRAZIL", "BRL"},         {"SPAIN", "EUR"},   {"PORTUGAL", "EUR"},
    {"ARGENTINA", "ARS"}, {"UNITED KINGDOM", "GBP"}, {"MEXICO", "MXN"},  {"CHILE", "CLP"},
    {"URUGUAY", "UYU"},   {"PARAGUAY", "PYG"},       {"GERMANY", "EUR"}, {"FRANCE", "EUR"},
};

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Reads NAME = value pairs; a value is quoted ('...', with '' for a quote)
// or runs up to the next NLS_ name.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }

    std::string name() {
        skipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        if (pos_ == start)
            throw invalidArgument();
        std::string result = upper(text_.substr(start, pos_ - start));
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != '=')
            throw invalidArgument();
        ++pos_;
        return result;
    }

    std::string value() {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '\'')
            return quoted();
        const std::size_t next = upper(text_).find("NLS_", pos_);
        const std::size_t end = next == std::string::npos ? text_.size() : next;
        std::string result(text_.substr(pos_, end - pos_));
        pos_ = end;
        result.erase(result.find_last_not_of(' ') + 1);
        if (result.empty())
            throw invalidArgument();
        return result;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }

    std::string quoted() {
        std::string result;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] != '\'') {
                result += text_[pos_];
            } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                result += '\'';
                ++pos_;
            } else {
                ++pos_;
                return result;
            }
        }
        throw invalidArgument();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

void setNumericCharacters(NlsSettings& settings, const std::string& value) {
    const bool valid = value.size() == 2 && value[0] != value[1] &&
                       !std::isdigit(static_cast<unsigned char>(value[0])) &&
                       !std::isdigit(static_cast<unsigned char>(value[1]));
    if (!valid)
        throw invalidArgument();
    settings.decimal = value[0];
    settings.group = value[1];
}

void setIsoCurrency(NlsSettings& settings, const std::string& territory) {
    for (const Territory& t : kTerritories) {
        if (t.name == upper(territory)) {
            settings.isoCurrency = t.isoCurrency;
            return;
        }
    }
    throw invalidArgument();
}

}  // namespace

NlsSettings withNlsArgument(NlsSettings settings, std::string_view argument) {
    Reader reader(argument);
    while (!reader.atEnd()) {
        const std::string name = reader.name();
        const std::string value = reader.value();
        if (name == "NLS_DATE_LANGUAGE") {
            settings.dateLanguage = dateLanguage(value).name;
        } else if (name == "NLS_NUMERIC_CHARACTERS") {
            setNumericCharacters(settings, value);
        } else if (name == "NLS_CURRENCY") {
            settings.currency = value;
        } else if (name == "NLS_ISO_CURRENCY") {
            setIsoCurrency(settings, value);
        } else {
            throw invalidArgument();
        }
    }
    return settings;
}

}  // namespace db::sqlite
