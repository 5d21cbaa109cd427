#include "db/sqlite/DdlTranslator.h"

#include <array>
#include <string>
#include <string_view>

#include "db/sqlite/QuotedName.h"
#include "db/sqlite/SqlParser.h"
#include "db/sqlite/TranslationError.h"

namespace db::sqlite {

namespace {

constexpr std::array<std::string_view, 6> kSchemas = {"VORNA",     "VORNA_PCP", "VORNA_VEN",
                                                      "VORNA_FIS", "VORNA_MAT", "VORNA_PEC"};

// SYSDATE as SQLite computes it in a DEFAULT: local time in whole seconds as
// a day number since 30 Dec 1899, written as every other date is (whole days
// plus the second of the day), so that it compares equal to the same time
// computed by date arithmetic.
constexpr const char* kSysdateDefault =
    "(unixepoch('now', 'localtime') / 86400 + 25569 + "
    "unixepoch('now', 'localtime') % 86400 / 86400.0)";

// Reads one DDL statement token by token and writes its SQLite form.
class DdlReader {
public:
    explicit DdlReader(const std::vector<Token>& tokens) : tokens_(tokens) {}

    Translation translate() {
        Translation t;
        t.kind = Translation::Kind::Ddl;
        if (acceptWord("TRUNCATE")) {
            truncate();
        } else if (acceptWord("DROP")) {
            drop();
        } else if (acceptWord("ALTER")) {
            alterTable();
        } else {
            expectWord("CREATE");
            create();
        }
        if (pos_ < tokens_.size())
            unsupported();
        t.sql = std::move(out_);
        return t;
    }

private:
    const std::vector<Token>& tokens_;
    size_t pos_ = 0;
    std::string out_;

    const Token* peek(size_t ahead = 0) const {
        return pos_ + ahead < tokens_.size() ? &tokens_[pos_ + ahead] : nullptr;
    }
    bool peekWord(std::string_view word, size_t ahead = 0) const {
        const Token* token = peek(ahead);
        return token && token->isWord(word);
    }
    bool acceptWord(std::string_view word) {
        if (!peekWord(word))
            return false;
        ++pos_;
        return true;
    }
    bool acceptSymbol(std::string_view symbol) {
        const Token* token = peek();
        if (!token || !token->isSymbol(symbol))
            return false;
        ++pos_;
        return true;
    }
    void expectWord(std::string_view word) {
        if (!acceptWord(word))
            unsupported();
    }
    void expectSymbol(std::string_view symbol) {
        if (!acceptSymbol(symbol)) {
            if (symbol == ")")
                raiseOracleError(907, "missing right parenthesis");
            raiseOracleError(906, "missing left parenthesis");
        }
    }

    // Names the statement's first two words and the word not understood.
    [[noreturn]] void unsupported() const {
        std::string construct;
        for (size_t i = 0; i < 2 && i < tokens_.size() && tokens_[i].is(Token::Kind::Word); ++i)
            construct += (construct.empty() ? "" : " ") + upperAscii(tokens_[i].source);
        if (pos_ >= 2 && pos_ < tokens_.size() && tokens_[pos_].is(Token::Kind::Word))
            construct += ' ' + upperAscii(tokens_[pos_].source);
        raiseUnsupported(construct);
    }

    // An identifier as Oracle keeps it: upper case unless quoted.
    std::string identifier() {
        const Token* token = peek();
        if (token && token->is(Token::Kind::Word)) {
            ++pos_;
            return upperAscii(token->source);
        }
        if (token && token->is(Token::Kind::QuotedIdentifier)) {
            ++pos_;
            return token->unquoted();
        }
        raiseOracleError(904, "invalid identifier");
    }

    // [schema.]name of a table, index or view, without the schema. DUAL
    // always holds its one row.
    std::string objectName() {
        const Token* dot = peek(1);
        if (dot && dot->isSymbol(".")) {
            std::string schema = identifier();
            bool known = false;
            for (std::string_view s : kSchemas)
                known = known || schema == s;
            if (!known)
                raiseOracleError(1918, "user '" + schema + "' does not exist");
            ++pos_;
        }
        std::string name = identifier();
        if (name == "DUAL")
            raiseOracleError(1031, "insufficient privileges");
        return name;
    }

    void emitName(const std::string& name) { appendQuoted(out_, name); }

    // ( name [ASC|DESC] {, ...} )
    void columnList(bool ordered) {
        expectSymbol("(");
        out_ += " (";
        do {
            if (out_.back() != '(')
                out_ += ", ";
            emitName(identifier());
            if (ordered && (peekWord("ASC") || peekWord("DESC")))
                out_ += ' ' + upperAscii(tokens_[pos_++].source);
        } while (acceptSymbol(","));
        expectSymbol(")");
        out_ += ')';
    }

    void truncate() {
        expectWord("TABLE");
        out_ = "DELETE FROM ";
        emitName(objectName());
    }

    void drop() {
        for (std::string_view kind : {"TABLE", "INDEX", "VIEW"}) {
            if (!acceptWord(kind))
                continue;
            out_ = "DROP " + std::string(kind) + ' ';
            emitName(objectName());
            if (kind == "TABLE" && acceptWord("CASCADE"))
                expectWord("CONSTRAINTS");
            if (kind == "TABLE")
                acceptWord("PURGE");
            return;
        }
        unsupported();
    }

    void alterTable() {
        expectWord("TABLE");
        out_ = "ALTER TABLE ";
        emitName(objectName());
        expectWord("ADD");
        out_ += " ADD COLUMN ";
        bool parenthesised = acceptSymbol("(");
        if (peekWord("CONSTRAINT") || peekWord("PRIMARY") || peekWord("UNIQUE") ||
            peekWord("FOREIGN") || peekWord("CHECK")) {
            unsupported();
        }
        columnDefinition();
        if (parenthesised) {
            if (peek() && peek()->isSymbol(","))
                raiseUnsupported("ALTER TABLE ADD of several columns");
            expectSymbol(")");
        }
    }

    void create() {
        if (acceptWord("TABLE"))
            return createTable();
        bool unique = acceptWord("UNIQUE");
        if (!acceptWord("INDEX"))
            unsupported();
        out_ = unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
        emitName(objectName());
        expectWord("ON");
        out_ += " ON ";
        emitName(objectName());
        columnList(true);
    }

    void createTable() {
        out_ = "CREATE TABLE ";
        emitName(objectName());
        if (peekWord("AS"))
            raiseUnsupported("CREATE TABLE AS SELECT");
        expectSymbol("(");
        out_ += " (";
        do {
            if (out_.back() != '(')
                out_ += ", ";
            if (isTableConstraint())
                tableConstraint();
            else
                columnDefinition();
        } while (acceptSymbol(","));
        expectSymbol(")");
        out_ += ')';
    }

    bool isTableConstraint() const {
        size_t at = peekWord("CONSTRAINT") ? 2 : 0;
        return peekWord("PRIMARY", at) || peekWord("UNIQUE", at) || peekWord("FOREIGN", at) ||
               peekWord("CHECK", at);
    }

    void constraintName() {
        if (acceptWord("CONSTRAINT")) {
            out_ += "CONSTRAINT ";
            emitName(identifier());
            out_ += ' ';
        }
    }

    void tableConstraint() {
        constraintName();
        if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            out_ += "PRIMARY KEY";
            columnList(false);
        } else if (acceptWord("UNIQUE")) {
            out_ += "UNIQUE";
            columnList(false);
        } else if (acceptWord("FOREIGN")) {
            expectWord("KEY");
            out_ += "FOREIGN KEY";
            columnList(false);
            expectWord("REFERENCES");
            references();
        } else {
            expectWord("CHECK");
            check();
        }
    }

    void columnDefinition() {
        emitName(identifier());
        out_ += ' ';
        dataType();
        while (peek() && !peek()->isSymbol(",") && !peek()->isSymbol(")"))
            columnConstraint();
    }

    void columnConstraint() {
        constraintName();
        if (acceptWord("NOT")) {
            expectWord("NULL");
            out_ += " NOT NULL";
        } else if (acceptWord("NULL")) {
        } else if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            out_ += " PRIMARY KEY";
        } else if (acceptWord("UNIQUE")) {
            out_ += " UNIQUE";
        } else if (acceptWord("REFERENCES")) {
            references();
        } else if (acceptWord("CHECK")) {
            out_ += ' ';
            check();
        } else if (acceptWord("DEFAULT")) {
            out_ += " DEFAULT ";
            defaultValue();
        } else {
            unsupported();
        }
    }

    // REFERENCES table [(columns)] [ON DELETE CASCADE | ON DELETE SET NULL]
    void references() {
        out_ += " REFERENCES ";
        emitName(objectName());
        if (peek() && peek()->isSymbol("("))
            columnList(false);
        if (acceptWord("ON")) {
            expectWord("DELETE");
            if (acceptWord("CASCADE")) {
                out_ += " ON DELETE CASCADE";
            } else {
                expectWord("SET");
                expectWord("NULL");
                out_ += " ON DELETE SET NULL";
            }
        }
    }

    // The condition is written as it stands; words that are columns read the
    // same in SQLite, and a bind variable has no place in it.
    void check() {
        out_ += "CHECK (";
        expectSymbol("(");
        int depth = 1;
        bool first = true;
        for (; peek(); ++pos_) {
            const Token& token = tokens_[pos_];
            if (token.is(Token::Kind::Parameter))
                raiseOracleError(1027, "bind variables not allowed for data definition operations");
            depth += token.isSymbol("(") ? 1 : token.isSymbol(")") ? -1 : 0;
            if (depth == 0)
                break;
            if (!first)
                out_ += ' ';
            first = false;
            out_ += token.source;
        }
        expectSymbol(")");
        out_ += ')';
    }

    // A constant, NULL or SYSDATE, as Oracle's defaults of the plant's tables.
    void defaultValue() {
        const Token* token = peek();
        if (token && token->isSymbol("-") && peek(1) && peek(1)->is(Token::Kind::Number)) {
            out_ += '-';
            token = &tokens_[++pos_];
        }
        if (!token)
            raiseOracleError(936, "missing expression");
        if (token->is(Token::Kind::Number) || token->is(Token::Kind::String) ||
            token->isWord("NULL")) {
            out_ += token->source == "''" ? std::string_view("NULL") : token->source;
        } else if (token->isWord("SYSDATE")) {
            out_ += kSysdateDefault;
        } else {
            raiseUnsupported("DEFAULT other than a constant or SYSDATE");
        }
        ++pos_;
    }

    std::string number() {
        const Token* token = peek();
        if (token && token->isSymbol("*")) {
            ++pos_;
            return "38";
        }
        if (token && token->isSymbol("-")) {
            ++pos_;
            return '-' + number();
        }
        if (!token || !token->is(Token::Kind::Number))
            raiseOracleError(1727, "numeric precision specifier is out of range (1 to 38)");
        ++pos_;
        return std::string(token->source);
    }

    // (p[,s]) of a number, or nothing.
    std::string precision() {
        if (!acceptSymbol("("))
            return {};
        std::string text = '(' + number();
        if (acceptSymbol(","))
            text += ',' + number();
        expectSymbol(")");
        return text + ')';
    }

    // (n [BYTE|CHAR]) of a text; CHAR length semantics become a word of the
    // declared type, which SQLite keeps.
    std::string length(bool charSemantics, std::string_view fallback) {
        if (!acceptSymbol("(")) {
            if (fallback.empty())
                raiseOracleError(906, "missing left parenthesis");
            return std::string(fallback);
        }
        std::string n = number();
        if (acceptWord("CHAR"))
            charSemantics = true;
        else
            acceptWord("BYTE");
        expectSymbol(")");
        return std::string(charSemantics ? " CHAR(" : "(") + n + ')';
    }

    void dataType() {
        const Token* token = peek();
        if (!token || !token->is(Token::Kind::Word))
            raiseOracleError(902, "invalid datatype");
        const std::string type = upperAscii(token->source);
        ++pos_;
        if (type == "NUMBER" || type == "DECIMAL" || type == "NUMERIC" || type == "DEC") {
            out_ += "NUMBER" + precision();
        } else if (type == "INTEGER" || type == "INT" || type == "SMALLINT") {
            out_ += "NUMBER(38)";
        } else if (type == "FLOAT" || type == "REAL" || type == "BINARY_DOUBLE" ||
                   type == "BINARY_FLOAT") {
            precision();
            out_ += "FLOAT";
        } else if (type == "DOUBLE") {
            expectWord("PRECISION");
            out_ += "FLOAT";
        } else if (type == "VARCHAR2" || type == "VARCHAR" || type == "NVARCHAR2") {
            out_ += "VARCHAR2" + length(type == "NVARCHAR2", "");
        } else if (type == "CHAR" || type == "NCHAR") {
            out_ += "CHAR" + length(type == "NCHAR", "(1)");
        } else if (type == "DATE") {
            out_ += "DATE";
        } else if (type == "TIMESTAMP") {
            precision();
            out_ += "TIMESTAMP";
        } else if (type == "CLOB" || type == "NCLOB") {
            out_ += "CLOB";
        } else if (type == "BLOB") {
            out_ += "BLOB";
        } else if (type == "RAW") {
            precision();
            out_ += "BLOB";
        } else {
            raiseOracleError(902, "invalid datatype");
        }
    }
};

}  // namespace

bool isDdl(const std::vector<Token>& significant) {
    const Token& first = significant[0];
    if (SqlParser::isParsedDdl(significant))
        return false;
    return first.isWord("CREATE") || first.isWord("DROP") || first.isWord("ALTER") ||
           first.isWord("TRUNCATE");
}

Translation translateDdl(const std::vector<Token>& significant) {
    std::vector<Token> statement = significant;
    if (!statement.empty() && statement.back().isSymbol(";"))
        statement.pop_back();
    return DdlReader(statement).translate();
}

}  // namespace db::sqlite
