#pragma once

#include <QVBoxLayout>

#include "framework/DBGrid.h"
#include "framework/GridTableView.h"
#include "framework/HandlerGuard.h"
#include "framework/TF_EntryGrid5.h"

// A list-and-edit screen over the demo plant's products, as the pre-label
// screens descend from the base window.
class TF_Produtos : public framework::TF_EntryGrid5 {
public:
    explicit TF_Produtos(std::vector<std::string> statement = defaultStatement()) {
        setObjectName("F_Produtos");
        setWindowTitle("Produtos");
        MainTable.sql().assign(std::move(statement));
        auto* layout = new QVBoxLayout(Panel_Client);
        Grid = new framework::DBGrid(MainTable,
                                     {{"SEQUENCIAL_PRODUTO", "Seq.", 60},
                                      {"CODIGO_PRODUTO", "Código", 80},
                                      {"DESCRICAO", "Descrição", 260},
                                      {"PESO_LIQUIDO", "Peso", 70}},
                                     Panel_Client);
        Grid->setObjectName("Grid");
        layout->addWidget(Grid);
        connect(Grid, &framework::DBGrid::titleClicked, this, [this](int column) {
            framework::runGuarded([this, column] { CliqueTitulo(*Grid, column); });
        });
        resize(640, 400);
    }

    static std::vector<std::string> defaultStatement() {
        return {"SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO",
                "  FROM VORNA_VEN.PRODUTO", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                "ORDER BY SEQUENCIAL_PRODUTO"};
    }
};
