#pragma once
// FrmFiltros: the view designer's state and its public methods (saved-view
// rows, SQL views, the SELECT/WHERE/ORDER BY builders and the entry points a
// host calls). The designer's window (FrmFiltrosVentana) shows and edits
// this state; MostrarDisenador shows it.
#include "audit/definicion_vista.h"
#include "audit/sql_vista.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ado {
class Connection;
}

namespace db {
class TransaccionDB;
}

namespace audit {

class FrmFiltros;

// The designer over a state, shown modally on the criteria tab (`pestana` 2)
// or on its first tab; returns when it is hidden. The real one is the
// designer's window; a test may put another in its place (ui::Reemplazo).
class Disenador {
public:
    virtual ~Disenador() = default;
    virtual void Mostrar(FrmFiltros& estado, int pestana) = 0;
};

// Shows the designer in force over `estado`.
void MostrarDisenador(FrmFiltros& estado, int pestana);

class FrmFiltros {
public:
    FrmFiltros();

    // ---- public variables ------------------------------------------------------
    QString Tabla;
    QString CamposObligatorios;   // names joined by "¦"
    QString Proceso;              // default: the executable's name
    QString SQL;
    QString CamposUsuario;        // one stored criterion handed to the criteria grid
    QString retSql, retNombreVista, retWhere, retOrderBy;
    bool GrabarSinAviso = false;
    // The designer's window is on screen for this state: the ask-filters road
    // of VTP_Sql does not show it a second time.
    bool DisenadorEnPantalla = false;
    // The designer's window was shown for this state (views may have been
    // saved or deleted there).
    bool DisenadorMostrado = false;

    // The view in the designer: the name combo's text and the controls' state.
    QString cboFiltros;
    DefinicionVista vista;

    // ---- saved-view rows ----------------------------------------------------------
    QString CrearValorAux() const;
    // Writes or deletes the row `Campo` of this process. A key that belongs to
    // another process is refused with a message. False when a step failed.
    bool GrabaCfgEsp(const QString& Campo, const QString& Valor, const QString& ValorAux, int EsPolitica,
                     const QString& Grupo, bool UsaTrim, bool Delete);
    // VALOR of the row `Campo` of this process (one blank when missing, empty
    // when the connection is closed) and its VALORAUX.
    QString CfgEspecial(const QString& Campo, QString& ValorAux) { return CfgEspecial(Campo, ValorAux, nullptr); }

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

    // The columns of `Tabla` as the one-row probe sees them; `sondaFallida`
    // tells whether the probe could run.
    ColumnasFuente SondearColumnas() const;
    bool SondaFallida() const { return sondaFallida_; }
    // Why a criterion on `campo` cannot filter a view that asks for filters
    // and shows `campos`; empty when it can.
    static QString CriterioFueraDeLaVista(const QString& campo, const QStringList& campos);
    // Why `nombre` cannot name a saved view of this process (the save's rules:
    // characters, length, another view's key or SQL view); empty when it can.
    QString NombreRechazado(const QString& nombre) const;

    // The saved view a name reaches. The settings table finds the key by its
    // own collation, the engine finds the SQL view by its own rule for names:
    // the name is that view only when the engine takes both SQL views as one
    // object. Save, run and delete all ask here.
    struct VistaDelNombre {
        bool leida = false;    // the settings table could be read
        QString guardada;      // the name of the view row the key reaches, as stored; empty: none
        QString programa;      // the program that row belongs to
        bool misma = false;    // it is a view of `proceso`, and the one `nombre` names
    };
    VistaDelNombre BuscarVista(const QString& nombre, const QString& proceso) const;
    // The same, for the view row (`clave`, `programa`) the key already reached.
    static VistaDelNombre VistaAlcanzada(const QString& nombre, const QString& clave, const QString& programa,
                                         const QString& proceso);
    // Two view names of `proceso` share one SQL view: the engine takes their
    // SQL view names as one object.
    static bool MismaVistaSql(const QString& a, const QString& b, const QString& proceso);
    // The mandatory fields (CamposObligatorios and the paging column menu).
    QStringList Obligatorios() const;

private:
    QString TablaConfiguracion() const;
    // CfgEspecial, also giving the row's key as stored (empty without a row).
    QString CfgEspecial(const QString& Campo, QString& ValorAux, QString* Clave);
    bool Ejecutar(const QString& sentencia, bool mostrarError = true) const;
    // The view in the designer can be stored and read back as it is, and its
    // advanced query is one SELECT; otherwise the operator is told why.
    bool VistaGrabable() const;
    // The SQL view of the view in the designer, inside the caller's
    // transaction `t` (its cause of failure set there; null: none).
    bool CrearVistaSql(db::TransaccionDB* t);
    // The names of this process's saved views, read without a message;
    // nullopt when they could not be read.
    std::optional<QStringList> NombresGuardados() const;
    // The declared width of a text column; 0 when unknown.
    int LargoColumna(const QString& tabla, const QString& columna) const;
    // After a link lost at the commit of a save (or delete: `guardada`
    // false): whether `cnn` holds the view as it was to be left, with
    // `valorAux` and the favourite marker as `favorita` says; nothing when it
    // cannot be read (TransaccionDB::Confirmar asks).
    std::optional<bool> VistaComoQuedo(ado::Connection& cnn, const QString& nombre, bool guardada,
                                       const QString& valorAux, bool favorita) const;

    mutable bool sondaFallida_ = false;   // the last column probe could not run
    bool avisado_ = false;                // the failure was already told to the operator
};

// The names of this process's saved views and its favourite (the last
// favourite marker read), as the window's and the designer's lists read them.
struct ListaVistas {
    QStringList nombres;
    QString favorita;
};
ListaVistas LeerListaVistas(const QString& proceso);
// What the operator is told when asked to delete a view that is not saved.
QString BorradoDeVistaNoGuardada(const QString& nombre);

}  // namespace audit
