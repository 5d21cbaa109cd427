#include "plant/RolePassword.h"

#include <array>
#include <random>

#include "db/Tokenizer.h"
#include "plant/Sha256.h"
#include "plant/SqliteStatement.h"

namespace plant {

namespace {

constexpr size_t kSaltBytes = 16;

std::string toHex(const uint8_t* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

std::string randomSalt() {
    std::random_device device;
    std::array<uint8_t, kSaltBytes> salt{};
    for (auto& byte : salt) {
        byte = static_cast<uint8_t>(device());
    }
    return toHex(salt.data(), salt.size());
}

std::string passwordHash(const std::string& salt, const std::string& password) {
    const Sha256Digest digest = sha256(salt + password);
    return toHex(digest.data(), digest.size());
}

// Takes the same time wherever the texts differ, so timing tells nothing
// about how much of a guess was right.
bool equalInConstantTime(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace

void setRolePassword(sqlite3* db, const std::string& role, const std::string& password) {
    const std::string salt = randomSalt();
    SqliteStatement(
        db, "INSERT OR REPLACE INTO ORA_ROLE (NAME, SALT, PASSWORD_HASH) VALUES (?1, ?2, ?3)")
        .bind(1, db::upperAscii(role))
        .bind(2, salt)
        .bind(3, passwordHash(salt, password))
        .run();
}

bool rolePasswordMatches(sqlite3* db, const std::string& role, const std::string& password) {
    SqliteStatement stored(db, "SELECT SALT, PASSWORD_HASH FROM ORA_ROLE WHERE NAME = ?1");
    stored.bind(1, db::upperAscii(role));
    if (!stored.step()) {
        return false;
    }
    return equalInConstantTime(passwordHash(stored.columnText(0), password), stored.columnText(1));
}

}  // namespace plant
