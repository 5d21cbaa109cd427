#pragma once

class QPagedPaintDevice;
class QPainter;

namespace framework {

// Begins painting a report on a printer or a file. A printer or file that
// cannot be opened raises a GeneralError saying which, so the user hears of a
// print that never started.
void iniciarImpressao(QPainter& painter, QPagedPaintDevice& device);

}  // namespace framework
