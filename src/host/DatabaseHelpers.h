#pragma once

#include <optional>
#include <string>

#include "db/Value.h"

namespace host {

// Small questions every subsystem asks the database. Each runs one statement
// on its own short-lived query and keeps nothing between calls, so any thread
// may call them.

// The server's date and time as a day count.
double obterDataHoraServidor();

// The next value of a sequence; every failure reads
// "Sequence <name> não existe!".
double obterProximoSequencial(const std::string& sequence);

// The session's company code (an integer).
db::Value obterEmpresaConectada();

// The company's name in capitals (letters a to z only); "<Todas>" for codes
// of 0 or less; "" when there is no such company.
std::string obterNomeEmpresa(double empresa);

// The bytes of the session company's logo picture, or none. Never raises.
std::optional<std::string> obterLogotipoEmpresa();

// The first field of the first row of "SELECT column FROM table WHERE
// keyColumn = :1 [AND (condition)]", null when there is no row. The names and
// the condition are program constants, never user input.
db::Value obterValorCampo(const std::string& table, const std::string& column,
                          const std::string& keyColumn, const std::string& condition,
                          const db::Value& key);

// Stamps the layout's last use, on the caller's own database alias.
void registrarUsoLayout(const std::string& databaseName, double idLayout);

// Reads and consumes the host's parameter rows of the session table: one
// "NAME=VALUE" line per row in order, each followed by CR LF.
std::string lerParametrosSessao();

}  // namespace host
