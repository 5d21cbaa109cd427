#include "plant/AlphanumericCode.h"

#include "db/sqlite/OracleError.h"

namespace plant {

namespace {

constexpr int64_t kBase = 36;
// 36^12 still fits a signed 64-bit number; 36^13 does not.
constexpr int64_t kMaxWidth = 12;

}  // namespace

std::string alphanumericCode(int64_t number, int64_t width) {
    if (width < 1 || width > kMaxWidth) {
        throw db::sqlite::oracleError(
            20002, "Tamanho " + std::to_string(width) + " inválido para código alfanumérico.");
    }
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string code(static_cast<size_t>(width), '0');
    int64_t rest = number;
    for (auto position = code.rbegin(); position != code.rend() && rest > 0; ++position) {
        *position = kDigits[rest % kBase];
        rest /= kBase;
    }
    if (number < 0 || rest > 0) {
        throw db::sqlite::oracleError(20002, "Número " + std::to_string(number) +
                                                 " não cabe em um código alfanumérico de " +
                                                 std::to_string(width) + " caracteres.");
    }
    return code;
}

}  // namespace plant
