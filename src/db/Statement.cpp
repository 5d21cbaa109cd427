#include "db/Statement.h"

#include "db/Database.h"
#include "db/Engine.h"
#include "db/ParsedTexts.h"

namespace db {

Statement::Statement(std::string databaseName)
    : sql_([this] {
          parsed_ = false;
          textChanged();
      }),
      databaseName_(std::move(databaseName)) {}

void Statement::parse() {
    if (parsed_)
        return;
    text_ = sql_.text();
    const std::shared_ptr<const ParsedText> parsed = ParsedTexts::global().of(text_);
    ParamList params = parsed->params;
    params.keepValuesOf(params_);
    params_ = std::move(params);
    blank_ = parsed->blank;
    parsed_ = true;
}

const std::string& Statement::text() {
    parse();
    return text_;
}

ParamList& Statement::params() {
    parse();
    return params_;
}

bool Statement::isBlank() {
    parse();
    return blank_;
}

StatementResult Statement::run() {
    parse();
    std::vector<Value> values = params_.boundValues();
    return Engine::global().database(databaseName_)->execute(text_, values);
}

}  // namespace db
