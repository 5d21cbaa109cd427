#pragma once

#include <string>

#include "labels/engine/PrintJournal.h"

// The journal row of a new pre-label of the demo's product layout for
// `porta`: both numbers drawn from their sequences, the box number the
// pre-label's.
labels::JournalEntry registroDeNovaPreEtiqueta(const std::string& porta);

// A pre-label of the demo's first pre-label's product, family and line, with
// its queued journal row for `porta` in the same transaction, as the product
// screen records them on "Data_Base".
labels::JournalEntry registrarPreEtiqueta(const std::string& porta, const std::string& estacao);
