#include "db/sqlite/SqlTranslator.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>

#include "db/Tokenizer.h"
#include "db/sqlite/Catalog.h"
#include "db/sqlite/DdlTranslator.h"
#include "db/sqlite/DeclaredType.h"
#include "db/sqlite/OracleBuiltins.h"
#include "db/sqlite/OracleFunctionNames.h"
#include "db/sqlite/OracleNumberFormat.h"
#include "db/sqlite/QuotedName.h"
#include "db/sqlite/ServerObjects.h"
#include "db/sqlite/SqlParser.h"
#include "db/sqlite/TranslationError.h"
#include "db/sqlite/TranslationScope.h"
#include "db/sqlite/TruncToDay.h"

namespace db::sqlite {

namespace {

using ast::Expr;
using ast::Ident;
using Kind = Expr::Kind;

constexpr std::array<std::string_view, 6> kSchemas = {"VORNA",     "VORNA_PCP", "VORNA_VEN",
                                                      "VORNA_FIS", "VORNA_MAT", "VORNA_PEC"};

bool isSchema(const Ident& ident) {
    if (ident.quoted)
        return false;
    for (std::string_view schema : kSchemas) {
        if (ident.name == schema)
            return true;
    }
    return false;
}

bool isPlainName(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
            return false;
    }
    return !sqlite3_keyword_check(name.data(), static_cast<int>(name.size()));
}

// An identifier as SQLite reads it: bare when that is unambiguous, else quoted.
void appendIdent(std::string& out, const std::string& name) {
    if (isPlainName(name)) {
        out += name;
    } else {
        appendQuoted(out, name);
    }
}

// An Oracle text literal as SQLite reads it. SQLite's tokenizer ends a
// statement at a NUL, which Oracle takes as a character of the text, so such
// a literal is written as the bytes of its content.
std::string sqliteTextLiteral(std::string_view oracleLiteral) {
    if (oracleLiteral.find('\0') == std::string_view::npos)
        return std::string(oracleLiteral);
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string literal = "CAST(X'";
    for (size_t i = 1; i + 1 < oracleLiteral.size(); ++i) {
        const auto byte = static_cast<unsigned char>(oracleLiteral[i]);
        literal += kHexDigits[byte >> 4];
        literal += kHexDigits[byte & 0xF];
        if (oracleLiteral[i] == '\'')
            ++i;
    }
    return literal + "' AS TEXT)";
}

std::string dottedName(const std::vector<Ident>& parts) {
    std::string name;
    for (const Ident& part : parts) {
        if (!name.empty())
            name += '.';
        name += part.name;
    }
    return upperAscii(name);
}

[[noreturn]] void raiseInvalidIdentifier(const std::vector<Ident>& parts) {
    std::string text;
    for (const Ident& part : parts) {
        if (!text.empty())
            text += '.';
        appendQuoted(text, part.name);
    }
    raiseOracleError(904, text + ": invalid identifier");
}

std::string sqlLiteral(std::string_view text) {
    std::string out;
    out += '\'';
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

bool isAggregateCall(const Expr& e) {
    if (e.kind != Kind::Function || e.names.size() != 1 || e.names[0].quoted)
        return false;
    const OracleBuiltin* builtin = findOracleBuiltin(e.names[0].name);
    return builtin && builtin->form == OracleBuiltin::Form::Aggregate;
}

bool containsAggregate(const Expr& e) {
    if (isAggregateCall(e))
        return true;
    for (const ast::ExprPtr& arg : e.args) {
        if (containsAggregate(*arg))
            return true;
    }
    return false;
}

bool containsNestedAggregate(const Expr& e) {
    bool aggregate = isAggregateCall(e);
    for (const ast::ExprPtr& arg : e.args) {
        if (aggregate ? containsAggregate(*arg) : containsNestedAggregate(*arg))
            return true;
    }
    return false;
}

bool selectsNestedAggregate(const ast::SelectCore& c) {
    for (const ast::SelectItem& item : c.items) {
        if (containsNestedAggregate(*item.expr))
            return true;
    }
    return false;
}

// A single select list item that ora_single already guards, or that is an
// aggregate over the whole query; any other query may yield several rows.
bool yieldsOneRowAtMost(const ast::Query& q) {
    if (q.terms.size() != 1 || !q.terms[0].core || !q.orderBy.empty() || q.offset || q.fetchFirst)
        return false;
    const ast::SelectCore& c = *q.terms[0].core;
    return !c.distinct && c.groupBy.empty() && !c.having && c.items.size() == 1 &&
           c.items[0].expr->kind != Kind::Star;
}

// A TO_CHAR, TRUNC or ROUND model naming date elements means a date argument.
bool isDateModel(const Expr& e) {
    if (e.kind != Kind::String || isNumberModel(e.text.substr(1, e.text.size() - 2)))
        return false;
    std::string model = upperAscii(e.text);
    for (std::string_view element : {"DD", "MM", "YY", "HH", "MI", "SS"}) {
        if (model.find(element) != std::string::npos)
            return true;
    }
    return false;
}

FieldType typeOfValue(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Integer:
        case Value::Kind::Double:
            return FieldType::Float;
        case Value::Kind::Text:
            return FieldType::String;
        case Value::Kind::DateTime:
            return FieldType::DateTime;
        default:
            return FieldType::Unknown;
    }
}

bool isDate(FieldType type) {
    return type == FieldType::DateTime || type == FieldType::Date;
}

// A translated expression and the type Oracle would report for it.
struct Sql {
    std::string text;
    FieldType type = FieldType::Unknown;
    const std::string* columnName = nullptr;  // set for a plain column reference
    const Source* source = nullptr;           // set for a plain column reference
};

bool isNumeric(FieldType type) {
    const FieldFamily family = fieldFamily(type);
    return family == FieldFamily::Integer || family == FieldFamily::Float;
}

bool isText(FieldType type) {
    return fieldFamily(type) == FieldFamily::Text;
}

Sql called(std::string_view function, const Sql& argument, FieldType type) {
    return {std::string(function) + '(' + argument.text + ')', type};
}

Sql called(std::string_view function, const Sql& first, const Sql& second, FieldType type) {
    return {std::string(function) + '(' + first.text + ", " + second.text + ')', type};
}

// Oracle compares a text with a number as numbers and with a date as dates.
Sql comparableWith(Sql value, FieldType other) {
    if (!isText(value.type))
        return value;
    if (isNumeric(other))
        return called("ora_as_number", value, FieldType::Float);
    if (isDate(other))
        return called("ora_as_date", value, FieldType::DateTime);
    return value;
}

void makeComparable(Sql& left, Sql& right) {
    const FieldType leftType = left.type;
    left = comparableWith(std::move(left), right.type);
    right = comparableWith(std::move(right), leftType);
}

// A number or a date where Oracle wants a text: written as TO_CHAR writes it.
Sql asText(Sql value) {
    if (isDate(value.type))
        return called("ora_date_text", value, FieldType::String);
    if (isNumeric(value.type))
        return called("ora_as_text", value, FieldType::String);
    return value;
}

// A date written to a text column is written as TO_CHAR writes it; the
// column's write check converts numbers and texts.
Sql storedAs(Sql value, FieldType column) {
    if (isText(column) && isDate(value.type))
        return asText(std::move(value));
    return value;
}

// Oracle's decimal and date arithmetic: a date plus or minus days is a date,
// the difference of two dates a number of days.
Sql arithmetic(std::string_view op, const Sql& left, const Sql& right) {
    const bool leftDate = isDate(left.type);
    const bool rightDate = isDate(right.type);
    if (op == "-" && leftDate && rightDate)
        return called("ora_date_diff", left, right, FieldType::Float);
    if (op == "+" || op == "-") {
        if (leftDate)
            return called(op == "+" ? "ora_date_add" : "ora_date_sub", left, right,
                          FieldType::DateTime);
        if (rightDate && op == "+")
            return called("ora_date_add", right, left, FieldType::DateTime);
    }
    std::string_view function = op == "+"   ? "ora_add"
                                : op == "-" ? "ora_sub"
                                : op == "*" ? "ora_mul"
                                            : "ora_div";
    return called(function, left, right, FieldType::Float);
}

FieldType columnTypeOf(const ColumnSet& columns, const std::string& name) {
    const ColumnInfo* column = columns.find(name);
    return column ? column->type : FieldType::Unknown;
}

// The column the i-th value of an INSERT goes to.
FieldType insertedColumnType(const ast::Statement& statement, const ColumnSet& columns, size_t i) {
    if (!statement.columns.empty())
        return i < statement.columns.size() ? columnTypeOf(columns, statement.columns[i].name)
                                            : FieldType::Unknown;
    return i < columns.columns().size() ? columns.columns()[i].type : FieldType::Unknown;
}

// The table an INSERT or UPDATE writes, with what each column's type lets it
// store; the schema as SQL naming it in ORA-12899 (the session's user when
// the statement names none).
struct WriteTarget {
    std::string schema;
    std::string table;
    std::unordered_map<std::string, ColumnLimits> limits;
};

// The value as the column stores it: rounded to its scale, refused past its
// precision or length, a text read as the number or date the column holds.
std::string checkedWrite(std::string value, const WriteTarget& target, const std::string& column) {
    using LimitKind = ColumnLimits::Kind;
    auto found = target.limits.find(column);
    if (found == target.limits.end() || value == "NULL")
        return value;
    const ColumnLimits& limits = found->second;
    auto number = [](int n, bool set) { return set ? std::to_string(n) : std::string("NULL"); };
    switch (limits.kind) {
        case LimitKind::Number:
            return "ora_put_number(" + value + ", " +
                   number(limits.precision, limits.precision > 0) + ", " +
                   number(limits.scale.value_or(0), limits.scale.has_value()) + ')';
        case LimitKind::Text:
            return "ora_put_text(" + value + ", " + number(limits.length, limits.length > 0) +
                   ", " + (limits.lengthInCharacters ? "1" : "0") + ", " + target.schema + ", " +
                   sqlLiteral(target.table) + ", " + sqlLiteral(column) + ')';
        case LimitKind::Date:
            return "ora_put_date(" + value + ')';
        case LimitKind::Any:
            break;
    }
    return value;
}

// The column the i-th value of an INSERT goes to, by name.
std::string insertedColumnName(const ast::Statement& statement, const ColumnSet& columns,
                               size_t i) {
    if (!statement.columns.empty())
        return i < statement.columns.size() ? statement.columns[i].name : std::string();
    return i < columns.columns().size() ? columns.columns()[i].name : std::string();
}

// A date compared with TRUNC(c), with the bounds that compare c itself.
struct DayBounds {
    Sql value;
    bool usable = false;   // a date that does not depend on the row of c
    std::string firstDay;  // the first whole day not before the date
    std::string dayAfter;  // the day after the date's day
};

struct QuerySql {
    std::string text;
    std::vector<ColumnInfo> columns;
};

bool isSequenceValue(const std::vector<Ident>& parts, std::string_view which) {
    return parts.size() >= 2 && !parts.back().quoted && parts.back().name == which;
}

// The sequences whose NEXTVAL the expression takes, outside subqueries.
void collectNextvals(const Expr& e, std::vector<std::string>& sequences) {
    if (e.kind == Kind::Name && isSequenceValue(e.names, "NEXTVAL"))
        sequences.push_back(dottedName({e.names.begin(), e.names.end() - 1}));
    for (const ast::ExprPtr& arg : e.args)
        collectNextvals(*arg, sequences);
}

// Where Oracle takes NEXTVAL once per row: the sequences it takes there, and
// the SQL that tells apart the rows one step writes (empty: one row a step).
struct NextvalRow {
    std::vector<std::string> sequences;
    std::string key;
};

class Translator {
public:
    Translator(const std::vector<Token>& tokens, Catalog& catalog, const ServerObjects& objects,
               const std::vector<BlockName>& blockNames, int parameterCount,
               const std::vector<FieldType>& parameterTypes)
        : tokens_(tokens),
          catalog_(catalog),
          objects_(objects),
          blockNames_(blockNames),
          parameterCount_(parameterCount),
          parameterTypes_(parameterTypes) {}

    Translation translate(const ast::Statement& statement);
    std::vector<BlockReference> blockReferences() { return std::move(blockReferences_); }

private:
    const std::vector<Token>& tokens_;
    Catalog& catalog_;
    const ServerObjects& objects_;
    const std::vector<BlockName>& blockNames_;
    int parameterCount_;
    const std::vector<FieldType>& parameterTypes_;
    std::vector<BlockReference> blockReferences_;
    std::unordered_map<std::string, ColumnSet> tables_;
    std::deque<ColumnSet> derived_;
    std::vector<std::pair<Ident, const ColumnSet*>> commonTables_;
    // Every column reference resolved so far, by the source it names.
    std::vector<const Source*> columnUses_;
    // Set while the expressions of a row that may take NEXTVAL are translated;
    // `nextvalKey_` is set for the next select list that may.
    const NextvalRow* nextvalRow_ = nullptr;
    std::optional<std::string> nextvalKey_;

    // While the select list of a query with nested aggregates is translated:
    // the block whose groups the outer aggregates run over, and the values the
    // grouped inner query hands them.
    struct Regrouping {
        const Scope* groups = nullptr;
        std::vector<std::string>* groupValues = nullptr;
        bool insideOuterAggregate = false;
    };
    Regrouping regrouping_;

    Translation insert(const ast::Statement& statement);
    Translation update(const ast::Statement& statement);
    Translation remove(const ast::Statement& statement);
    Translation createView(const ast::Statement& statement);

    const ColumnSet& table(const std::vector<Ident>& name, std::string& emitted);
    const ColumnSet* catalogTable(const std::string& name);
    Source tableSource(const ast::Statement& statement, std::string& emitted);

    QuerySql query(const ast::Query& q, const Scope* outer, bool scalar);
    QuerySql compound(const ast::Query& q, const Scope* outer);
    QuerySql core(const ast::SelectCore& c, const Scope* outer, bool wrapSingle,
                  const ast::Query& owner);
    QuerySql regrouped(const ast::SelectCore& c, const Scope* outer, const ast::Query& owner);
    std::string filtersAndGroups(const ast::SelectCore& c, const Scope& scope);
    // The GROUP BY expressions of a query block, as translated.
    struct GroupKeys {
        bool grouped = false;
        std::vector<std::pair<const Source*, std::string>> columns;
        std::vector<std::string> texts;
    };
    void checkGrouping(const ast::SelectCore& c, const Scope& scope);
    void checkGrouped(const Expr& e, const Scope& scope, const GroupKeys& keys);
    [[noreturn]] void raiseGroupingError(const GroupKeys& keys);
    std::string fromClause(const ast::SelectCore& c, Scope& scope);
    void selectItem(const ast::SelectItem& item, const Scope& scope, bool wrapSingle,
                    QuerySql& out);
    void expandStar(const Expr& star, const Scope& scope, QuerySql& out);
    std::string orderBy(const ast::Query& q, const std::vector<ColumnInfo>& outputs,
                        const Scope* scope);
    std::string rowLimits(const ast::Query& q, const Scope* outer);
    std::string defaultColumnName(const ast::SelectItem& item) const;

    Sql expr(const Expr& e, const Scope* scope);
    std::string exprList(const std::vector<ast::ExprPtr>& list, size_t from, const Scope* scope);
    Sql name(const Expr& e, const Scope* scope);
    std::optional<Sql> column(const std::vector<Ident>& parts, const Scope* scope);
    std::optional<Sql> serverObject(const std::vector<Ident>& parts);
    Sql sequenceValue(const std::vector<Ident>& parts);
    std::optional<Sql> blockName(const std::vector<Ident>& parts);
    std::string blockPlaceholder(BlockReference reference);
    FieldType parameterType(int index) const;
    Sql function(const Expr& e, const Scope* scope);
    Sql builtin(const OracleBuiltin& f, const Expr& e, const Scope* scope);
    std::vector<Sql> arguments(const OracleBuiltin& f, const Expr& e, const Scope* scope);
    Sql groupValue(const Expr& e);
    Sql decode(const Expr& e, const Scope* scope);
    Sql binary(const Expr& e, const Scope* scope);
    Sql comparison(const Expr& e, const Scope* scope);
    Sql between(const Expr& e, const Scope* scope);
    std::optional<Sql> truncatedDateColumn(const Expr& e, const Scope* scope);
    DayBounds dayBounds(const Expr& e, const Source& column, const Scope* scope);
    Sql concat(const Expr& e, const Scope* scope);
    Sql inList(const Expr& e, const Scope* scope);
    Sql arithmeticChain(const Expr& e, const Scope* scope);
    std::string insertedValues(const ast::Statement& statement, const ColumnSet& columns,
                               const WriteTarget& target);
    WriteTarget writeTarget(const ast::Statement& statement);
    std::string checkedRows(QuerySql rows, const ast::Statement& statement,
                            const ColumnSet& columns, const WriteTarget& target);
    Sql caseExpr(const Expr& e, const Scope* scope);
    Sql scalarSubquery(const Expr& e, const Scope* scope);
    Sql predicate(const Expr& e, const Scope* scope);
};

// ---- statements ----------------------------------------------------------

Translation Translator::translate(const ast::Statement& statement) {
    using StatementKind = ast::Statement::Kind;
    switch (statement.kind) {
        case StatementKind::Insert:
            return insert(statement);
        case StatementKind::Update:
            return update(statement);
        case StatementKind::Delete:
            return remove(statement);
        case StatementKind::CreateView:
            return createView(statement);
        case StatementKind::Select:
            break;
    }
    nextvalKey_ = std::string();
    QuerySql result = query(*statement.query, nullptr, false);
    Translation t;
    t.kind = Translation::Kind::Query;
    t.sql = std::move(result.text);
    t.columns = std::move(result.columns);
    return t;
}

// DUAL always holds its one row.
Source Translator::tableSource(const ast::Statement& statement, std::string& emitted) {
    if (statement.table.size() == 1 && !statement.table[0].quoted &&
        statement.table[0].name == "DUAL") {
        raiseOracleError(1031, "insufficient privileges");
    }
    Source source;
    source.columns = &table(statement.table, emitted);
    source.exposed = statement.alias ? *statement.alias : statement.table.back();
    if (statement.alias) {
        emitted += " AS ";
        appendIdent(emitted, statement.alias->name);
    }
    return source;
}

Translation Translator::insert(const ast::Statement& statement) {
    Translation t;
    t.kind = Translation::Kind::Dml;
    std::string target;
    Source source = tableSource(statement, target);
    t.write = Translation::Write::Insert;
    t.table = statement.table.back().name;
    t.sql = "INSERT INTO " + target;
    if (!statement.columns.empty()) {
        t.sql += " (";
        for (size_t i = 0; i < statement.columns.size(); ++i) {
            const Ident& column = statement.columns[i];
            if (!source.columns->find(column.name))
                raiseInvalidIdentifier({column});
            if (i > 0)
                t.sql += ", ";
            appendIdent(t.sql, column.name);
        }
        t.sql += ')';
    }
    size_t expected =
        statement.columns.empty() ? source.columns->columns().size() : statement.columns.size();
    size_t given;
    Scope none;
    const WriteTarget written = writeTarget(statement);
    if (statement.query) {
        nextvalKey_ = "row_number() OVER ()";
        QuerySql rows = query(*statement.query, nullptr, false);
        given = rows.columns.size();
        if (given == expected)
            t.sql += ' ' + checkedRows(std::move(rows), statement, *source.columns, written);
    } else {
        given = statement.values.size();
        NextvalRow row;
        for (const ast::ExprPtr& value : statement.values)
            collectNextvals(*value, row.sequences);
        nextvalRow_ = &row;
        t.sql += " VALUES (" + insertedValues(statement, *source.columns, written) + ')';
        nextvalRow_ = nullptr;
    }
    if (given > expected)
        raiseOracleError(913, "too many values");
    if (given < expected)
        raiseOracleError(947, "not enough values");
    return t;
}

WriteTarget Translator::writeTarget(const ast::Statement& statement) {
    WriteTarget target;
    target.table = statement.table.back().name;
    target.schema =
        statement.table.size() == 2 ? sqlLiteral(statement.table[0].name) : "ora_user()";
    const std::vector<std::string> declared = catalog_.declaredTypes(target.table);
    const auto columns = catalog_.tableColumns(target.table);
    for (size_t i = 0; i < declared.size() && i < columns.size(); ++i) {
        ColumnLimits limits = columnLimitsFromDeclaredType(declared[i]);
        if (limits.kind != ColumnLimits::Kind::Any)
            target.limits.emplace(columns[i].first, limits);
    }
    return target;
}

// The rows of INSERT ... SELECT, each value checked for its column.
std::string Translator::checkedRows(QuerySql rows, const ast::Statement& statement,
                                    const ColumnSet& columns, const WriteTarget& target) {
    const size_t count =
        statement.columns.empty() ? columns.columns().size() : statement.columns.size();
    std::string names;
    std::string values;
    bool checked = false;
    for (size_t i = 0; i < count; ++i) {
        std::string name = "__v" + std::to_string(i + 1);
        const FieldType rowType =
            i < rows.columns.size() ? rows.columns[i].type : FieldType::Unknown;
        std::string value =
            checkedWrite(storedAs({name, rowType}, insertedColumnType(statement, columns, i)).text,
                         target, insertedColumnName(statement, columns, i));
        checked = checked || value != name;
        names += (i > 0 ? ", " : "") + name;
        values += (i > 0 ? ", " : "") + value;
    }
    if (!checked)
        return std::move(rows.text);
    return "WITH __rows(" + names + ") AS (" + rows.text + ") SELECT " + values + " FROM __rows";
}

std::string Translator::insertedValues(const ast::Statement& statement, const ColumnSet& columns,
                                       const WriteTarget& target) {
    Scope none;
    std::string text;
    for (size_t i = 0; i < statement.values.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += checkedWrite(
            storedAs(expr(*statement.values[i], &none), insertedColumnType(statement, columns, i))
                .text,
            target, insertedColumnName(statement, columns, i));
    }
    return text;
}

Translation Translator::update(const ast::Statement& statement) {
    Translation t;
    t.kind = Translation::Kind::Dml;
    std::string target;
    Scope scope;
    scope.sources.push_back(tableSource(statement, target));
    const ColumnSet& columns = *scope.sources.back().columns;
    t.write = Translation::Write::Update;
    t.table = statement.table.back().name;
    t.sql = "UPDATE " + target + " SET ";
    const WriteTarget written = writeTarget(statement);
    NextvalRow row{{}, "rowid"};
    for (const ast::Assignment& assignment : statement.assignments)
        collectNextvals(*assignment.value, row.sequences);
    for (size_t i = 0; i < statement.assignments.size(); ++i) {
        const ast::Assignment& assignment = statement.assignments[i];
        if (!columns.find(assignment.column.name))
            raiseInvalidIdentifier({assignment.column});
        if (i > 0)
            t.sql += ", ";
        appendIdent(t.sql, assignment.column.name);
        t.setColumns.push_back(assignment.column.name);
        nextvalRow_ = &row;
        t.sql += " = " + checkedWrite(storedAs(expr(*assignment.value, &scope),
                                               columnTypeOf(columns, assignment.column.name))
                                          .text,
                                      written, assignment.column.name);
        nextvalRow_ = nullptr;
    }
    if (statement.where)
        t.sql += " WHERE " + expr(*statement.where, &scope).text;
    return t;
}

Translation Translator::remove(const ast::Statement& statement) {
    Translation t;
    t.kind = Translation::Kind::Dml;
    std::string target;
    Scope scope;
    scope.sources.push_back(tableSource(statement, target));
    t.write = Translation::Write::Delete;
    t.table = statement.table.back().name;
    t.sql = "DELETE FROM " + target;
    if (statement.where)
        t.sql += " WHERE " + expr(*statement.where, &scope).text;
    return t;
}

Translation Translator::createView(const ast::Statement& statement) {
    Translation t;
    t.kind = Translation::Kind::Ddl;
    std::vector<Ident> name = statement.table;
    if (name.size() == 2 && isSchema(name[0]))
        name.erase(name.begin());
    if (name.size() != 1)
        raiseOracleError(903, "invalid table name");
    t.sql = "CREATE VIEW ";
    appendIdent(t.sql, name[0].name);
    if (!statement.columns.empty()) {
        t.sql += " (";
        for (size_t i = 0; i < statement.columns.size(); ++i) {
            if (i > 0)
                t.sql += ", ";
            appendIdent(t.sql, statement.columns[i].name);
        }
        t.sql += ')';
    }
    t.sql += " AS " + query(*statement.query, nullptr, false).text;
    return t;
}

// ---- tables --------------------------------------------------------------

const ColumnSet* Translator::catalogTable(const std::string& name) {
    auto it = tables_.find(name);
    if (it != tables_.end())
        return &it->second;
    std::vector<ColumnInfo> columns;
    if (name == "DUAL") {
        columns.push_back({"DUMMY", FieldType::String});
    } else {
        for (auto& [column, type] : catalog_.tableColumns(name)) {
            columns.push_back({std::move(column), type});
        }
    }
    if (columns.empty())
        return nullptr;
    return &tables_.emplace(name, ColumnSet(std::move(columns))).first->second;
}

// Tables live under their bare names; the schema only tells Oracle where to look.
const ColumnSet& Translator::table(const std::vector<Ident>& name, std::string& emitted) {
    const Ident* bare = nullptr;
    if (name.size() == 1) {
        bare = &name[0];
    } else if (name.size() == 2 && isSchema(name[0])) {
        bare = &name[1];
    }
    if (!bare)
        raiseOracleError(942, "table or view does not exist");
    appendIdent(emitted, bare->name);
    if (name.size() == 1) {
        for (auto it = commonTables_.rbegin(); it != commonTables_.rend(); ++it) {
            if (it->first == *bare)
                return *it->second;
        }
    }
    const ColumnSet* columns = catalogTable(bare->name);
    if (!columns)
        raiseOracleError(942, "table or view does not exist");
    return *columns;
}

// ---- queries -------------------------------------------------------------

QuerySql Translator::query(const ast::Query& q, const Scope* outer, bool scalar) {
    const NextvalRow* enclosingRow = std::exchange(nextvalRow_, nullptr);
    std::optional<std::string> nextvalKey = std::exchange(nextvalKey_, std::nullopt);
    size_t commonTablesBefore = commonTables_.size();
    std::string with;
    for (const ast::CommonTable& common : q.with) {
        QuerySql inner = query(*common.query, outer, false);
        with += with.empty() ? "WITH " : ", ";
        appendIdent(with, common.name.name);
        with += " AS (" + inner.text + ')';
        commonTables_.emplace_back(common.name, &derived_.emplace_back(std::move(inner.columns)));
    }
    QuerySql result;
    if (q.terms.size() == 1 && q.terms[0].core) {
        const ast::SelectCore& c = *q.terms[0].core;
        bool wrapSingle = scalar && !c.distinct && c.groupBy.empty() && !c.having &&
                          q.orderBy.empty() && !q.offset && !q.fetchFirst && c.items.size() == 1 &&
                          c.items[0].expr->kind != Kind::Star &&
                          !containsAggregate(*c.items[0].expr);
        nextvalKey_ = std::move(nextvalKey);
        result = core(c, outer, wrapSingle, q);
    } else if (q.terms.size() == 1 && q.orderBy.empty() && !q.offset && !q.fetchFirst) {
        result = query(*q.terms[0].nested, outer, scalar);
    } else {
        result = compound(q, outer);
    }
    result.text += rowLimits(q, outer);
    if (!with.empty())
        result.text = with + ' ' + result.text;
    commonTables_.resize(commonTablesBefore);
    nextvalRow_ = enclosingRow;
    return result;
}

// SQLite takes no parentheses around the members of a compound query, so a
// parenthesised member becomes a subquery of its own.
QuerySql Translator::compound(const ast::Query& q, const Scope* outer) {
    QuerySql result;
    for (size_t i = 0; i < q.terms.size(); ++i) {
        const ast::QueryTerm& term = q.terms[i];
        QuerySql member;
        if (term.core) {
            member = core(*term.core, outer, false, ast::Query{});
        } else {
            member = query(*term.nested, outer, false);
            member.text = "SELECT * FROM (" + member.text + ')';
        }
        if (i == 0) {
            result.columns = std::move(member.columns);
        } else {
            if (member.columns.size() != result.columns.size()) {
                raiseOracleError(1789, "query block has incorrect number of result columns");
            }
            for (size_t k = 0; k < member.columns.size(); ++k) {
                if (result.columns[k].type == FieldType::Unknown) {
                    result.columns[k].type = member.columns[k].type;
                }
            }
            result.text += ' ';
            result.text += q.setOperators[i - 1];
            result.text += ' ';
        }
        result.text += member.text;
    }
    result.text += orderBy(q, result.columns, nullptr);
    return result;
}

QuerySql Translator::core(const ast::SelectCore& c, const Scope* outer, bool wrapSingle,
                          const ast::Query& owner) {
    std::optional<std::string> nextvalKey = std::exchange(nextvalKey_, std::nullopt);
    if (selectsNestedAggregate(c))
        return regrouped(c, outer, owner);
    Scope scope;
    scope.outer = outer;
    std::string from = fromClause(c, scope);
    QuerySql result;
    result.text = c.distinct ? "SELECT DISTINCT " : "SELECT ";
    NextvalRow row;
    bool takesNextval =
        nextvalKey && !c.distinct && c.groupBy.empty() && !c.having && owner.orderBy.empty();
    if (takesNextval) {
        row.key = *nextvalKey;
        for (const ast::SelectItem& item : c.items)
            collectNextvals(*item.expr, row.sequences);
    }
    checkGrouping(c, scope);
    nextvalRow_ = takesNextval ? &row : nullptr;
    for (const ast::SelectItem& item : c.items)
        selectItem(item, scope, wrapSingle, result);
    nextvalRow_ = nullptr;
    result.text += " FROM " + from + filtersAndGroups(c, scope);
    result.text += orderBy(owner, result.columns, &scope);
    return result;
}

// Oracle aggregates the groups once more when aggregates nest; SQLite refuses
// that, so the outer aggregates run over the grouped query as a subquery.
QuerySql Translator::regrouped(const ast::SelectCore& c, const Scope* outer,
                               const ast::Query& owner) {
    if (c.groupBy.empty())
        raiseOracleError(978, "nested group function without GROUP BY");
    Scope scope;
    scope.outer = outer;
    std::string from = fromClause(c, scope);
    std::vector<std::string> groupValues;
    Regrouping enclosing = regrouping_;
    regrouping_ = {&scope, &groupValues, false};
    QuerySql result;
    result.text = c.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (const ast::SelectItem& item : c.items) {
        if (item.expr->kind == Kind::Star)
            raiseOracleError(937, "not a single-group group function");
        selectItem(item, scope, false, result);
    }
    std::string order = orderBy(owner, result.columns, &scope);
    regrouping_ = enclosing;
    std::string grouped;
    for (const std::string& value : groupValues)
        grouped += (grouped.empty() ? "SELECT " : ", ") + value;
    grouped += " FROM " + from + filtersAndGroups(c, scope);
    result.text += " FROM (" + grouped + ')' + order;
    return result;
}

// Oracle refuses a select list of a grouped query block that reads one of the
// block's columns outside aggregates and GROUP BY expressions; SQLite would
// take the column from some row of the group.
void Translator::checkGrouping(const ast::SelectCore& c, const Scope& scope) {
    GroupKeys keys;
    keys.grouped = !c.groupBy.empty();
    if (!keys.grouped && std::ranges::none_of(c.items, [](const ast::SelectItem& item) {
            return containsAggregate(*item.expr);
        })) {
        return;
    }
    for (const ast::ExprPtr& group : c.groupBy) {
        Sql key = expr(*group, &scope);
        if (key.source)
            keys.columns.emplace_back(key.source, *key.columnName);
        keys.texts.push_back(std::move(key.text));
    }
    for (const ast::SelectItem& item : c.items) {
        if (item.expr->kind == Kind::Star)
            raiseGroupingError(keys);
        checkGrouped(*item.expr, scope, keys);
    }
}

void Translator::checkGrouped(const Expr& e, const Scope& scope, const GroupKeys& keys) {
    if (isAggregateCall(e) || e.query)
        return;
    if (e.kind == Kind::Name) {
        Sql name = expr(e, &scope);
        bool ownColumn = name.source && name.source >= scope.sources.data() &&
                         name.source < scope.sources.data() + scope.sources.size();
        if (!ownColumn ||
            std::ranges::find(keys.columns, std::pair{name.source, *name.columnName}) !=
                keys.columns.end()) {
            return;
        }
        raiseGroupingError(keys);
    }
    if (e.args.empty())
        return;
    if (keys.grouped && std::ranges::find(keys.texts, expr(e, &scope).text) != keys.texts.end())
        return;
    for (const ast::ExprPtr& arg : e.args)
        checkGrouped(*arg, scope, keys);
}

void Translator::raiseGroupingError(const GroupKeys& keys) {
    if (keys.grouped)
        raiseOracleError(979, "not a GROUP BY expression");
    raiseOracleError(937, "not a single-group group function");
}

std::string Translator::filtersAndGroups(const ast::SelectCore& c, const Scope& scope) {
    std::string text;
    if (c.where)
        text += " WHERE " + expr(*c.where, &scope).text;
    if (!c.groupBy.empty())
        text += " GROUP BY " + exprList(c.groupBy, 0, &scope);
    if (c.having)
        text += " HAVING " + expr(*c.having, &scope).text;
    return text;
}

std::string Translator::fromClause(const ast::SelectCore& c, Scope& scope) {
    std::vector<std::string> refs;
    for (const ast::TableRef& ref : c.from) {
        Source source;
        std::string text;
        if (ref.subquery) {
            QuerySql inner = query(*ref.subquery, scope.outer, false);
            source.columns = &derived_.emplace_back(std::move(inner.columns));
            text = '(' + inner.text + ')';
        } else {
            source.columns = &table(ref.name, text);
            source.exposed = ref.name.back();
        }
        if (ref.alias) {
            source.exposed = *ref.alias;
            text += ' ';
            appendIdent(text, ref.alias->name);
        }
        source.joinedByName = !ref.usingColumns.empty() || ref.join.starts_with("NATURAL");
        if (source.joinedByName && !scope.sources.empty())
            scope.sources.back().joinedByName = true;
        scope.sources.push_back(std::move(source));
        refs.push_back(std::move(text));
    }
    std::string from;
    for (size_t i = 0; i < c.from.size(); ++i) {
        const ast::TableRef& ref = c.from[i];
        if (i > 0)
            from += ref.join.empty() ? std::string(", ") : " " + ref.join + " ";
        from += refs[i];
        if (ref.on)
            from += " ON " + expr(*ref.on, &scope).text;
        if (!ref.usingColumns.empty()) {
            from += " USING (";
            for (size_t k = 0; k < ref.usingColumns.size(); ++k) {
                if (k > 0)
                    from += ", ";
                appendIdent(from, ref.usingColumns[k].name);
            }
            from += ')';
        }
    }
    return from;
}

void Translator::selectItem(const ast::SelectItem& item, const Scope& scope, bool wrapSingle,
                            QuerySql& out) {
    if (item.expr->kind == Kind::Star)
        return expandStar(*item.expr, scope, out);
    Sql value = expr(*item.expr, &scope);
    std::string name;
    if (item.alias) {
        name = item.alias->name;
    } else if (value.columnName) {
        name = *value.columnName;
    } else {
        name = defaultColumnName(item);
    }
    if (!out.columns.empty())
        out.text += ", ";
    if (wrapSingle) {
        out.text += "ora_single(" + value.text + ')';
    } else {
        out.text += value.text;
    }
    out.text += " AS ";
    appendQuoted(out.text, name);
    out.columns.push_back({std::move(name), value.type});
}

void Translator::expandStar(const Expr& star, const Scope& scope, QuerySql& out) {
    std::vector<Ident> qualifier = star.names;
    if (qualifier.size() == 2 && isSchema(qualifier[0]))
        qualifier.erase(qualifier.begin());
    if (qualifier.size() > 1)
        raiseInvalidIdentifier(star.names);
    bool found = false;
    for (const Source& source : scope.sources) {
        if (!qualifier.empty() && source.exposed != qualifier[0])
            continue;
        found = true;
        for (const ColumnInfo& column : source.columns->columns()) {
            if (!out.columns.empty())
                out.text += ", ";
            if (source.exposed) {
                appendIdent(out.text, source.exposed->name);
                out.text += '.';
            }
            appendIdent(out.text, column.name);
            out.text += " AS ";
            appendQuoted(out.text, column.name);
            out.columns.push_back(column);
        }
    }
    if (!found)
        raiseInvalidIdentifier(star.names);
}

// ORDER BY: a bare name of a result column means that column, as in Oracle.
// Oracle sorts NULLs as the highest value, SQLite as the lowest.
std::string Translator::orderBy(const ast::Query& q, const std::vector<ColumnInfo>& outputs,
                                const Scope* scope) {
    std::string text;
    for (const ast::OrderItem& item : q.orderBy) {
        text += text.empty() ? " ORDER BY " : ", ";
        const Expr& e = *item.expr;
        const ColumnInfo* output = nullptr;
        if (e.kind == Kind::Name && e.names.size() == 1) {
            for (const ColumnInfo& column : outputs) {
                if (column.name == e.names[0].name)
                    output = &column;
            }
        }
        if (output) {
            appendQuoted(text, output->name);
        } else {
            text += expr(e, scope).text;
        }
        if (item.descending)
            text += " DESC";
        bool nullsFirst = item.nullsFirst.value_or(item.descending);
        text += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    }
    return text;
}

std::string Translator::rowLimits(const ast::Query& q, const Scope* outer) {
    if (!q.offset && !q.fetchFirst)
        return {};
    std::string text = " LIMIT ";
    text += q.fetchFirst ? expr(*q.fetchFirst, outer).text : "-1";
    if (q.offset)
        text += " OFFSET " + expr(*q.offset, outer).text;
    return text;
}

// Oracle names an unaliased expression after its text: upper case, no blanks.
std::string Translator::defaultColumnName(const ast::SelectItem& item) const {
    std::string name;
    for (size_t i = item.firstToken; i < item.endToken; ++i) {
        const Token& token = tokens_[i];
        if (token.is(Token::Kind::String) || token.is(Token::Kind::QuotedIdentifier)) {
            name += token.source;
        } else {
            name += upperAscii(token.source);
        }
    }
    return name;
}

// ---- expressions ---------------------------------------------------------

std::string Translator::exprList(const std::vector<ast::ExprPtr>& list, size_t from,
                                 const Scope* scope) {
    std::string text;
    for (size_t i = from; i < list.size(); ++i) {
        if (i > from)
            text += ", ";
        text += expr(*list[i], scope).text;
    }
    return text;
}

Sql Translator::expr(const Expr& e, const Scope* scope) {
    switch (e.kind) {
        case Kind::Null:
            return {"NULL"};
        case Kind::Number:
            return {std::string(e.text), FieldType::Float};
        case Kind::String:
            // Oracle stores no empty text: '' is NULL.
            if (e.text == "''")
                return {"NULL"};
            return {sqliteTextLiteral(e.text), FieldType::String};
        case Kind::DateLiteral:
            return {"ora_to_date(" + sqliteTextLiteral(e.text) + ", 'YYYY-MM-DD')",
                    FieldType::DateTime};
        case Kind::Parameter:
            return {'?' + std::to_string(e.parameterIndex), parameterType(e.parameterIndex)};
        case Kind::Name:
            return name(e, scope);
        case Kind::Star:
            raiseOracleError(936, "missing expression");
        case Kind::Paren: {
            Sql inner = expr(*e.args[0], scope);
            return {'(' + inner.text + ')', inner.type};
        }
        case Kind::Row:
            return {'(' + exprList(e.args, 0, scope) + ')'};
        case Kind::Unary: {
            Sql operand = expr(*e.args[0], scope);
            if (e.text == "NOT")
                return {"NOT " + operand.text};
            // "--" would start a comment.
            std::string separator = operand.text.starts_with('-') ? " " : "";
            FieldType type = e.text == "-" ? FieldType::Float : operand.type;
            if (e.text == "-")
                operand = comparableWith(std::move(operand), FieldType::Float);
            return {std::string(e.text) + separator + operand.text, type};
        }
        case Kind::Binary:
            return binary(e, scope);
        case Kind::Function:
            return function(e, scope);
        case Kind::Case:
            return caseExpr(e, scope);
        case Kind::Subquery:
            return scalarSubquery(e, scope);
        case Kind::Between:
            return between(e, scope);
        default:
            return predicate(e, scope);
    }
}

Sql Translator::predicate(const Expr& e, const Scope* scope) {
    std::string text;
    if (e.kind == Kind::Exists)
        return {"EXISTS (" + query(*e.query, scope, false).text + ')'};
    if (e.kind == Kind::In && !e.query)
        return inList(e, scope);
    Sql subject = expr(*e.args[0], scope);
    const char* negation = e.negated ? " NOT" : "";
    switch (e.kind) {
        case Kind::IsNull:
            text = subject.text + (e.negated ? " IS NOT NULL" : " IS NULL");
            break;
        case Kind::Like:
            text = asText(std::move(subject)).text + negation;
            text += " LIKE " + asText(expr(*e.args[1], scope)).text;
            if (e.args.size() > 2)
                text += " ESCAPE " + expr(*e.args[2], scope).text;
            break;
        default:  // In
            text = subject.text + negation;
            text += " IN (";
            text += query(*e.query, scope, false).text;
            text += ')';
            break;
    }
    return {std::move(text)};
}

bool samePrecedence(std::string_view a, std::string_view b) {
    return (a == "*" || a == "/") == (b == "*" || b == "/");
}

// a + b - c + ... of numbers is one call: nested calls would overflow SQLite's
// parser on a long chain. With a date among them, each step is its own call.
Sql Translator::arithmeticChain(const Expr& e, const Scope* scope) {
    std::vector<const Expr*> nodes;
    const Expr* node = &e;
    while (node->kind == Kind::Binary &&
           (node->text == "+" || node->text == "-" || node->text == "*" || node->text == "/") &&
           samePrecedence(node->text, e.text)) {
        nodes.push_back(node);
        node = node->args[0].get();
    }
    std::vector<Sql> operands{expr(*node, scope)};
    std::string operators;
    bool anyDate = isDate(operands[0].type);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        operands.push_back(expr(*(*it)->args[1], scope));
        operators += (*it)->text;
        anyDate = anyDate || isDate(operands.back().type);
    }
    if (operators.size() == 1 || anyDate) {
        Sql result = std::move(operands[0]);
        for (size_t i = 0; i < operators.size(); ++i)
            result = arithmetic(std::string_view(&operators[i], 1), result, operands[i + 1]);
        return result;
    }
    // SQLite takes at most 127 arguments to a function.
    constexpr size_t kOperandsPerCall = 100;
    std::string text = operands[0].text;
    for (size_t first = 1; first < operands.size(); first += kOperandsPerCall - 1) {
        const size_t end = std::min(operands.size(), first + kOperandsPerCall - 1);
        std::string call = "ora_chain('" + operators.substr(first - 1, end - first) + "', " + text;
        for (size_t i = first; i < end; ++i)
            call += ", " + operands[i].text;
        text = call + ')';
    }
    return {std::move(text), FieldType::Float};
}

// Each value compares with the subject as a comparison operator would.
Sql Translator::inList(const Expr& e, const Scope* scope) {
    Sql subject = expr(*e.args[0], scope);
    const FieldType subjectType = subject.type;
    std::string values;
    for (size_t i = 1; i < e.args.size(); ++i) {
        Sql value = expr(*e.args[i], scope);
        subject = comparableWith(std::move(subject), value.type);
        if (i > 1)
            values += ", ";
        values += comparableWith(std::move(value), subjectType).text;
    }
    return {subject.text + (e.negated ? " NOT IN (" : " IN (") + values + ')'};
}

FieldType Translator::parameterType(int index) const {
    const size_t position = static_cast<size_t>(index) - 1;
    return position < parameterTypes_.size() ? parameterTypes_[position] : FieldType::Unknown;
}

Sql Translator::name(const Expr& e, const Scope* scope) {
    if (e.unqualifiedWord) {
        const std::string& word = e.names[0].name;
        if (word == "SYSDATE")
            return {"ora_sysdate()", FieldType::DateTime};
        if (word == "USER")
            return {"ora_user()", FieldType::String};
    }
    if (e.names.size() >= 2) {
        if (std::optional<Sql> object = serverObject(e.names))
            return std::move(*object);
    }
    if (std::optional<Sql> found = column(e.names, scope))
        return std::move(*found);
    if (std::optional<Sql> named = blockName(e.names))
        return std::move(*named);
    if (e.unqualifiedWord) {
        const std::string& word = e.names[0].name;
        if (word == "ROWNUM")
            raiseUnsupported("ROWNUM");
        if (word == "LEVEL")
            raiseUnsupported("CONNECT BY");
        if (word == "ROWID")
            return {"ROWID"};
    }
    raiseInvalidIdentifier(e.names);
}

// Sequences, package routines called without parentheses and package variables.
std::optional<Sql> Translator::serverObject(const std::vector<Ident>& parts) {
    const Ident& last = parts.back();
    if (isSequenceValue(parts, "NEXTVAL") || isSequenceValue(parts, "CURRVAL"))
        return sequenceValue(parts);
    std::string full = dottedName(parts);
    if (objects_.routine(full))
        return Sql{"ora_call(" + sqlLiteral(full) + ')'};
    if (const Value* initial = objects_.packageVariableInitial(full)) {
        if (objects_.isPrivatePackageVariable(full))
            raiseOracleError(6553, "PLS-302: component '" + last.name + "' must be declared");
        return Sql{"ora_pkgvar(" + sqlLiteral(full) + ')', typeOfValue(*initial)};
    }
    return std::nullopt;
}

// A variable of the block, or `record.field` of one of its FOR loops.
std::optional<Sql> Translator::blockName(const std::vector<Ident>& parts) {
    if (parts.size() > 2)
        return std::nullopt;
    using NameKind = BlockName::Kind;
    for (size_t i = 0; i < blockNames_.size(); ++i) {
        const BlockName& candidate = blockNames_[i];
        if (candidate.name != parts[0].name)
            continue;
        bool isRecord = candidate.kind == NameKind::Record;
        if (isRecord != (parts.size() == 2))
            continue;
        std::string placeholder = blockPlaceholder({i, isRecord ? parts[1].name : std::string()});
        if (candidate.kind == NameKind::Boolean)
            return Sql{'(' + placeholder + " = 1)"};
        return Sql{std::move(placeholder), candidate.type};
    }
    return std::nullopt;
}

std::string Translator::blockPlaceholder(BlockReference reference) {
    auto found = std::ranges::find(blockReferences_, reference);
    size_t index = found - blockReferences_.begin();
    if (found == blockReferences_.end())
        blockReferences_.push_back(std::move(reference));
    return '?' + std::to_string(parameterCount_ + 1 + static_cast<int>(index));
}

// Oracle takes NEXTVAL once per row however often the row names it, and
// CURRVAL in that row is the same value.
Sql Translator::sequenceValue(const std::vector<Ident>& parts) {
    std::string sequence = dottedName({parts.begin(), parts.end() - 1});
    if (!objects_.hasSequence(sequence))
        raiseOracleError(2289, "sequence does not exist");
    if (!nextvalRow_)
        raiseOracleError(2287, "sequence number not allowed here");
    const NextvalRow& row = *nextvalRow_;
    if (std::ranges::find(row.sequences, sequence) == row.sequences.end())
        return {"ora_currval(" + sqlLiteral(sequence) + ')', FieldType::Float};
    std::string key = row.key.empty() ? std::string() : ", " + row.key;
    return {"ora_nextval(" + sqlLiteral(sequence) + key + ')', FieldType::Float};
}

std::optional<Sql> Translator::column(const std::vector<Ident>& parts, const Scope* scope) {
    size_t first = parts.size() == 3 && isSchema(parts[0]) ? 1 : 0;
    size_t count = parts.size() - first;
    if (count > 2)
        return std::nullopt;
    const Ident* qualifier = count == 2 ? &parts[first] : nullptr;
    const Ident& columnName = parts.back();
    for (const Scope* s = scope; s; s = s->outer) {
        const ColumnInfo* match = nullptr;
        const Source* matchSource = nullptr;
        for (const Source& source : s->sources) {
            if (qualifier && source.exposed != *qualifier)
                continue;
            const ColumnInfo* found = source.columns->find(columnName.name);
            if (!found)
                continue;
            if (match && !(source.joinedByName && matchSource->joinedByName)) {
                raiseOracleError(918, "column ambiguously defined");
            }
            if (!match) {
                match = found;
                matchSource = &source;
            }
        }
        if (!match)
            continue;
        if (s == regrouping_.groups && !regrouping_.insideOuterAggregate)
            raiseOracleError(937, "not a single-group group function");
        columnUses_.push_back(matchSource);
        Sql sql;
        if (qualifier) {
            appendIdent(sql.text, qualifier->name);
            sql.text += '.';
        }
        appendIdent(sql.text, match->name);
        sql.type = match->type;
        sql.columnName = &match->name;
        sql.source = matchSource;
        return sql;
    }
    return std::nullopt;
}

Sql Translator::function(const Expr& e, const Scope* scope) {
    if (e.names.size() == 1 && !e.names[0].quoted) {
        if (const OracleBuiltin* f = findOracleBuiltin(e.names[0].name))
            return builtin(*f, e, scope);
    }
    if (e.names.size() == 1 && !e.names[0].quoted && isOracleFunctionName(e.names[0].name))
        raiseUnsupported(e.names[0].name);
    std::string full = dottedName(e.names);
    if (e.names.size() < 2 || !objects_.routine(full))
        raiseInvalidIdentifier(e.names);
    if (e.star || e.distinct)
        raiseOracleError(936, "missing expression");
    std::string text = "ora_call(" + sqlLiteral(full);
    for (const ast::ExprPtr& arg : e.args)
        text += ", " + expr(*arg, scope).text;
    return {text + ')'};
}

Sql Translator::builtin(const OracleBuiltin& f, const Expr& e, const Scope* scope) {
    using Form = OracleBuiltin::Form;
    using Result = OracleBuiltin::Result;
    int count = e.star ? 1 : static_cast<int>(e.args.size());
    if (count < f.minArgs || (f.maxArgs >= 0 && count > f.maxArgs)) {
        raiseOracleError(909, "invalid number of arguments");
    }
    if (e.star && f.oracleName != "COUNT")
        raiseOracleError(936, "missing expression");
    if (e.distinct && f.form != Form::Aggregate) {
        raiseOracleError(30482, "DISTINCT option not allowed for this function");
    }
    if (f.form == Form::Decode)
        return decode(e, scope);
    if (e.star)
        return {"COUNT(*)", FieldType::Float};

    std::vector<Sql> args = arguments(f, e, scope);
    FieldType first = args[0].type;
    std::string name(f.sqliteName);
    FieldType type = FieldType::Unknown;
    switch (f.result) {
        case Result::Number:
            type = FieldType::Float;
            break;
        case Result::Text:
            type = FieldType::String;
            break;
        case Result::DateTime:
            type = FieldType::DateTime;
            break;
        case Result::FirstKnownArgument:
        case Result::FirstKnownAfterFirst:
            for (size_t i = f.result == Result::FirstKnownArgument ? 0 : 1; i < args.size(); ++i) {
                if (args[i].type != FieldType::Unknown) {
                    type = args[i].type;
                    break;
                }
            }
            break;
    }
    bool dateModel = e.args.size() > 1 && isDateModel(*e.args[1]);
    if (f.form == Form::DateOrNumber) {
        bool isDateForm = isDate(first) || (first == FieldType::Unknown && dateModel);
        name += isDateForm ? "_date" : "_num";
        type = isDateForm ? FieldType::DateTime
                          : (first == FieldType::Unknown ? FieldType::Unknown : FieldType::Float);
    } else if (f.form == Form::ToChar) {
        bool isText = first == FieldType::String || first == FieldType::Memo;
        if (isText && args.size() == 1)
            return {std::move(args[0].text), FieldType::String};
        bool isDateForm = isDate(first) || (first == FieldType::Unknown && dateModel);
        name += isDateForm ? "_date" : "_num";
    }
    std::string text = std::move(name);
    text += '(';
    if (e.distinct)
        text += "DISTINCT ";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += args[i].text;
    }
    text += ')';
    if (f.oracleName == "SUM" || f.oracleName == "AVG")
        return called("ora_decimal", {std::move(text)}, type);
    return {std::move(text), type};
}

// The arguments of an outer aggregate over groups are values of the grouped
// query; the aggregate reads them from there.
std::vector<Sql> Translator::arguments(const OracleBuiltin& f, const Expr& e, const Scope* scope) {
    bool overGroups = f.form == OracleBuiltin::Form::Aggregate && scope == regrouping_.groups &&
                      !regrouping_.insideOuterAggregate;
    std::vector<Sql> args;
    args.reserve(e.args.size());
    for (const ast::ExprPtr& arg : e.args)
        args.push_back(overGroups ? groupValue(*arg) : expr(*arg, scope));
    return args;
}

Sql Translator::groupValue(const Expr& e) {
    if (containsNestedAggregate(e))
        raiseOracleError(935, "group function is nested too deeply");
    regrouping_.insideOuterAggregate = true;
    Sql value = expr(e, regrouping_.groups);
    regrouping_.insideOuterAggregate = false;
    std::string name = "__a" + std::to_string(regrouping_.groupValues->size() + 1);
    regrouping_.groupValues->push_back(value.text + " AS " + name);
    return {std::move(name), value.type};
}

// DECODE matches NULL with NULL, which IS does and = does not. Oracle compares
// in the type of the first search value.
Sql Translator::decode(const Expr& e, const Scope* scope) {
    Sql subject = expr(*e.args[0], scope);
    std::vector<Sql> searches;
    for (size_t i = 1; i + 1 < e.args.size(); i += 2)
        searches.push_back(expr(*e.args[i], scope));
    const FieldType compared = searches.empty() ? FieldType::Unknown : searches[0].type;
    auto inComparedType = [compared](Sql value) {
        return isText(compared) ? asText(std::move(value))
                                : comparableWith(std::move(value), compared);
    };
    subject = inComparedType(std::move(subject));
    std::string text = "CASE";
    FieldType type = FieldType::Unknown;
    auto result = [&](const Expr& r) {
        Sql value = expr(r, scope);
        if (type == FieldType::Unknown)
            type = value.type;
        return value.text;
    };
    for (size_t k = 0; k < searches.size(); ++k) {
        text += " WHEN " + subject.text + " IS " + inComparedType(std::move(searches[k])).text;
        text += " THEN " + result(*e.args[2 * k + 2]);
    }
    if (e.args.size() % 2 == 0)
        text += " ELSE " + result(*e.args.back());
    text += " END";
    return {std::move(text), type};
}

Sql Translator::binary(const Expr& e, const Scope* scope) {
    std::string_view op = e.text;
    if (op == "||")
        return concat(e, scope);
    if (op == "=" || op == "<" || op == "<=" || op == ">" || op == ">=")
        return comparison(e, scope);
    if (op == "+" || op == "-" || op == "*" || op == "/")
        return arithmeticChain(e, scope);
    Sql left = expr(*e.args[0], scope);
    Sql right = expr(*e.args[1], scope);
    if (op == "<>")
        makeComparable(left, right);
    std::string text = std::move(left.text);
    text += ' ';
    text += op;
    text += ' ';
    text += right.text;
    return {std::move(text)};
}

// TRUNC(c) compared with a date becomes a range on c itself, which an index
// on c serves; the literal form makes SQLite read every row.
Sql Translator::comparison(const Expr& e, const Scope* scope) {
    std::string_view op = e.text;
    for (size_t side : {0, 1}) {
        std::optional<Sql> column = truncatedDateColumn(*e.args[side], scope);
        if (!column)
            continue;
        DayBounds other = dayBounds(*e.args[1 - side], *column->source, scope);
        std::string_view truncOp = side == 0 ? op : mirroredComparison(op);
        if (other.usable) {
            const std::string& c = column->text;
            if (truncOp == "=")
                return {'(' + c + " >= " + other.firstDay + " AND " + c + " < " + other.dayAfter +
                        ')'};
            if (truncOp == "<")
                return {'(' + c + " < " + other.firstDay + ')'};
            if (truncOp == "<=")
                return {'(' + c + " < " + other.dayAfter + ')'};
            if (truncOp == ">")
                return {'(' + c + " >= " + other.dayAfter + ')'};
            return {'(' + c + " >= " + other.firstDay + ')'};
        }
        std::string truncated = expr(*e.args[side], scope).text;
        const std::string& left = side == 0 ? truncated : other.value.text;
        const std::string& right = side == 0 ? other.value.text : truncated;
        return {left + ' ' + std::string(op) + ' ' + right};
    }
    Sql left = expr(*e.args[0], scope);
    Sql right = expr(*e.args[1], scope);
    makeComparable(left, right);
    return {left.text + ' ' + std::string(op) + ' ' + right.text};
}

Sql Translator::between(const Expr& e, const Scope* scope) {
    const char* negation = e.negated ? " NOT" : "";
    std::optional<Sql> column = truncatedDateColumn(*e.args[0], scope);
    if (!column) {
        Sql subject = expr(*e.args[0], scope);
        Sql low = expr(*e.args[1], scope);
        Sql high = expr(*e.args[2], scope);
        makeComparable(subject, low);
        makeComparable(subject, high);
        return {subject.text + negation + " BETWEEN " + low.text + " AND " + high.text};
    }
    DayBounds low = dayBounds(*e.args[1], *column->source, scope);
    DayBounds high = dayBounds(*e.args[2], *column->source, scope);
    if (!low.usable || !high.usable) {
        return {expr(*e.args[0], scope).text + negation + " BETWEEN " + low.value.text + " AND " +
                high.value.text};
    }
    const std::string& c = column->text;
    std::string range = c + " >= " + low.firstDay + " AND " + c + " < " + high.dayAfter;
    return {e.negated ? "(NOT (" + range + "))" : '(' + range + ')'};
}

// The date column under TRUNC(c) or TRUNC(c, 'DD').
std::optional<Sql> Translator::truncatedDateColumn(const Expr& e, const Scope* scope) {
    if (!isTruncToDay(e) || e.args[0]->kind != Kind::Name)
        return std::nullopt;
    Sql column = expr(*e.args[0], scope);
    if (!column.source || !isDate(column.type))
        return std::nullopt;
    return column;
}

// With D the day of X: TRUNC(c) >= X holds for c from D, or from D + 1 when X
// has a time of day; TRUNC(c) <= X holds for c before D + 1. A date that reads
// no column is computed once, by a subquery SQLite evaluates once.
DayBounds Translator::dayBounds(const Expr& e, const Source& column, const Scope* scope) {
    size_t usesBefore = columnUses_.size();
    DayBounds bounds;
    bounds.value = comparableWith(expr(e, scope), FieldType::DateTime);
    bool readsColumnRow = std::find(columnUses_.begin() + usesBefore, columnUses_.end(), &column) !=
                          columnUses_.end();
    bounds.usable = isDate(bounds.value.type) && !readsColumnRow;
    if (!bounds.usable)
        return bounds;
    const std::string& x = bounds.value.text;
    bool wholeDay = e.kind == Kind::DateLiteral || isTruncToDay(e);
    std::string day = wholeDay ? x : "ora_trunc_date(" + x + ')';
    bounds.firstDay = wholeDay ? x : day + " + ((" + x + ") > " + day + ')';
    bounds.dayAfter = day + " + 1";
    if (columnUses_.size() == usesBefore && !containsAggregate(e)) {
        bounds.firstDay = "(SELECT " + bounds.firstDay + ')';
        bounds.dayAfter = "(SELECT " + bounds.dayAfter + ')';
    }
    return bounds;
}

// a || b || c is one call, so NULLs are skipped as Oracle skips them.
Sql Translator::concat(const Expr& e, const Scope* scope) {
    std::vector<const Expr*> operands;
    const Expr* node = &e;
    while (node->kind == Kind::Binary && node->text == "||") {
        operands.push_back(node->args[1].get());
        node = node->args[0].get();
    }
    operands.push_back(node);
    std::string text = "ora_concat(";
    for (auto it = operands.rbegin(); it != operands.rend(); ++it) {
        if (it != operands.rbegin())
            text += ", ";
        Sql operand = expr(**it, scope);
        text += isDate(operand.type) ? asText(std::move(operand)).text : operand.text;
    }
    return {text + ')', FieldType::String};
}

Sql Translator::caseExpr(const Expr& e, const Scope* scope) {
    std::string text = "CASE";
    FieldType type = FieldType::Unknown;
    size_t i = 0;
    if (e.hasOperand)
        text += ' ' + expr(*e.args[i++], scope).text;
    size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
    auto result = [&](const Expr& r) {
        Sql value = expr(r, scope);
        if (type == FieldType::Unknown)
            type = value.type;
        return value.text;
    };
    for (; i < whenEnd; i += 2) {
        text += " WHEN " + expr(*e.args[i], scope).text;
        text += " THEN " + result(*e.args[i + 1]);
    }
    if (e.hasElse)
        text += " ELSE " + result(*e.args.back());
    return {text + " END", type};
}

// Oracle refuses a single-row subquery that returns several rows; the
// aggregate ora_single does the same where SQLite would take the first row.
Sql Translator::scalarSubquery(const Expr& e, const Scope* scope) {
    QuerySql inner = query(*e.query, scope, true);
    if (inner.columns.size() > 1)
        raiseOracleError(913, "too many values");
    if (yieldsOneRowAtMost(*e.query))
        return {'(' + inner.text + ')', inner.columns[0].type};
    std::string text = "(SELECT ora_single(";
    appendQuoted(text, inner.columns[0].name);
    text += ") FROM (" + inner.text + "))";
    return {std::move(text), inner.columns[0].type};
}

}  // namespace

Translation translateSql(std::string_view oracleText, Catalog& catalog,
                         const ServerObjects& objects, const std::vector<BlockName>& blockNames,
                         const std::vector<FieldType>& parameterTypes, size_t longestTextLiteral) {
    auto [significant, parameters] = significantTokens(oracleText);
    if (significant.empty())
        raiseOracleError(900, "invalid SQL statement");
    if (isDdl(significant))
        return translateDdl(significant);

    SqlParser parser(significant, longestTextLiteral);
    ast::Statement statement = parser.parseStatement();
    Translator translator(significant, catalog, objects, blockNames, parameters, parameterTypes);
    Translation t = translator.translate(statement);
    t.parameterCount = parameters;
    t.parameterTypes = parameterTypes;
    t.blockReferences = translator.blockReferences();
    return t;
}

}  // namespace db::sqlite
