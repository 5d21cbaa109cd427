#include "plant/PendingInconsistencies.h"

#include <cstdio>
#include <string>

#include "db/Exceptions.h"

namespace plant {

namespace {

using db::Value;

// A package variable holds one value, so the list is kept as text: every
// field is a kind letter, the payload's length, ":" and the payload.
const char* const kPendentes = "VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.V_PENDENTES";

std::string exactNumber(double number) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

void appendField(std::string& out, char kind, const std::string& payload) {
    out += kind;
    out += std::to_string(payload.size());
    out += ':';
    out += payload;
}

void appendValue(std::string& out, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Integer:
            appendField(out, 'I', std::to_string(value.integer()));
            break;
        case Value::Kind::Double:
            appendField(out, 'N', exactNumber(value.real()));
            break;
        case Value::Kind::DateTime:
            appendField(out, 'D', exactNumber(value.dateTime().days));
            break;
        case Value::Kind::Text:
            appendField(out, 'T', value.text());
            break;
        default:
            appendField(out, '-', "");
    }
}

Value readValue(const std::string& in, size_t& at) {
    const char kind = in.at(at);
    const size_t colon = in.find(':', at);
    if (colon == std::string::npos) {
        throw db::GeneralError("Corrupt pending accounting inconsistencies");
    }
    const size_t length = std::stoul(in.substr(at + 1, colon - at - 1));
    const std::string payload = in.substr(colon + 1, length);
    at = colon + 1 + length;
    switch (kind) {
        case 'I':
            return Value(static_cast<int64_t>(std::stoll(payload)));
        case 'N':
            return Value(std::stod(payload));
        case 'D':
            return Value(db::DateTime{std::stod(payload)});
        case 'T':
            return Value(payload);
        default:
            return Value::null();
    }
}

}  // namespace

void registerPendingInconsistencies(db::sqlite::ServerObjects& objects) {
    objects.addPackageVariable(kPendentes, Value::null(), db::sqlite::PackageAccess::Private);
}

void keepPendingInconsistencies(db::sqlite::Session& session,
                                const std::vector<Inconsistency>& inconsistencies) {
    std::string text;
    for (const Inconsistency& inconsistency : inconsistencies) {
        for (const Value& field : inconsistency) {
            appendValue(text, field);
        }
    }
    session.packageVariable(kPendentes) = text.empty() ? Value::null() : Value(text);
}

std::vector<Inconsistency> pendingInconsistencies(db::sqlite::Session& session) {
    const Value& stored = session.packageVariable(kPendentes);
    std::vector<Inconsistency> inconsistencies;
    if (stored.kind() != Value::Kind::Text) {
        return inconsistencies;
    }
    const std::string& text = stored.text();
    size_t at = 0;
    while (at < text.size()) {
        Inconsistency inconsistency;
        for (Value& field : inconsistency) {
            field = readValue(text, at);
        }
        inconsistencies.push_back(std::move(inconsistency));
    }
    return inconsistencies;
}

void clearPendingInconsistencies(db::sqlite::Session& session) {
    session.packageVariable(kPendentes) = Value::null();
}

}  // namespace plant
