#include "db/sqlite/SqlTranslator.h"

#include "db/Tokenizer.h"

namespace db::sqlite {

// Placeholder until the dialect translator lands: parameters become ?N, the
// rest passes through.
Translation translateSql(std::string_view oracleText, Catalog&, const ServerObjects&) {
    Translation t;
    Tokenized tk = tokenize(oracleText);
    bool first = true;
    for (const Token& tok : tk.tokens) {
        if (first && tok.kind == Token::Kind::Word) {
            first = false;
            std::string w = upperAscii(tok.text);
            t.kind = (w == "SELECT" || w == "WITH")
                         ? Translation::Kind::Query
                         : (w == "CREATE" || w == "DROP" || w == "ALTER") ? Translation::Kind::Ddl
                                                                          : Translation::Kind::Dml;
        }
        if (tok.kind == Token::Kind::Parameter) {
            t.sql += "?" + std::to_string(++t.parameterCount);
        } else {
            t.sql += tok.text;
        }
    }
    return t;
}

}  // namespace db::sqlite
