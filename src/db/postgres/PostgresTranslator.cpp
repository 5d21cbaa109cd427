#include "db/postgres/PostgresTranslator.h"

#include <algorithm>
#include <array>
#include <optional>

#include "db/Tokenizer.h"
#include "db/postgres/ServerCatalog.h"
#include "db/sqlite/SqlParser.h"
#include "db/sqlite/TranslationError.h"
#include "db/sqlite/TruncToDay.h"

namespace db::postgres {

namespace {

namespace ast = sqlite::ast;
using Kind = ast::Expr::Kind;
using sqlite::raiseOracleError;
using sqlite::raiseUnsupported;

std::string swapAsciiCase(std::string_view name) {
    std::string swapped(name);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return swapped;
}

void appendQuoted(std::string& out, std::string_view text, char quote) {
    out += quote;
    for (char c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
}

std::string quotedIdent(const ast::Ident& ident) {
    std::string out;
    appendQuoted(out, swapAsciiCase(ident.name), '"');
    return out;
}

std::string qualifiedName(const std::vector<ast::Ident>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            out += '.';
        out += quotedIdent(parts[i]);
    }
    return out;
}

std::string qualifiedName(const std::vector<ast::Ident>& parts) {
    return qualifiedName(parts, parts.size());
}

std::string stringLiteral(std::string_view content) {
    std::string out;
    appendQuoted(out, content, '\'');
    return out;
}

// The content of an Oracle string literal: the quotes off, doubled quotes undone.
std::string literalContent(std::string_view literal) {
    std::string content;
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        content += literal[i];
        if (literal[i] == '\'')
            ++i;
    }
    return content;
}

std::string compat(std::string_view function) {
    return '"' + std::string(kCompatibilitySchema) + "\"." + std::string(function);
}

bool isWholeLiteral(std::string_view number) {
    return number.find_first_of(".eE") == std::string_view::npos;
}

bool isPseudoColumn(const ast::Ident& ident, std::string_view name) {
    return !ident.quoted && ident.name == name;
}

// Oracle functions carried by a function of the compatibility schema of the
// same name, with the argument counts Oracle takes.
struct CompatFunction {
    std::string_view name;
    size_t minArgs;
    size_t maxArgs;
};

constexpr std::array kCompatFunctions{
    CompatFunction{"INSTR", 2, 4},   CompatFunction{"LENGTH", 1, 1},
    CompatFunction{"LOWER", 1, 1},   CompatFunction{"LPAD", 2, 3},
    CompatFunction{"LTRIM", 1, 2},   CompatFunction{"ROUND", 1, 2},
    CompatFunction{"RPAD", 2, 3},    CompatFunction{"RTRIM", 1, 2},
    CompatFunction{"SUBSTR", 2, 3},  CompatFunction{"TO_CHAR", 1, 3},
    CompatFunction{"TO_DATE", 1, 3}, CompatFunction{"TO_NUMBER", 1, 3},
    CompatFunction{"TRIM", 1, 1},    CompatFunction{"TRUNC", 1, 2},
    CompatFunction{"UPPER", 1, 1},
};

// Aggregates PostgreSQL has under Oracle's names and meanings.
constexpr std::array<std::string_view, 5> kAggregates{"AVG", "COUNT", "MAX", "MIN", "SUM"};

bool isSysdate(const ast::Expr& e) {
    return e.kind == Kind::Name && e.unqualifiedWord && isPseudoColumn(e.names[0], "SYSDATE");
}

// TRUNC(c, 'DD') of a column of the row; c is a date where it meets a day.
bool isTruncatedColumn(const ast::Expr& e) {
    return sqlite::isTruncToDay(e) && e.args[0]->kind == Kind::Name && !isSysdate(*e.args[0]);
}

// A midnight that reads no row: a date literal, or the day of SYSDATE or of one.
bool isFixedDay(const ast::Expr& e) {
    if (e.kind == Kind::DateLiteral)
        return true;
    return sqlite::isTruncToDay(e) &&
           (isSysdate(*e.args[0]) || e.args[0]->kind == Kind::DateLiteral);
}

const CompatFunction* compatFunction(std::string_view name) {
    auto it = std::ranges::find(kCompatFunctions, name, &CompatFunction::name);
    return it == kCompatFunctions.end() ? nullptr : &*it;
}

[[noreturn]] void raiseArgumentCount() {
    raiseOracleError(909, "invalid number of arguments");
}

class Writer {
public:
    Writer(const std::vector<Token>& tokens, const BlockContext* block,
           const ServerNameLookup* serverName)
        : tokens_(tokens), block_(block), serverName_(serverName) {}

    PostgresTranslation statement(const ast::Statement& s);

private:
    const std::vector<Token>& tokens_;
    const BlockContext* block_;
    const ServerNameLookup* serverName_;
    // While the select list of a query with nested aggregates is written:
    // the inner aggregates, which a grouped subquery computes for the outer
    // ones, and whether an outer aggregate's argument is being written.
    struct Regrouping {
        std::vector<std::string>* innerValues = nullptr;
        bool insideOuterAggregate = false;
    };
    Regrouping regrouping_;
    int subqueryAliases_ = 0;

    std::string query(const ast::Query& q);
    std::string queryTerm(const ast::QueryTerm& term);
    std::string selectCore(const ast::SelectCore& core);
    std::string selectItem(const ast::SelectItem& item);
    std::string regroupedSelect(const ast::SelectCore& core);
    std::string selectList(const ast::SelectCore& core);
    std::string tableExpression(const ast::SelectCore& core);
    std::string defaultColumnName(const ast::SelectItem& item) const;
    std::string tableRef(const ast::TableRef& ref);
    std::string orderItem(const ast::OrderItem& item);

    std::string insert(const ast::Statement& s);
    std::string update(const ast::Statement& s);
    std::string remove(const ast::Statement& s);
    std::string targetTable(const ast::Statement& s);

    std::string expr(const ast::Expr& e);
    std::string list(const std::vector<ast::ExprPtr>& args, size_t from = 0);
    std::string parameter(int index) const;
    std::string name(const ast::Expr& e);
    std::string number(const ast::Expr& e);
    std::string text(const ast::Expr& e);
    std::string binary(const ast::Expr& e);
    std::optional<std::string> dayRange(const ast::Expr& e);
    std::string concatenation(const ast::Expr& e);
    std::string function(const ast::Expr& e);
    std::string aggregate(const ast::Expr& e, std::string_view name);
    std::string plainAggregate(const ast::Expr& e, std::string_view name);
    std::string packageRoutineCall(const ast::Expr& e);
    std::string nvl(const ast::Expr& e);
    std::string nvl2(const ast::Expr& e);
    std::string decode(const ast::Expr& e);
    std::string trimFrom(const ast::Expr& e);
    std::string caseExpr(const ast::Expr& e);
    std::string in(const ast::Expr& e);
    std::string like(const ast::Expr& e);
};

PostgresTranslation Writer::statement(const ast::Statement& s) {
    PostgresTranslation t;
    using StatementKind = ast::Statement::Kind;
    switch (s.kind) {
        case StatementKind::Select:
            t.sql = query(*s.query);
            t.returnsRows = true;
            return t;
        case StatementKind::Insert:
            t.sql = insert(s);
            t.write = PostgresTranslation::Write::Insert;
            break;
        case StatementKind::Update:
            t.sql = update(s);
            t.write = PostgresTranslation::Write::Update;
            break;
        case StatementKind::Delete:
            t.sql = remove(s);
            t.write = PostgresTranslation::Write::Delete;
            break;
        case StatementKind::CreateView:
            raiseUnsupported("CREATE VIEW on PostgreSQL");
    }
    t.table = swapAsciiCase(s.table.back().name);
    return t;
}

// ---- queries ---------------------------------------------------------------

std::string Writer::query(const ast::Query& q) {
    std::string out;
    if (!q.with.empty()) {
        out += "WITH ";
        for (size_t i = 0; i < q.with.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += quotedIdent(q.with[i].name) + " AS (" + query(*q.with[i].query) + ')';
        }
        out += ' ';
    }
    for (size_t i = 0; i < q.terms.size(); ++i) {
        if (i > 0)
            out += ' ' + std::string(q.setOperators[i - 1]) + ' ';
        out += queryTerm(q.terms[i]);
    }
    if (!q.orderBy.empty()) {
        out += " ORDER BY ";
        for (size_t i = 0; i < q.orderBy.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += orderItem(q.orderBy[i]);
        }
    }
    if (q.offset)
        out += " OFFSET (" + expr(*q.offset) + ')';
    if (q.fetchFirst)
        out += " LIMIT (" + expr(*q.fetchFirst) + ')';
    return out;
}

std::string Writer::queryTerm(const ast::QueryTerm& term) {
    if (term.nested)
        return '(' + query(*term.nested) + ')';
    return selectCore(*term.core);
}

bool isAggregate(const ast::Expr& e) {
    return e.kind == Kind::Function && e.names.size() == 1 && !e.names[0].quoted &&
           std::ranges::find(kAggregates, e.names[0].name) != kAggregates.end();
}

// An aggregate of an aggregate (MAX(SUM(x))), not looking into subqueries.
bool hasNestedAggregate(const ast::Expr& e, bool insideAggregate = false) {
    if (isAggregate(e) && insideAggregate)
        return true;
    for (const ast::ExprPtr& arg : e.args) {
        if (arg && hasNestedAggregate(*arg, insideAggregate || isAggregate(e)))
            return true;
    }
    return false;
}

// A subquery's aggregates are its own, whatever query it stands in.
std::string Writer::selectCore(const ast::SelectCore& core) {
    const Regrouping enclosing = regrouping_;
    regrouping_ = {};
    const bool regrouped =
        !core.groupBy.empty() && std::ranges::any_of(core.items, [](const ast::SelectItem& item) {
            return hasNestedAggregate(*item.expr);
        });
    std::string out = regrouped ? regroupedSelect(core) : selectList(core) + tableExpression(core);
    regrouping_ = enclosing;
    return out;
}

std::string Writer::selectList(const ast::SelectCore& core) {
    std::string out = core.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (size_t i = 0; i < core.items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += selectItem(core.items[i]);
    }
    return out;
}

std::string Writer::tableExpression(const ast::SelectCore& core) {
    std::string out = " FROM ";
    for (size_t i = 0; i < core.from.size(); ++i) {
        const ast::TableRef& ref = core.from[i];
        if (i > 0)
            out += ref.join.empty() ? ", " : ' ' + ref.join + ' ';
        out += tableRef(ref);
    }
    if (core.where)
        out += " WHERE " + expr(*core.where);
    if (!core.groupBy.empty())
        out += " GROUP BY " + list(core.groupBy);
    if (core.having)
        out += " HAVING " + expr(*core.having);
    return out;
}

// Oracle's outer aggregates run over the groups: the grouped query computes
// the inner ones, and the outer ones read them from it.
std::string Writer::regroupedSelect(const ast::SelectCore& core) {
    std::vector<std::string> innerValues;
    regrouping_.innerValues = &innerValues;
    const std::string outer = selectList(core);
    regrouping_ = {};
    std::string inner;
    for (size_t i = 0; i < innerValues.size(); ++i)
        inner += (i > 0 ? ", " : "") + innerValues[i] + " \"ora$g" + std::to_string(i + 1) + '"';
    return outer + " FROM (SELECT " + inner + tableExpression(core) + ") \"ora$groups\"";
}

// Every column gets the name Oracle reports, so the server's own naming
// ("?column?", "coalesce") never shows.
std::string Writer::selectItem(const ast::SelectItem& item) {
    const ast::Expr& e = *item.expr;
    if (e.kind == Kind::Star)
        return e.names.empty() ? "*" : qualifiedName(e.names) + ".*";
    ast::Ident alias;
    if (item.alias)
        alias = *item.alias;
    else if (e.kind == Kind::Name)
        alias = e.names.back();
    else
        alias = {defaultColumnName(item), true};
    return expr(e) + " AS " + quotedIdent(alias);
}

// Oracle names an unaliased expression after its text: upper case, no blanks.
std::string Writer::defaultColumnName(const ast::SelectItem& item) const {
    std::string name;
    for (size_t i = item.firstToken; i < item.endToken; ++i) {
        const Token& token = tokens_[i];
        if (token.is(Token::Kind::String) || token.is(Token::Kind::QuotedIdentifier))
            name += token.source;
        else
            name += upperAscii(token.source);
    }
    return name;
}

std::string Writer::tableRef(const ast::TableRef& ref) {
    std::string out;
    if (ref.subquery) {
        // PostgreSQL 15 wants a name for every subquery in FROM; Oracle does not.
        out = '(' + query(*ref.subquery) + ") AS ";
        out += ref.alias ? quotedIdent(*ref.alias)
                         : "\"ora$subquery" + std::to_string(++subqueryAliases_) + '"';
    } else {
        out = qualifiedName(ref.name);
        if (ref.alias)
            out += " AS " + quotedIdent(*ref.alias);
    }
    if (ref.on)
        out += " ON " + expr(*ref.on);
    if (!ref.usingColumns.empty()) {
        out += " USING (";
        for (size_t i = 0; i < ref.usingColumns.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += quotedIdent(ref.usingColumns[i]);
        }
        out += ')';
    }
    return out;
}

// ORDER BY 2 names the second column; any other number is a value.
std::string Writer::orderItem(const ast::OrderItem& item) {
    const ast::Expr& e = *item.expr;
    std::string out =
        e.kind == Kind::Number && isWholeLiteral(e.text) ? std::string(e.text) : expr(e);
    if (item.descending)
        out += " DESC";
    if (item.nullsFirst)
        out += *item.nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    return out;
}

// ---- writes ----------------------------------------------------------------

std::string Writer::targetTable(const ast::Statement& s) {
    std::string out = qualifiedName(s.table);
    if (s.alias)
        out += " AS " + quotedIdent(*s.alias);
    return out;
}

std::string Writer::insert(const ast::Statement& s) {
    std::string out = "INSERT INTO " + targetTable(s);
    if (!s.columns.empty()) {
        out += " (";
        for (size_t i = 0; i < s.columns.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += quotedIdent(s.columns[i]);
        }
        out += ')';
    }
    if (s.query)
        return out + ' ' + query(*s.query);
    return out + " VALUES (" + list(s.values) + ')';
}

std::string Writer::update(const ast::Statement& s) {
    std::string out = "UPDATE " + targetTable(s) + " SET ";
    for (size_t i = 0; i < s.assignments.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += quotedIdent(s.assignments[i].column) + " = " + expr(*s.assignments[i].value);
    }
    if (s.where)
        out += " WHERE " + expr(*s.where);
    return out;
}

// Oracle's FROM is optional in a DELETE; PostgreSQL's is not.
std::string Writer::remove(const ast::Statement& s) {
    std::string out = "DELETE FROM " + targetTable(s);
    if (s.where)
        out += " WHERE " + expr(*s.where);
    return out;
}

// ---- expressions -----------------------------------------------------------

std::string Writer::list(const std::vector<ast::ExprPtr>& args, size_t from) {
    std::string out;
    for (size_t i = from; i < args.size(); ++i) {
        if (i > from)
            out += ", ";
        out += expr(*args[i]);
    }
    return out;
}

std::string Writer::expr(const ast::Expr& e) {
    switch (e.kind) {
        case Kind::Null:
            return "NULL";
        case Kind::Number:
            return number(e);
        case Kind::String:
            return text(e);
        case Kind::DateLiteral:
            return "CAST(" + stringLiteral(literalContent(e.text)) + " AS timestamp(0))";
        case Kind::Parameter:
            return parameter(e.parameterIndex);
        case Kind::Name:
            return name(e);
        case Kind::Star:
            raiseOracleError(936, "missing expression");
        case Kind::Paren:
            return '(' + expr(*e.args[0]) + ')';
        case Kind::Row:
            return '(' + list(e.args) + ')';
        case Kind::Unary:
            return '(' + std::string(e.text) + ' ' + expr(*e.args[0]) + ')';
        case Kind::Binary:
            return binary(e);
        case Kind::Function:
            return function(e);
        case Kind::Case:
            return caseExpr(e);
        case Kind::Subquery:
            return '(' + query(*e.query) + ')';
        case Kind::Exists:
            return "EXISTS (" + query(*e.query) + ')';
        case Kind::In:
            return in(e);
        case Kind::Between:
            return '(' + expr(*e.args[0]) + (e.negated ? " NOT" : "") + " BETWEEN " +
                   expr(*e.args[1]) + " AND " + expr(*e.args[2]) + ')';
        case Kind::Like:
            return like(e);
        case Kind::IsNull:
            return '(' + expr(*e.args[0]) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
    }
    raiseOracleError(936, "missing expression");
}

std::string Writer::parameter(int index) const {
    if (block_ == nullptr)
        return '$' + std::to_string(index);
    return '(' + block_->parameterTexts.at(static_cast<size_t>(index - 1)) + ')';
}

// A whole literal would be PostgreSQL's integer, whose division truncates.
std::string Writer::number(const ast::Expr& e) {
    if (isWholeLiteral(e.text))
        return "CAST(" + std::string(e.text) + " AS numeric)";
    return std::string(e.text);
}

// Oracle's empty text is NULL.
std::string Writer::text(const ast::Expr& e) {
    const std::string content = literalContent(e.text);
    return content.empty() ? "NULL" : stringLiteral(content);
}

std::string Writer::name(const ast::Expr& e) {
    const std::vector<ast::Ident>& parts = e.names;
    if (e.unqualifiedWord && isPseudoColumn(parts[0], "SYSDATE"))
        return compat("sysdate") + "()";
    if (e.unqualifiedWord && isPseudoColumn(parts[0], "USER"))
        return compat("ora_user") + "()";
    // A row's address, as text: the server's is its ctid.
    if (isPseudoColumn(parts.back(), "ROWID") && parts.size() <= 2) {
        const std::string row = parts.size() == 1 ? "" : quotedIdent(parts[0]) + '.';
        return "CAST(" + row + "ctid AS text)";
    }
    if (parts.size() >= 2 &&
        (isPseudoColumn(parts.back(), "NEXTVAL") || isPseudoColumn(parts.back(), "CURRVAL"))) {
        const std::string sequence = qualifiedName(parts, parts.size() - 1);
        const char* call = parts.back().name == "NEXTVAL" ? "nextval" : "currval";
        return "CAST(pg_catalog." + std::string(call) + '(' + compat("sequence") + '(' +
               stringLiteral(sequence) + ")) AS numeric)";
    }
    if (serverName_ != nullptr && *serverName_ && parts.size() == 3) {
        if (std::optional<std::string> known =
                (*serverName_)(parts[0].name + '.' + parts[1].name + '.' + parts[2].name))
            return *known;
    }
    return qualifiedName(parts);
}

std::string Writer::binary(const ast::Expr& e) {
    if (e.text == "||")
        return concatenation(e);
    if (std::optional<std::string> range = dayRange(e))
        return *range;
    const std::string_view op = e.text == "^=" ? "<>" : e.text;
    return '(' + expr(*e.args[0]) + ' ' + std::string(op) + ' ' + expr(*e.args[1]) + ')';
}

// TRUNC(c) compared with a fixed day D is a range on c itself, which an index
// on c answers with D computed once; written as it stands, the server
// truncates every row's date and computes D again for each row.
std::optional<std::string> Writer::dayRange(const ast::Expr& e) {
    for (size_t side : {0, 1}) {
        if (!isTruncatedColumn(*e.args[side]) || !isFixedDay(*e.args[1 - side]))
            continue;
        const std::string_view op = side == 0 ? e.text : sqlite::mirroredComparison(e.text);
        const std::string c = expr(*e.args[side]->args[0]);
        const std::string day = expr(*e.args[1 - side]);
        const std::string dayAfter = '(' + day + " + interval '1 day')";
        if (op == "=")
            return '(' + c + " >= " + day + " AND " + c + " < " + dayAfter + ')';
        if (op == "<")
            return '(' + c + " < " + day + ')';
        if (op == "<=")
            return '(' + c + " < " + dayAfter + ')';
        if (op == ">")
            return '(' + c + " >= " + dayAfter + ')';
        if (op == ">=")
            return '(' + c + " >= " + day + ')';
    }
    return std::nullopt;
}

// `||` skips NULLs and writes numbers and dates as TO_CHAR does.
std::string Writer::concatenation(const ast::Expr& e) {
    const std::string toText = compat("to_char");
    return compat("concat") + '(' + toText + '(' + expr(*e.args[0]) + "), " + toText + '(' +
           expr(*e.args[1]) + "))";
}

std::string Writer::function(const ast::Expr& e) {
    if (e.names.size() > 1)
        return packageRoutineCall(e);
    if (e.names[0].quoted)
        raiseUnsupported(qualifiedName(e.names) + " on PostgreSQL");
    const std::string& called = e.names[0].name;
    if (std::ranges::find(kAggregates, called) != kAggregates.end())
        return aggregate(e, called);
    if (called == "NVL")
        return nvl(e);
    if (called == "NVL2")
        return nvl2(e);
    if (called == "DECODE")
        return decode(e);
    if (called == "TRIM FROM")
        return trimFrom(e);
    const CompatFunction* carried = compatFunction(called);
    if (carried == nullptr)
        raiseUnsupported(called + " on PostgreSQL");
    if (e.args.size() < carried->minArgs || e.args.size() > carried->maxArgs)
        raiseArgumentCount();
    std::string lower = called;
    std::ranges::transform(lower, lower.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return compat(lower) + '(' + list(e.args) + ')';
}

std::string Writer::packageRoutineCall(const ast::Expr& e) {
    std::string fullName;
    for (const ast::Ident& part : e.names)
        fullName += (fullName.empty() ? "" : ".") + part.name;
    return postgresRoutineName(fullName) + '(' + list(e.args) + ')';
}

std::string Writer::aggregate(const ast::Expr& e, std::string_view name) {
    if (regrouping_.innerValues != nullptr) {
        if (regrouping_.insideOuterAggregate) {
            regrouping_.insideOuterAggregate = false;
            regrouping_.innerValues->push_back(plainAggregate(e, name));
            regrouping_.insideOuterAggregate = true;
            return "\"ora$groups\".\"ora$g" + std::to_string(regrouping_.innerValues->size()) + '"';
        }
        regrouping_.insideOuterAggregate = true;
        std::string out = plainAggregate(e, name);
        regrouping_.insideOuterAggregate = false;
        return out;
    }
    return plainAggregate(e, name);
}

std::string Writer::plainAggregate(const ast::Expr& e, std::string_view name) {
    std::string out(name);
    if (e.star)
        return out + "(*)";
    if (e.args.size() != 1)
        raiseArgumentCount();
    return out + (e.distinct ? "(DISTINCT " : "(") + expr(*e.args[0]) + ')';
}

std::string Writer::nvl(const ast::Expr& e) {
    if (e.args.size() != 2)
        raiseArgumentCount();
    return "COALESCE(" + list(e.args) + ')';
}

std::string Writer::nvl2(const ast::Expr& e) {
    if (e.args.size() != 3)
        raiseArgumentCount();
    return "CASE WHEN " + expr(*e.args[0]) + " IS NOT NULL THEN " + expr(*e.args[1]) + " ELSE " +
           expr(*e.args[2]) + " END";
}

// DECODE matches NULL with NULL, which a simple CASE never does.
std::string Writer::decode(const ast::Expr& e) {
    if (e.args.size() < 3)
        raiseArgumentCount();
    const std::string subject = expr(*e.args[0]);
    std::string out = "CASE";
    size_t i = 1;
    for (; i + 1 < e.args.size(); i += 2) {
        out += " WHEN " + subject + " IS NOT DISTINCT FROM " + expr(*e.args[i]) + " THEN " +
               expr(*e.args[i + 1]);
    }
    if (i < e.args.size())
        out += " ELSE " + expr(*e.args[i]);
    return out + " END";
}

// TRIM([side] [set] FROM s): the parser gives s, set and the side as a keyword literal.
std::string Writer::trimFrom(const ast::Expr& e) {
    const std::string side = literalContent(e.args[2]->text);
    return compat("trim") + '(' + expr(*e.args[0]) + ", " + expr(*e.args[1]) + ", " +
           stringLiteral(side) + ')';
}

std::string Writer::caseExpr(const ast::Expr& e) {
    std::string out = "CASE";
    size_t i = 0;
    if (e.hasOperand)
        out += ' ' + expr(*e.args[i++]);
    const size_t pairsEnd = e.hasElse ? e.args.size() - 1 : e.args.size();
    for (; i < pairsEnd; i += 2)
        out += " WHEN " + expr(*e.args[i]) + " THEN " + expr(*e.args[i + 1]);
    if (e.hasElse)
        out += " ELSE " + expr(*e.args.back());
    return out + " END";
}

std::string Writer::in(const ast::Expr& e) {
    std::string out = '(' + expr(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (");
    out += e.query ? query(*e.query) : list(e.args, 1);
    return out + "))";
}

// Oracle's LIKE has no escape character unless ESCAPE names one; PostgreSQL's
// takes the backslash.
std::string Writer::like(const ast::Expr& e) {
    std::string out = '(' + expr(*e.args[0]) + (e.negated ? " NOT LIKE " : " LIKE ") +
                      expr(*e.args[1]) + " ESCAPE ";
    out += e.args.size() > 2 ? expr(*e.args[2]) : "''";
    return out + ')';
}

bool startsDdl(const std::vector<Token>& tokens) {
    static constexpr std::array<std::string_view, 5> kDdl{"CREATE", "DROP", "ALTER", "TRUNCATE",
                                                          "COMMENT"};
    return std::ranges::any_of(kDdl, [&](std::string_view word) { return tokens[0].isWord(word); });
}

}  // namespace

namespace {

PostgresTranslation translated(std::string_view oracleText, const BlockContext* block,
                               const ServerNameLookup* serverName) {
    auto [significant, parameters] = significantTokens(oracleText);
    if (significant.empty())
        raiseOracleError(900, "invalid SQL statement");
    if (startsDdl(significant))
        raiseUnsupported("DDL on PostgreSQL");
    sqlite::SqlParser parser(
        significant, block != nullptr ? block->longestTextLiteral : sqlite::kLongestSqlTextLiteral);
    ast::Statement parsed = parser.parseStatement();
    if (block != nullptr && block->parameterTexts.size() != static_cast<size_t>(parameters))
        raiseOracleError(1008, "not all variables bound");
    PostgresTranslation translation = Writer(significant, block, serverName).statement(parsed);
    translation.parameterCount = parameters;
    return translation;
}

}  // namespace

PostgresTranslation translateForPostgres(std::string_view oracleText,
                                         const ServerNameLookup& serverName) {
    return translated(oracleText, nullptr, &serverName);
}

PostgresTranslation translateForPostgres(std::string_view oracleText) {
    return translated(oracleText, nullptr, nullptr);
}

PostgresTranslation translateForPostgres(std::string_view oracleText, const BlockContext* block) {
    return translated(oracleText, block, block == nullptr ? nullptr : &block->serverName);
}

std::string oracleName(std::string_view postgresName) {
    return swapAsciiCase(postgresName);
}

std::string postgresIdentifier(std::string_view oracleName) {
    return quotedIdent({std::string(oracleName), true});
}

}  // namespace db::postgres
