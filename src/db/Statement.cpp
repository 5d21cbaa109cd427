#include "db/Statement.h"

#include "db/Database.h"
#include "db/Engine.h"
#include "db/Tokenizer.h"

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
    Tokenized tokenized = tokenize(text_);
    ParamList params = ParamList::fromTokens(tokenized.tokens);
    params.keepValuesOf(params_);
    params_ = std::move(params);
    blank_ = tokenized.error.empty();
    for (const Token& token : tokenized.tokens)
        blank_ = blank_ && token.isTrivia();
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
