#pragma once

#include "framework/TF_Relatorio_Default5.h"

namespace framework {

class DBGrid;
class GridTableView;
struct GridColumn;

// The listing report of a grid: one title and one data-bound text per grid
// column, left to right with the grid's widths; landscape when the columns do
// not fit a portrait page; columns that still do not fit are left out.
class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();

    ReportBand ColumnHeaderBand1;
    ReportBand DetailBand1;

    void CriaRelatorio(DBGrid& grid);
    // The table view and the banded view (which prints only its visible columns).
    void CriaRelatorio(GridTableView& view);

protected:
    std::vector<ReportBand*> columnHeaderBands() override { return {&ColumnHeaderBand1}; }
    ReportBand* detailBand() override { return &DetailBand1; }

private:
    void adicionarColuna(const GridColumn& column, bool fromView);
    void mudarParaPaisagem();
};

}  // namespace framework
