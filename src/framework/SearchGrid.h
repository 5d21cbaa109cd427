#pragma once

class QTableView;

namespace framework {

// The result grid of the search dialogs: read-only, bold clickable titles that
// highlight under the mouse, a row indicator, whole rows selected, columns
// fitted to their content whenever the rows are reloaded.
void prepareSearchGrid(QTableView& grid);

}  // namespace framework
