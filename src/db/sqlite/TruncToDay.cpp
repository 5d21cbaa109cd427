#include "db/sqlite/TruncToDay.h"

#include "db/Tokenizer.h"

namespace db::sqlite {

bool isTruncToDay(const ast::Expr& e) {
    if (e.kind != ast::Expr::Kind::Function || e.names.size() != 1 || e.names[0].quoted ||
        e.names[0].name != "TRUNC" || e.distinct || e.star) {
        return false;
    }
    return e.args.size() == 1 ||
           (e.args.size() == 2 && e.args[1]->kind == ast::Expr::Kind::String &&
            upperAscii(e.args[1]->text) == "'DD'");
}

std::string_view mirroredComparison(std::string_view op) {
    if (op == "<")
        return ">";
    if (op == ">")
        return "<";
    if (op == "<=")
        return ">=";
    if (op == ">=")
        return "<=";
    return op;
}

}  // namespace db::sqlite
