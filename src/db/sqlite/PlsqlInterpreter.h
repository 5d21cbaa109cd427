#pragma once

#include <exception>
#include <string>
#include <vector>

#include "db/Driver.h"
#include "db/Value.h"
#include "db/sqlite/PlsqlProgram.h"

namespace db::sqlite {
class Session;
}

namespace db::sqlite::plsql {

// Runs one parsed program on a session. Transaction boundaries are the
// caller's; COMMIT and ROLLBACK statements go to the session.
class Interpreter {
public:
    Interpreter(Session& session, const Program& program, const std::vector<Value>& parameters);
    void run();

private:
    enum class Flow { Next, Exit };

    struct RecordRow {
        const std::vector<ColumnInfo>* columns = nullptr;
        const std::vector<Value>* values = nullptr;
    };

    // Oracle's implicit cursor: the last DML or SELECT INTO.
    struct ImplicitCursor {
        bool used = false;
        bool found = false;
        int64_t rowCount = 0;
    };

    // The exception a handler is running for (SQLCODE, SQLERRM, RAISE;).
    struct HandledError {
        int sqlCode = 0;
        std::string message;
        std::exception_ptr error;
    };

    Flow runBlock(const BlockNode& block);
    void declare(const Declaration& declaration);
    Flow runHandler(const Handler& handler, const HandledError& error);
    Flow runStatements(const Statements& statements);
    Flow runStatement(const Statement& statement);

    Flow run(const NullStatement&) { return Flow::Next; }
    Flow run(const DmlStatement& statement);
    Flow run(const SelectInto& statement);
    Flow run(const Assignment& statement);
    Flow run(const CallStatement& statement);
    Flow run(const RaiseApplicationError& statement);
    Flow run(const IfStatement& statement);
    Flow run(const LoopStatement& statement);
    Flow run(const QueryLoop& statement);
    Flow run(const RangeLoop& statement);
    Flow run(const ExitStatement& statement);
    Flow run(const CommitStatement& statement);
    Flow run(const RollbackStatement& statement);
    Flow run(const RaiseStatement& statement);
    Flow run(const NestedBlock& statement);

    Value evaluate(const Expression& expression);
    Value evaluate(const Condition& condition);
    bool holds(const Condition& condition);
    Value call(const RoutineCall& call);
    Value valueOf(const Binding& binding);
    Value recordField(const Binding& binding);
    StatementResult execute(const SqlText& sql);

    void setVariable(int slot, const Value& value);
    void assign(const Target& target, const Value& value);

    Session& session_;
    const Program& program_;
    const std::vector<Value>& parameters_;
    std::vector<Value> variables_;
    std::vector<RecordRow> records_;
    ImplicitCursor cursor_;
    const HandledError* handled_ = nullptr;
};

}  // namespace db::sqlite::plsql
