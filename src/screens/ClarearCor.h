#pragma once

#include <QColor>

namespace screens {

// The colour with its luminance replaced by `percent` (clamped to 0..100) of
// the full scale, on the 0..240 hue-luminance-saturation scale of the
// platform's colour utility: 85 gives 217, 90 gives 230.
QColor clarearCor(const QColor& cor, int percent);

}  // namespace screens
