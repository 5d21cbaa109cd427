#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "db/Driver.h"
#include "db/Tokenizer.h"
#include "db/Value.h"

namespace db::sqlite {

class Session;
struct Block;  // a parsed anonymous block; keeps its own copies of the names and SQL it runs

// True when the tokens start an anonymous block (BEGIN or DECLARE).
bool isBlock(const std::vector<Token>& tokens);

// Parses an anonymous block; raises DatabaseError (ORA-06550) for a text
// outside the supported subset, naming the construct.
std::shared_ptr<const Block> parseBlock(std::string_view text);

// Runs a parsed block on the session. `params` are the values of the block's
// parameters, one per occurrence, in text order. A block that ends in an error
// leaves none of its changes behind.
StatementResult runBlock(Session& session, const Block& block, const std::vector<Value>& params);

}  // namespace db::sqlite
