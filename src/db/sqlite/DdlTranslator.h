#pragma once

#include <vector>

#include "db/Tokenizer.h"
#include "db/sqlite/SqlTranslator.h"

namespace db::sqlite {

// True for CREATE, DROP, ALTER and TRUNCATE statements other than CREATE
// VIEW, which the query parser reads. `significant`: no trivia.
bool isDdl(const std::vector<Token>& significant);

// Translates CREATE TABLE, CREATE [UNIQUE] INDEX, ALTER TABLE ... ADD of one
// column, DROP TABLE/INDEX/VIEW and TRUNCATE TABLE: Oracle's types, names in
// upper case as Oracle keeps them, the schemas taken off, DEFAULT SYSDATE as
// the time of the insert. Raises ORA-03001 naming any other DDL, so nothing
// reaches SQLite untranslated.
Translation translateDdl(const std::vector<Token>& significant);

}  // namespace db::sqlite
