#include "db/sqlite/PlsqlBlock.h"

#include "db/Exceptions.h"

namespace db::sqlite {

struct Block {};

bool isBlock(const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
        if (t.isTrivia()) continue;
        return t.isWord("BEGIN") || t.isWord("DECLARE");
    }
    return false;
}

std::shared_ptr<const Block> parseBlock(std::string_view) {
    throw DatabaseError("ORA-03001: unimplemented feature: PL/SQL blocks", 3001);
}

StatementResult runBlock(Session&, const Block&, const std::vector<Value>&) { return {}; }

}  // namespace db::sqlite
