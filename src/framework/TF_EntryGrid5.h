#pragma once

#include <QDialog>
#include <QStyle>

#include "db/Query.h"
#include "db/UpdateSql.h"

class QMenu;
class QToolButton;
class QAction;
class QWidget;

namespace framework {

class DBGrid;
class DatasetTableModel;
class GridTableView;
class GridBandedTableView;
class TF_FiltroGlobal2;

// The base window of every list-and-edit screen: toolbar, popup menu, the
// user's rights, the remembered filter, the listing report and sorting by
// column title. Descendants give MainTable its statement, add their grids to
// Panel_Client and replace the handlers they extend.
class TF_EntryGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    QToolButton* B_Novo;
    QToolButton* B_Altera;
    QToolButton* B_Exclui;
    QToolButton* B_Localiza;
    QToolButton* B_Pesquisa_Principal;
    QToolButton* B_Filtro;
    QToolButton* B_Print;
    QToolButton* B_Sair;
    QMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* Sair1;
    QWidget* Panel_Client;

    db::Query MainTable{"Data_Base"};
    db::UpdateSql UPD_MainTable;
    db::Query Q_Criterio_Filtro2{"Data_base"};
    db::UpdateSql Upd_Criterio;

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    DBGrid* Grid = nullptr;
    GridTableView* cxGridTV = nullptr;
    GridBandedTableView* cxGridBandTV = nullptr;

    void Ativa_Desativa_Botoes();
    void CliqueTitulo(DBGrid& grid, int column);
    void CliqueTituloCxGrid(GridTableView& view, int column);

    // Empties `target` and copies every row of `source` into it, field by position.
    static void copiarCriterios(db::Dataset& target, db::Dataset& source);

protected:
    virtual void FormShow();
    virtual void FormClose();
    virtual void B_SairClick();
    virtual void B_PrintClick();
    virtual void B_FiltroClick();
    virtual void B_LocalizaClick();
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void MainTableAfterOpen() { Ativa_Desativa_Botoes(); }
    virtual void MainTableAfterPost() { Ativa_Desativa_Botoes(); }
    virtual void MainTableAfterDelete() { Ativa_Desativa_Botoes(); }

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* addButton(const char* name, const char* hint, QStyle::StandardPixmap glyph);
    QAction* addMenuItem(const char* name, QToolButton* button, const QKeySequence& shortcut);
    void buildToolbar(QWidget* strip);
    void buildPopupMenu();
    void retranslate();
    void readRights();
    void reorder(db::Query& query, const std::string& fieldName, const std::string& direction);
};

}  // namespace framework
