#pragma once

#include "db/Query.h"

namespace screens {

// The steps the product and quantity screens' print runs share.

// Asks before anything is generated; true only for Yes.
bool confirmarEnvioImpressora();
void avisarImpressaoFinalizada();
// Reopens `Q_Layout` on the layout row of the id. A missing or inactive
// layout warns the operator and gives false.
bool abrirLayoutAtivo(db::Query& Q_Layout, double idLayout);

}  // namespace screens
