#pragma once

#include "db/Query.h"
#include "db/Value.h"

namespace screens {

class TF_PreEtiqueta;

// The steps the product and quantity screens' print runs share.

// Asks before anything is generated; true only for Yes.
bool confirmarEnvioImpressora();
// Reopens `Q_Layout` on the layout row of the id. A missing or inactive
// layout warns the operator and gives false.
bool abrirLayoutAtivo(db::Query& Q_Layout, double idLayout);
// The company a label prints: the current line's, or the session's for a
// line that has none.
db::Value empresaDaLinhaAtual(TF_PreEtiqueta& overview);

}  // namespace screens
