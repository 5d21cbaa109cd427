#include "screens/ClarearCor.h"

#include <algorithm>
#include <cmath>

namespace screens {

QColor clarearCor(const QColor& cor, int percent) {
    const int clamped = std::clamp(percent, 0, 100);
    const double luminance = std::round(clamped * 255.0 / 100.0);
    const QColor hsl = cor.toHsl();
    return QColor::fromHslF(std::max(hsl.hslHueF(), 0.0f), hsl.hslSaturationF(),
                            static_cast<float>(std::min(luminance, 240.0) / 240.0))
        .toRgb();
}

}  // namespace screens
