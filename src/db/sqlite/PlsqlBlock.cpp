#include "db/sqlite/PlsqlBlock.h"

#include "db/sqlite/PlsqlInterpreter.h"
#include "db/sqlite/PlsqlParser.h"
#include "db/sqlite/Session.h"

namespace db::sqlite {

// The parsed program keeps its own copies of every name and SQL text it needs.
struct Block {
    plsql::Program program;
};

bool isBlock(const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
        if (t.isTrivia())
            continue;
        return t.isWord("BEGIN") || t.isWord("DECLARE");
    }
    return false;
}

std::shared_ptr<const Block> parseBlock(std::string_view text) {
    auto block = std::make_shared<Block>();
    block->program = plsql::parseProgram(text);
    return block;
}

StatementResult runBlock(Session& session, const Block& block, const std::vector<Value>& params) {
    session.beginBlock();
    try {
        plsql::Interpreter(session, block.program, params).run();
    } catch (...) {
        session.endBlock(false);
        throw;
    }
    session.endBlock(true);
    return {};
}

}  // namespace db::sqlite
