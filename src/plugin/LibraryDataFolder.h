#pragma once

#include <QString>

namespace plugin {

// The folder of the grid texts file "traducaodevexpress.ini": beside the
// running program when one lies there, as plants have always placed it, else
// the data folder installed with this library.
QString pastaTraducaoGrades();

}  // namespace plugin
