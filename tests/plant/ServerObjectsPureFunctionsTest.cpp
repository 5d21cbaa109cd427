#include <gtest/gtest.h>

#include <set>

#include "db/Exceptions.h"
#include "plant/AlphanumericCode.h"
#include "plant/PkgErro.h"
#include "plant/Sha256.h"

namespace plant {
namespace {

std::string hex(const Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

TEST(Sha256, MatchesPublishedDigestsAcrossBlockBoundaries) {
    EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hex(sha256(std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(AlphanumericCode, WritesBase36PaddedToTheWidth) {
    EXPECT_EQ(alphanumericCode(0, 7), "0000000");
    EXPECT_EQ(alphanumericCode(35, 7), "000000Z");
    EXPECT_EQ(alphanumericCode(36, 7), "0000010");
    EXPECT_EQ(alphanumericCode(100000000, 7), "01NJCHS");
    EXPECT_EQ(alphanumericCode(78364164095, 7), "ZZZZZZZ");
}

TEST(AlphanumericCode, GivesDistinctCodesOfFixedWidth) {
    std::set<std::string> codes;
    for (int64_t number = 100000000; number < 100020000; ++number) {
        const std::string code = alphanumericCode(number, 7);
        ASSERT_EQ(code.size(), 7u);
        ASSERT_EQ(code.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                  std::string::npos);
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 20000u);
}

TEST(AlphanumericCode, RefusesNumbersThatDoNotFit) {
    for (const auto& [number, width] : std::vector<std::pair<int64_t, int64_t>>{
             {78364164096, 7}, {-1, 7}, {36, 1}, {5, 0}, {5, 13}}) {
        try {
            alphanumericCode(number, width);
            ADD_FAILURE() << number << " in " << width;
        } catch (const db::DatabaseError& error) {
            EXPECT_EQ(error.code(), 20002);
            EXPECT_TRUE(std::string(error.what()).starts_with("ORA-20002: "));
        }
    }
}

TEST(MensagemErro, TranslatesKnownErrorsAndKeepsTheRest) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ORA-00001: unique constraint (VORNA_PCP.PK_LOTE) violated",
         "Registro duplicado: já existe um registro com esta chave."},
        {"ORA-01400: cannot insert NULL into (\"VORNA_PCP\".\"LOTE_ENTRADA\".\"PESO\")",
         "Campo obrigatório não informado."},
        {"ORA-02291: integrity constraint violated - parent key not found",
         "Registro relacionado não encontrado: o valor informado não existe no cadastro."},
        {"ORA-02292: integrity constraint violated - child record found",
         "Registro não pode ser excluído: existem outros registros que dependem dele."},
        {"ORA-00942: table or view does not exist", "Tabela ou visão inexistente."},
        {"ORA-01403: no data found", "Nenhum registro encontrado."},
        {"ORA-01422: exact fetch returns more than requested number of rows",
         "A consulta retornou mais de um registro quando era esperado apenas um."},
        {"ORA-01476: divisor is equal to zero", "Divisão por zero."},
        {"ORA-01722: invalid number", "Número inválido."},
        {"ORA-01979: missing or invalid password for role 'VORNA_USER'",
         "Senha inválida para o papel do banco de dados."},
        {"ORA-02289: sequence does not exist", "Sequência inexistente."},
        {"ORA-12899: value too large for column", "Valor muito grande para o campo."},
        // the first code decides, wherever it stands
        {"Erro ao gravar: ORA-01476: divisor is equal to zero\nORA-06512: at line 3",
         "Divisão por zero."},
        // application errors: their own text up to the line break
        {"ORA-20001: Empresa 99 não cadastrada.\nORA-06512: at \"VORNA.PKG_VORNA\", line 12",
         "Empresa 99 não cadastrada."},
        {"ORA-20999: Linha única", "Linha única"},
        {"ORA-20900: CTB_ONLINE: falta conta\r\nmais", "CTB_ONLINE: falta conta"},
        // not ours: unchanged
        {"ORA-06550: line 1, column 7: PLS-00201", "ORA-06550: line 1, column 7: PLS-00201"},
        {"ORA-21000: outside the application range", "ORA-21000: outside the application range"},
        {"ORA-0001 short code", "ORA-0001 short code"},
        {"ORA-000011: six digits", "ORA-000011: six digits"},
        {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value"},
        {"", ""},
    };
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(mensagemErro(raw), expected) << raw;
    }
}

}  // namespace
}  // namespace plant
