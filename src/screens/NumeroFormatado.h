#pragma once

#include <QString>

namespace screens {

// Pictures of the screens' grids with the regional separators: ",0" (whole
// number with groups) and ",0.00" (two decimals with groups).
QString formatarInteiroAgrupado(double value);
QString formatarDuasCasasAgrupado(double value);

}  // namespace screens
