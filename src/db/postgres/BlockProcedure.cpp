#include "db/postgres/BlockProcedure.h"

#include <functional>
#include <map>
#include <optional>
#include <variant>

#include "db/postgres/PostgresTranslator.h"
#include "db/postgres/ServerCatalog.h"
#include "db/sqlite/TranslationError.h"

namespace db::postgres {

namespace {

namespace plsql = sqlite::plsql;
using plsql::Binding;
using plsql::Condition;
using plsql::Expression;
using sqlite::raiseUnsupported;

// The implicit cursor's row count; NULL until the block's first DML or
// SELECT INTO, as SQL%FOUND and SQL%NOTFOUND are.
constexpr std::string_view kRowCount = "\"ora$rowcount\"";
// Where the server has undone work and the block goes on, so the session
// writes its package variables back once the block is done.
constexpr std::string_view kUndone = "PERFORM oracompat.package_variables_undone();\n";
constexpr TypeOid kNumericType = 1700;
constexpr TypeOid kTextType = 25;
constexpr TypeOid kTimestampType = 1114;

std::string textLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += c;
    }
    return out + '\'';
}

std::string typeName(TypeOid type) {
    switch (type) {
        case kNumericType:
            return "numeric";
        case kTextType:
            return "text";
        case kTimestampType:
            return "timestamp(0)";
        default:
            raiseUnsupported("a parameter of type " + std::to_string(type) + " in a block");
    }
}

std::string parameterName(int occurrence) {
    return "\"ora$p" + std::to_string(occurrence + 1) + '"';
}

std::string variableType(const plsql::VariableType& type) {
    using Base = plsql::VariableType::Base;
    switch (type.base) {
        case Base::Number:
            if (type.precision > 0)
                return "numeric(" + std::to_string(type.precision) + ", " +
                       std::to_string(type.scale) + ')';
            return "numeric";
        case Base::Integer:
            return "numeric(38, 0)";
        case Base::Text:
            return type.length > 0 ? "varchar(" + std::to_string(type.length) + ')' : "text";
        case Base::FixedText:
            return "char(" + std::to_string(type.length > 0 ? type.length : 1) + ')';
        case Base::Date:
            return "timestamp(0)";
        case Base::Boolean:
            return "boolean";
        case Base::Any:
            break;
    }
    raiseUnsupported("a column's %TYPE in a block on PostgreSQL");
}

// How a predefined exception is caught and raised on the server.
struct ExceptionCondition {
    int oracleCode;
    std::string_view handled;  // the PL/pgSQL condition of a handler
    std::string_view raised;   // the RAISE statement
};

constexpr ExceptionCondition kConditions[] = {
    {1403, "no_data_found", "RAISE SQLSTATE 'P0002'"},
    {1422, "too_many_rows", "RAISE SQLSTATE 'P0003'"},
    {1, "unique_violation", "RAISE SQLSTATE '23505'"},
    {1476, "division_by_zero", "RAISE SQLSTATE '22012'"},
    {1722, "invalid_text_representation", "RAISE SQLSTATE '22P02'"},
    {6502, "SQLSTATE 'OR502' OR string_data_right_truncation OR numeric_value_out_of_range",
     "RAISE EXCEPTION 'ORA-06502: PL/SQL: numeric or value error' USING ERRCODE = 'OR502'"},
};

const ExceptionCondition& conditionOf(int oracleCode) {
    for (const ExceptionCondition& condition : kConditions) {
        if (condition.oracleCode == oracleCode)
            return condition;
    }
    raiseUnsupported("the exception ORA-" + std::to_string(oracleCode) + " on PostgreSQL");
}

// User exceptions are conditions of class "OU" of their own.
std::string userExceptionState(int id) {
    if (id < 0 || id > 999)
        raiseUnsupported("more than 1000 user exceptions in a block");
    std::string digits = std::to_string(id);
    return "OU" + std::string(3 - digits.size(), '0') + digits;
}

class BlockWriter {
public:
    BlockWriter(const plsql::Program& program, const std::vector<TypeOid>& types,
                const ServerCatalog& catalog)
        : program_(program), types_(types), catalog_(catalog) {}

    std::string body() {
        std::string out = "#variable_conflict use_column\nDECLARE\n  ";
        out += std::string(kRowCount) + " numeric;\nBEGIN\n";
        out += block(program_.root);
        return out + "END";
    }

private:
    const plsql::Program& program_;
    const std::vector<TypeOid>& types_;
    const ServerCatalog& catalog_;
    // The names blocks gave their variables and FOR records, learnt from the
    // statements that read them, so PL/pgSQL resolves those names as Oracle does.
    std::map<int, std::string> variableNames_;
    std::map<int, std::string> recordNames_;
    int argumentSerial_ = 0;
    // The blocks with handlers around the statement being written, outermost
    // first, and their labels.
    struct HandledBlock {
        const plsql::BlockNode* node;
        std::string label;
    };
    std::vector<HandledBlock> handling_;
    int handledSerial_ = 0;
    int temporarySerial_ = 0;
    // Where the server cannot end a transaction, what the statements being
    // written stand in; null where they can.
    const char* transactionEnds_ = nullptr;
    // Names such a place for as long as its statements are written.
    class TransactionEnds {
    public:
        TransactionEnds(const char*& where, const char* place) : where_(where), saved_(where) {
            where_ = place;
        }
        ~TransactionEnds() { where_ = saved_; }
        TransactionEnds(const TransactionEnds&) = delete;
        TransactionEnds& operator=(const TransactionEnds&) = delete;

    private:
        const char*& where_;
        const char* saved_;
    };

public:
    // The names come from statements written after the declarations: a first
    // pass learns them.
    void learnNames() { block(program_.root); }

private:
    std::string variable(int slot) const {
        auto it = variableNames_.find(slot);
        return it == variableNames_.end() ? "\"ora$v" + std::to_string(slot) + '"'
                                          : postgresIdentifier(it->second);
    }

    std::string record(int slot) const {
        auto it = recordNames_.find(slot);
        return it == recordNames_.end() ? "\"ora$r" + std::to_string(slot) + '"'
                                        : postgresIdentifier(it->second);
    }

    // ---- blocks and statements ---------------------------------------------

    // A block with handlers has no EXCEPTION section of its own: what can fail in
    // it (a statement, a condition, a loop's query or bounds, a declaration's
    // initial value) is caught where it stands, so a handler finds the block's
    // earlier work kept and COMMIT runs outside any subtransaction, as in
    // Oracle. A declaration of the handled block itself fails to the blocks
    // around it, as Oracle's does.
    std::string block(const plsql::BlockNode& node) {
        std::string declarations;
        std::string initialValues;
        for (const plsql::Declaration& declaration : node.declarations) {
            if (initializedApart(declaration)) {
                declarations += declare(declaration, false);
                initialValues += guarded(initialValue(declaration));
            } else {
                declarations += declare(declaration, true);
            }
        }
        std::string out;
        if (!node.handlers.empty()) {
            handling_.push_back({&node, "\"ora$b" + std::to_string(++handledSerial_) + '"'});
            out += "<<" + handling_.back().label + ">>\n";
        }
        if (!declarations.empty())
            out += "DECLARE\n" + declarations;
        out += "BEGIN\n" + initialValues + statements(node.body);
        if (!node.handlers.empty())
            handling_.pop_back();
        return out + "END;\n";
    }

    // PL/pgSQL takes no later assignment to a constant nor a NOT NULL
    // variable without its initial value: those keep theirs in place.
    bool initializedApart(const plsql::Declaration& declaration) const {
        const plsql::VariableType& type = program_.variableTypes[declaration.slot];
        return !handling_.empty() && (declaration.initial || declaration.initialCondition) &&
               !type.constant && !type.notNull;
    }

    std::string initialValue(const plsql::Declaration& declaration) {
        return variable(declaration.slot) + " := " +
               (declaration.initial ? fitted(declaration.slot, *declaration.initial)
                                    : condition(*declaration.initialCondition)) +
               ";\n";
    }

    // Handler bodies run in the blocks around the handled one, and end it;
    // one inside another handled block runs in that block's subtransaction.
    std::string handlers(const HandledBlock& around) {
        std::string out;
        const TransactionEnds ends(transactionEnds_, handling_.empty()
                                                         ? transactionEnds_
                                                         : "a handler of a block inside another "
                                                           "block with handlers");
        for (const plsql::Handler& handler : around.node->handlers)
            out += "WHEN " + handled(handler) + " THEN\n" + std::string(kUndone) +
                   statements(handler.body) + "EXIT " + around.label + ";\n";
        return out;
    }

    // Oracle undoes only the statement that failed before a handler takes
    // over: in a handled block what can fail is a subtransaction of its own,
    // caught by every handled block around it, innermost first, whose handler
    // then leaves its block.
    std::string guarded(std::string written) {
        const std::vector<HandledBlock> around = handling_;
        for (size_t level = around.size(); level-- > 0;) {
            handling_.resize(level);
            written = "BEGIN\n" + written + "EXCEPTION\n" + handlers(around[level]) + "END;\n";
        }
        handling_ = around;
        return written;
    }

    // A condition of a handled block, computed apart so that its failure is
    // caught; `use` reads the result under `name`.
    std::string guardedCondition(const Condition& c,
                                 const std::function<std::string(const std::string&)>& use) {
        const std::string name = "\"ora$c" + std::to_string(++temporarySerial_) + '"';
        return "DECLARE " + name + " boolean;\nBEGIN\n" +
               guarded(name + " := " + condition(c) + ";\n") + use(name) + "END;\n";
    }

    // A statement that holds others is no subtransaction: its own statements
    // are. NULL cannot fail, EXIT guards its own condition; COMMIT and
    // ROLLBACK cannot run in one.
    static bool undoneAlone(const plsql::Statement& s) {
        return !std::holds_alternative<plsql::IfStatement>(s.node) &&
               !std::holds_alternative<plsql::LoopStatement>(s.node) &&
               !std::holds_alternative<plsql::QueryLoop>(s.node) &&
               !std::holds_alternative<plsql::RangeLoop>(s.node) &&
               !std::holds_alternative<plsql::NestedBlock>(s.node) &&
               !std::holds_alternative<plsql::NullStatement>(s.node) &&
               !std::holds_alternative<plsql::ExitStatement>(s.node) &&
               !std::holds_alternative<plsql::CommitStatement>(s.node) &&
               !std::holds_alternative<plsql::RollbackStatement>(s.node);
    }

    std::string declare(const plsql::Declaration& declaration, bool withInitialValue) {
        const plsql::VariableType& type = program_.variableTypes[declaration.slot];
        std::string out = "  " + variable(declaration.slot) + (type.constant ? " CONSTANT " : " ");
        out += variableType(type);
        if (type.notNull)
            out += " NOT NULL";
        if (withInitialValue && declaration.initial)
            out += " := " + fitted(declaration.slot, *declaration.initial);
        else if (withInitialValue && declaration.initialCondition)
            out += " := " + condition(*declaration.initialCondition);
        return out + ";\n";
    }

    // A value as the variable of `slot` takes it: what does not fit is
    // PL/SQL's ORA-06502, as Oracle raises it, rather than a column's error.
    std::string fitted(int slot, const Expression& value) {
        return isFitted(slot) ? fitted(slot, expression(value)) : expression(value);
    }

    std::string fitted(int slot, const std::string& value) const {
        const plsql::VariableType& type = program_.variableTypes[slot];
        if (type.base == plsql::VariableType::Base::Text ||
            type.base == plsql::VariableType::Base::FixedText) {
            return "oracompat.plsql_text(oracompat.to_char(" + value + "), " +
                   std::to_string(type.length) + ')';
        }
        const bool integer = type.base == plsql::VariableType::Base::Integer;
        const int precision = integer ? 38 : type.precision;
        return "oracompat.plsql_number(" + value + ", " +
               (precision > 0
                    ? std::to_string(precision) + ", " + std::to_string(integer ? 0 : type.scale)
                    : std::string("NULL, NULL")) +
               ')';
    }

    // Numbers and texts of a given length are fitted here; the server fits
    // other values as PL/SQL does.
    bool isFitted(int slot) const {
        using Base = plsql::VariableType::Base;
        const plsql::VariableType& type = program_.variableTypes[slot];
        return type.base == Base::Number || type.base == Base::Integer ||
               ((type.base == Base::Text || type.base == Base::FixedText) && type.length > 0);
    }

    std::string handled(const plsql::Handler& handler) {
        if (handler.others)
            return "OTHERS";
        std::string out;
        for (int id : handler.userExceptions)
            out += (out.empty() ? "SQLSTATE '" : " OR SQLSTATE '") + userExceptionState(id) + '\'';
        for (int code : handler.oracleCodes)
            out += (out.empty() ? "" : " OR ") + std::string(conditionOf(code).handled);
        return out;
    }

    std::string statements(const plsql::Statements& list) {
        std::string out;
        for (const plsql::Statement& s : list) {
            std::string written =
                std::visit([this](const auto& node) { return statement(node); }, s.node);
            out += handling_.empty() || !undoneAlone(s) ? written : guarded(std::move(written));
        }
        return out;
    }

    std::string statement(const plsql::NullStatement&) { return "NULL;\n"; }

    std::string statement(const plsql::DmlStatement& s) { return sql(s.sql) + ";\n" + countRows(); }

    // A number or a text of a given length comes as text first, so what does
    // not fit its variable is ORA-06502 as for an assignment.
    std::string statement(const plsql::SelectInto& s) {
        std::string targets;
        std::string declarations;
        std::string assignments;
        for (const plsql::Target& target : s.targets) {
            if (target.isPackageVariable)
                raiseUnsupported("SELECT INTO a package variable on PostgreSQL");
            std::string into = variable(target.slot);
            if (isFitted(target.slot)) {
                const std::string read = "\"ora$i" + std::to_string(++temporarySerial_) + '"';
                declarations += "  " + read + " text;\n";
                assignments += into + " := " + fitted(target.slot, read) + ";\n";
                into = read;
            }
            targets += (targets.empty() ? "" : ", ") + into;
        }
        const std::string body =
            sql(s.sql) + " INTO STRICT " + targets + ";\n" + countRows() + assignments;
        return declarations.empty() ? body
                                    : "DECLARE\n" + declarations + "BEGIN\n" + body + "END;\n";
    }

    static std::string countRows() {
        return "GET DIAGNOSTICS " + std::string(kRowCount) + " = ROW_COUNT;\n";
    }

    std::string statement(const plsql::Assignment& s) {
        if (!s.target.isPackageVariable) {
            return variable(s.target.slot) + " := " +
                   (s.isBoolean ? condition(s.condition) : fitted(s.target.slot, s.value)) + ";\n";
        }
        const std::string value = s.isBoolean ? condition(s.condition) : expression(s.value);
        return "PERFORM oracompat.set_package_variable(" + textLiteral(s.target.packageVariable) +
               ", CAST(CAST(" + value + " AS " + packageVariableType(s.target.packageVariable) +
               ") AS text));\n";
    }

    // A CALL takes no subquery for an argument: such an argument is computed
    // first, into a variable of the parameter's type.
    std::string statement(const plsql::CallStatement& s) {
        const plsql::RoutineCall& routine = s.call;
        std::string declarations;
        std::string arguments;
        for (size_t i = 0; i < routine.arguments.size(); ++i) {
            const Expression& argument = routine.arguments[i];
            std::string value = expression(argument);
            if (argument.shape == Expression::Shape::Sql) {
                const std::string type =
                    catalog_.parameterType(routine.name, routine.arguments.size(), i);
                if (type.empty())
                    raiseUnsupported("the call of " + routine.name + " on PostgreSQL");
                const std::string name = "\"ora$a" + std::to_string(++argumentSerial_) + '"';
                declarations += "  " + name + ' ' + type + " := " + value + ";\n";
                value = name;
            }
            arguments += (i > 0 ? ", " : "") + value;
        }
        const std::string call =
            "CALL " + postgresRoutineName(routine.name) + '(' + arguments + ");\n";
        return declarations.empty() ? call
                                    : "DECLARE\n" + declarations + "BEGIN\n" + call + "END;\n";
    }

    std::string statement(const plsql::RaiseApplicationError& s) {
        return "PERFORM oracompat.raise_application_error(" + expression(s.number) + ", " +
               expression(s.message) + ");\n";
    }

    std::string statement(const plsql::IfStatement& s) {
        if (!handling_.empty())
            return guardedIf(s, 0);
        std::string out;
        for (size_t i = 0; i < s.branches.size(); ++i) {
            out += (i == 0 ? "IF " : "ELSIF ") + condition(s.branches[i].condition) + " THEN\n";
            out += statements(s.branches[i].body);
        }
        if (!s.otherwise.empty())
            out += "ELSE\n" + statements(s.otherwise);
        return out + "END IF;\n";
    }

    // Each ELSIF's condition is computed only when the branches before it
    // were not taken, as Oracle computes it.
    std::string guardedIf(const plsql::IfStatement& s, size_t branch) {
        if (branch == s.branches.size())
            return statements(s.otherwise);
        return guardedCondition(s.branches[branch].condition, [&](const std::string& name) {
            return "IF " + name + " THEN\n" + statements(s.branches[branch].body) + "ELSE\n" +
                   guardedIf(s, branch + 1) + "END IF;\n";
        });
    }

    std::string statement(const plsql::LoopStatement& s) {
        if (s.whileCondition && !handling_.empty()) {
            const std::string test =
                guardedCondition(*s.whileCondition, [](const std::string& name) {
                    return "IF NOT coalesce(" + name + ", FALSE) THEN\nEXIT;\nEND IF;\n";
                });
            return "LOOP\n" + test + statements(s.body) + "END LOOP;\n";
        }
        std::string out = s.whileCondition ? "WHILE " + condition(*s.whileCondition) + ' ' : "";
        return out + "LOOP\n" + statements(s.body) + "END LOOP;\n";
    }

    // The record lives only in its loop, as Oracle's does. In a handled block
    // the rows come through a cursor, so that a failing fetch is caught; a
    // COMMIT would close that cursor.
    std::string statement(const plsql::QueryLoop& s) {
        const std::string name = record(s.record);
        if (handling_.empty()) {
            return "DECLARE " + name + " record;\nBEGIN\nFOR " + name + " IN " + sql(s.query) +
                   " LOOP\n" + statements(s.body) + "END LOOP;\nEND;\n";
        }
        const std::string cursor = "\"ora$q" + std::to_string(++temporarySerial_) + '"';
        const std::string open = guarded("OPEN " + cursor + " FOR " + sql(s.query) + ";\n");
        const std::string fetch = guarded("FETCH " + cursor + " INTO " + name + ";\n");
        const TransactionEnds ends(transactionEnds_, "a query loop of a block with handlers");
        return "DECLARE " + name + " record;\n" + cursor + " refcursor;\nBEGIN\n" + open +
               "LOOP\n" + fetch + "EXIT WHEN NOT FOUND;\n" + statements(s.body) +
               "END LOOP;\nCLOSE " + cursor + ";\nEND;\n";
    }

    // Oracle rounds the bounds; PostgreSQL's REVERSE takes the high bound first.
    std::string statement(const plsql::RangeLoop& s) {
        std::string low = "CAST(round(" + expression(s.low) + ") AS integer)";
        std::string high = "CAST(round(" + expression(s.high) + ") AS integer)";
        std::string bounds;
        if (!handling_.empty()) {
            const std::string serial = std::to_string(++temporarySerial_);
            bounds = "DECLARE \"ora$low" + serial + "\" integer;\n\"ora$high" + serial +
                     "\" integer;\nBEGIN\n" +
                     guarded("\"ora$low" + serial + "\" := " + low + ";\n\"ora$high" + serial +
                             "\" := " + high + ";\n");
            low = "\"ora$low" + serial + '"';
            high = "\"ora$high" + serial + '"';
        }
        std::string out = bounds + "FOR " + variable(s.counter) + " IN ";
        out += s.reverse ? "REVERSE " + high + " .. " + low : low + " .. " + high;
        out += " LOOP\n" + statements(s.body) + "END LOOP;\n";
        return bounds.empty() ? out : out + "END;\n";
    }

    std::string statement(const plsql::ExitStatement& s) {
        if (s.when && !handling_.empty()) {
            return guardedCondition(*s.when, [](const std::string& name) {
                return "IF " + name + " THEN\nEXIT;\nEND IF;\n";
            });
        }
        return s.when ? "EXIT WHEN " + condition(*s.when) + ";\n" : "EXIT;\n";
    }

    std::string statement(const plsql::CommitStatement&) {
        refuseTransactionEnd("COMMIT");
        return "COMMIT;\n";
    }

    std::string statement(const plsql::RollbackStatement&) {
        refuseTransactionEnd("ROLLBACK");
        return "ROLLBACK;\n" + std::string(kUndone);
    }

    void refuseTransactionEnd(const std::string& command) const {
        if (transactionEnds_ != nullptr)
            raiseUnsupported(command + " in " + transactionEnds_ + " on PostgreSQL");
    }

    std::string statement(const plsql::RaiseStatement& s) {
        using Kind = plsql::RaiseStatement::Kind;
        switch (s.kind) {
            case Kind::Reraise:
                return "RAISE;\n";
            case Kind::UserException:
                return "RAISE EXCEPTION 'ORA-06510: PL/SQL: unhandled user-defined exception' "
                       "USING ERRCODE = '" +
                       userExceptionState(s.exception) + "';\n";
            case Kind::Predefined:
                break;
        }
        return std::string(conditionOf(s.exception).raised) + ";\n";
    }

    std::string statement(const plsql::NestedBlock& s) { return block(s.block.front()); }

    // ---- values ------------------------------------------------------------

    std::string sql(const plsql::SqlText& text) {
        for (size_t i = 0; i < text.names.size(); ++i) {
            const Binding& binding = text.nameBindings[i];
            if (binding.kind == Binding::Kind::Variable)
                variableNames_[binding.index] = text.names[i].name;
            else if (binding.kind == Binding::Kind::RecordField)
                recordNames_[binding.index] = text.names[i].name;
        }
        BlockContext context;
        for (const Binding& binding : text.bindings)
            context.parameterTexts.push_back(bound(binding));
        context.serverName = [this](const std::string& name) { return serverName(name); };
        context.longestTextLiteral = text.longestTextLiteral;
        return translateForPostgres(text.text, &context).sql;
    }

    std::optional<std::string> serverName(const std::string& name) const {
        if (catalog_.hasPackageVariable(name))
            return packageVariable(name);
        if (catalog_.hasRoutine(name))
            return postgresRoutineName(name) + "()";
        return std::nullopt;
    }

    std::string packageVariable(const std::string& name) const {
        return "CAST(oracompat.get_package_variable(" + textLiteral(name) + ") AS " +
               packageVariableType(name) + ')';
    }

    std::string expression(const Expression& e) {
        switch (e.shape) {
            case Expression::Shape::Constant:
                return constant(e.constant);
            case Expression::Shape::Binding:
                return bound(e.binding);
            case Expression::Shape::Call:
                return call(e.call.front());
            case Expression::Shape::Sql:
                break;
        }
        return '(' + sql(e.sql) + ')';
    }

    std::string condition(const Condition& c) {
        switch (c.shape) {
            case Condition::Shape::Constant:
                if (c.constant.isEmpty())
                    return "CAST(NULL AS boolean)";
                return c.constant.integer() != 0 ? "TRUE" : "FALSE";
            case Condition::Shape::Binding:
                return bound(c.binding);
            case Condition::Shape::NotBinding:
                return "(NOT " + bound(c.binding) + ')';
            case Condition::Shape::IsNull:
                return '(' + bound(c.binding) + " IS NULL)";
            case Condition::Shape::IsNotNull:
                return '(' + bound(c.binding) + " IS NOT NULL)";
            case Condition::Shape::Sql:
                break;
        }
        return "((" + sql(c.sql) + ") = 1)";
    }

    static std::string constant(const Value& value) {
        const BoundValue bound = boundValue(value);
        if (bound.isNull)
            return "NULL";
        return "CAST(" + textLiteral(bound.text) + " AS " + typeName(bound.type) + ')';
    }

    std::string call(const plsql::RoutineCall& routine) {
        std::string out = postgresRoutineName(routine.name) + '(';
        for (size_t i = 0; i < routine.arguments.size(); ++i)
            out += (i > 0 ? ", " : "") + expression(routine.arguments[i]);
        return out + ')';
    }

    std::string bound(const Binding& binding) {
        switch (binding.kind) {
            case Binding::Kind::Variable:
                return variable(binding.index);
            case Binding::Kind::RecordField:
                return record(binding.index) + '.' + postgresIdentifier(binding.name);
            case Binding::Kind::BlockParameter:
                return types_.at(static_cast<size_t>(binding.index)) == 0
                           ? "NULL"
                           : parameterName(binding.index);
            case Binding::Kind::PackageVariable:
                return packageVariable(binding.name);
            case Binding::Kind::SqlFound:
                return '(' + std::string(kRowCount) + " > 0)";
            case Binding::Kind::SqlNotFound:
                return '(' + std::string(kRowCount) + " = 0)";
            case Binding::Kind::SqlRowCount:
                return std::string(kRowCount);
            case Binding::Kind::SqlCode:
            case Binding::Kind::SqlErrm:
                break;
        }
        raiseUnsupported("SQLCODE and SQLERRM on PostgreSQL");
    }

    std::string packageVariableType(const std::string& name) const {
        const std::string type = catalog_.packageVariableType(name);
        if (type != "numeric" && type != "text" && type != "timestamp")
            raiseUnsupported("the package variable " + name + " on PostgreSQL");
        return type == "timestamp" ? "timestamp(0)" : type;
    }
};

// A dollar quote that the body does not contain.
std::string dollarQuote(const std::string& body) {
    std::string tag = "$ora$";
    for (int n = 1; body.find(tag) != std::string::npos; ++n)
        tag = "$ora" + std::to_string(n) + '$';
    return tag;
}

}  // namespace

BlockProcedure blockProcedure(const plsql::Program& program, const std::vector<TypeOid>& types,
                              const std::string& name, const ServerCatalog& catalog) {
    if (types.size() < static_cast<size_t>(program.parameterCount))
        sqlite::raiseOracleError(1008, "not all variables bound");
    BlockWriter writer(program, types, catalog);
    writer.learnNames();
    const std::string body = writer.body();
    const std::string quote = dollarQuote(body);
    BlockProcedure procedure;
    std::string parameters;
    std::string arguments;
    for (int i = 0; i < program.parameterCount; ++i) {
        const TypeOid type = types[static_cast<size_t>(i)];
        if (type == 0)
            continue;
        const std::string separator = procedure.boundParameters == 0 ? "" : ", ";
        parameters += separator + parameterName(i) + ' ' + typeName(type);
        arguments += separator + '$' + std::to_string(++procedure.boundParameters);
    }
    const std::string routine = "pg_temp.\"" + name + '"';
    procedure.create = "CREATE PROCEDURE " + routine + '(' + parameters + ") LANGUAGE plpgsql AS " +
                       quote + '\n' + body + '\n' + quote;
    procedure.call = "CALL " + routine + '(' + arguments + ')';
    return procedure;
}

}  // namespace db::postgres
