#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parsed form of one Oracle SQL statement, as far as the dialect needs it.
// Views point into the statement text, which outlives the tree.
namespace db::sqlite::ast {

// An identifier: unquoted ones are kept in upper case (Oracle folds them),
// quoted ones exactly as written.
struct Ident {
    std::string name;
    bool quoted = false;
    bool operator==(const Ident&) const = default;
};

struct Expr;
struct Query;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

struct Expr {
    enum class Kind {
        Null,
        Number,       // text: the literal
        String,       // text: the literal with its quotes
        DateLiteral,  // DATE 'yyyy-mm-dd'; text: the string literal
        Parameter,    // parameterIndex
        Name,         // names: dotted parts
        Star,         // names: the qualifier parts (empty for a bare *)
        Paren,        // args[0]
        Row,          // (a, b, ...) in args
        Unary,        // op on args[0]: "-", "+", "NOT"
        Binary,       // args[0] op args[1]: arithmetic, ||, comparisons, AND, OR
        Function,     // names(args); star for COUNT(*); distinct
        Case,         // args: [operand] when, then, ..., [else]
        Subquery,     // query
        Exists,       // query
        In,           // args[0] IN (args[1..]) or (query)
        Between,      // args[0] BETWEEN args[1] AND args[2]
        Like,         // args[0] LIKE args[1] [ESCAPE args[2]]
        IsNull,       // args[0] IS [NOT] NULL
    };
    Kind kind;
    std::string_view text;  // literal text, or the normalised operator
    std::vector<Ident> names;
    std::vector<ExprPtr> args;
    QueryPtr query;
    int parameterIndex = 0;
    bool negated = false;          // NOT IN, NOT BETWEEN, NOT LIKE, IS NOT NULL
    bool distinct = false;         // COUNT(DISTINCT x)
    bool star = false;             // COUNT(*)
    bool hasOperand = false;       // simple CASE
    bool hasElse = false;          // CASE ... ELSE
    bool unqualifiedWord = false;  // Name written as one unquoted word (SYSDATE, USER)
    int depth = 1;                 // levels of the tree below and including this node

    explicit Expr(Kind k) : kind(k) {}
};

struct SelectItem {
    ExprPtr expr;
    std::optional<Ident> alias;
    // Significant-token range of the expression, for Oracle's default column name.
    size_t firstToken = 0;
    size_t endToken = 0;
};

struct TableRef {
    std::vector<Ident> name;  // a table or view (empty for a subquery)
    QueryPtr subquery;
    std::optional<Ident> alias;
    std::string join;  // "" first or after a comma; otherwise "JOIN", "LEFT JOIN", ...
    ExprPtr on;
    std::vector<Ident> usingColumns;
};

struct SelectCore {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    std::optional<bool> nullsFirst;
};

// One member of a compound query: a SELECT, or a parenthesised query.
struct QueryTerm {
    std::unique_ptr<SelectCore> core;
    QueryPtr nested;
};

struct CommonTable {
    Ident name;
    QueryPtr query;
};

struct Query {
    std::vector<CommonTable> with;
    std::vector<QueryTerm> terms;
    std::vector<std::string_view>
        setOperators;  // between terms: "UNION", "UNION ALL", "EXCEPT", "INTERSECT"
    std::vector<OrderItem> orderBy;
    ExprPtr offset;
    ExprPtr fetchFirst;
    int depth = 1;  // levels of the tree below and including this query
};

struct Assignment {
    Ident column;
    ExprPtr value;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, CreateView };
    Kind kind = Kind::Select;
    QueryPtr query;  // SELECT, INSERT ... SELECT, CREATE VIEW ... AS
    std::vector<Ident> table;
    std::optional<Ident> alias;
    std::vector<Ident> columns;  // INSERT column list, CREATE VIEW column list
    std::vector<ExprPtr> values;
    std::vector<Assignment> assignments;
    ExprPtr where;
};

}  // namespace db::sqlite::ast
