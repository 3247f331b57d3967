#pragma once
// FrmFiltros: the view designer's state and its public methods (saved-view
// rows, SQL views, the SELECT/WHERE/ORDER BY builders and the entry points a
// host calls). The designer's window works on this state; until it exists,
// MostrarDisenador tells the operator it is not available.
#include "audit/definicion_vista.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace audit {

class FrmFiltros {
public:
    FrmFiltros();

    // ---- public variables ------------------------------------------------------
    QString Tabla;
    QString CamposObligatorios;   // names joined by "¦"
    QString Proceso;              // default: the executable's name
    QString SQL;
    QString retSql, retNombreVista, retWhere, retOrderBy;
    bool GrabarSinAviso = false;

    // The view in the designer: the name combo's text and the controls' state.
    QString cboFiltros;
    DefinicionVista vista;

    // Shows the designer modally on the criteria tab (`pestana` 2) or on its
    // first tab; returns when it is hidden. Replaceable (the designer window
    // installs itself; tests script it).
    static std::function<void(FrmFiltros&, int pestana)>& MostrarDisenador();

    // ---- saved-view rows ----------------------------------------------------------
    QString CrearValorAux() const;
    // Writes or deletes the row `Campo` of this process. A key that belongs to
    // another process is refused with a message. False when a step failed.
    bool GrabaCfgEsp(const QString& Campo, const QString& Valor, const QString& ValorAux, int EsPolitica,
                     const QString& Grupo, bool UsaTrim, bool Delete);
    // VALOR of the row `Campo` of this process (one blank when missing, empty
    // when the connection is closed) and its VALORAUX.
    QString CfgEspecial(const QString& Campo, QString& ValorAux);

    // ---- views -------------------------------------------------------------------
    QString VTP_Nombre(QString& NombreConsulta, QString& ElProceso) const;
    QString VTP_Nombre() const;
    bool VTP_CrearVista();
    QString VTP_Sql(const QString& NombreConsulta, const QString& ProcesoVista);
    QString VTP_SqlDesdeVista(QString NombreConsulta, QString ProcesoVista) const;
    QString VTP_Campos(const QString& NombreConsulta, const QString& ProcesoVista) const;
    bool VTP_PideFiltros(const QString& NombreConsulta, const QString& ElProceso) const;
    void obtieneRet() {}

    // Loads the saved view named in cboFiltros into the designer's state.
    void AsignarDatos();
    // Saves the view in the designer under cboFiltros: its rows, its favourite
    // marker as `favorita` says, and its SQL view, all or nothing.
    bool GrabarVista(bool favorita);
    // Deletes the view, its favourite marker and its SQL view.
    bool BorrarVista(const QString& nombre);

    // ---- builders -------------------------------------------------------------------
    QString CreaSQL(bool IncluyeWhere);
    QString ObtieneWhere(bool IncluyeWhere) const;
    QString ObtieneOrderBy() const;
    void RepCtrl_VerUltimo();

private:
    QString TablaConfiguracion() const;
    bool Ejecutar(const QString& sentencia, bool mostrarError = true) const;
    QStringList Obligatorios() const;
    // The view in the designer can be stored and read back as it is, and its
    // advanced query is one SELECT; otherwise the operator is told why.
    bool VistaGrabable() const;
};

// The names of this process's saved views and its favourite (the last
// favourite marker read), as the window's and the designer's lists read them.
struct ListaVistas {
    QStringList nombres;
    QString favorita;
};
ListaVistas LeerListaVistas(const QString& proceso);

}  // namespace audit
