#include "plant/PkgErro.h"

#include <map>
#include <optional>

#include "plant/ServerPackages.h"

namespace plant {

namespace {

const std::map<int, std::string>& catalogue() {
    static const std::map<int, std::string> messages = {
        {1, "Registro duplicado: já existe um registro com esta chave."},
        {54, "Registro em uso por outro usuário. Tente novamente em instantes."},
        {904, "Nome de coluna inválido."},
        {942, "Tabela ou visão inexistente."},
        {1017, "Usuário ou senha inválidos."},
        {1031, "Usuário sem privilégio para esta operação."},
        {1400, "Campo obrigatório não informado."},
        {1403, "Nenhum registro encontrado."},
        {1407, "Campo obrigatório não pode ficar vazio."},
        {1422, "A consulta retornou mais de um registro quando era esperado apenas um."},
        {1427, "A subconsulta retornou mais de um registro quando era esperado apenas um."},
        {1438, "Valor maior que a precisão permitida para o campo."},
        {1476, "Divisão por zero."},
        {1722, "Número inválido."},
        {1861, "Data inválida: o texto não corresponde ao formato esperado."},
        {1979, "Senha inválida para o papel do banco de dados."},
        {2289, "Sequência inexistente."},
        {2291, "Registro relacionado não encontrado: o valor informado não existe no cadastro."},
        {2292, "Registro não pode ser excluído: existem outros registros que dependem dele."},
        {3113, "Conexão com o banco de dados perdida."},
        {12899, "Valor muito grande para o campo."},
    };
    return messages;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct OracleCode {
    int code;
    size_t end;  // just past the five digits
};

std::optional<OracleCode> firstOracleCode(const std::string& text) {
    for (size_t at = text.find("ORA-"); at != std::string::npos; at = text.find("ORA-", at + 1)) {
        const size_t digits = at + 4;
        bool fiveDigits = digits + 5 <= text.size();
        for (size_t i = digits; fiveDigits && i < digits + 5; ++i) {
            fiveDigits = isDigit(text[i]);
        }
        if (fiveDigits && (digits + 5 == text.size() || !isDigit(text[digits + 5]))) {
            return OracleCode{std::stoi(text.substr(digits, 5)), digits + 5};
        }
    }
    return std::nullopt;
}

bool isApplicationError(int code) {
    return code >= 20000 && code <= 20999;
}

std::string applicationText(const std::string& raw, size_t afterCode) {
    size_t start = afterCode;
    if (start < raw.size() && raw[start] == ':') {
        ++start;
    }
    if (start < raw.size() && raw[start] == ' ') {
        ++start;
    }
    const size_t lineBreak = raw.find_first_of("\r\n", start);
    return raw.substr(start,
                      lineBreak == std::string::npos ? std::string::npos : lineBreak - start);
}

}  // namespace

std::string mensagemErro(const std::string& raw) {
    const std::optional<OracleCode> found = firstOracleCode(raw);
    if (!found) {
        return raw;
    }
    if (isApplicationError(found->code)) {
        return applicationText(raw, found->end);
    }
    const auto known = catalogue().find(found->code);
    return known == catalogue().end() ? raw : known->second;
}

void registerPkgErro(db::sqlite::ServerObjects& objects) {
    objects.addRoutine("VORNA.PKG_ERRO.MENSAGEM_ERRO",
                       [](db::sqlite::Session&, const std::vector<db::Value>& args) {
                           requireArguments("VORNA.PKG_ERRO.MENSAGEM_ERRO", args, 1);
                           if (args[0].isEmpty()) {
                               return db::Value::null();
                           }
                           return db::Value(mensagemErro(args[0].asString()));
                       });
}

}  // namespace plant
