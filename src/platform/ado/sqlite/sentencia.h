#pragma once
// The rewrite rules applied to the tokens of one statement, on the structure
// the statement reader finds in them.
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sql/division.h"
#include "platform/ado/sql/estructura.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <optional>

namespace ado::sqlite {

// The adapter works on the shared SQL tokens.
using namespace ado::sql;

class Sentenciador {
public:
    Sentenciador(const Tokens& tokens, const ContextoAdaptacion& contexto);

    // Applies every rule; false, with Error(), when the statement cannot run
    // on SQLite. Type hints of the select list go to `tiposPorAlias`. The
    // tokens are a part of a text AdaptarSqlServer let through: no deeper
    // than kProfundidadMaxima.
    bool Adaptar(QMap<QString, int>& tiposPorAlias);
    QString Error() const { return error_; }
    QString Texto() const;

    // Navigation over the significant tokens left (-1: none).
    int Primera() const { return Sig(-1); }
    int Sig(int i) const;
    int Ant(int i) const;
    bool Es(int i, const char* palabra) const;
    // The dotted name that follows `i`, each part as a double-quoted
    // identifier; `fin` gets the index of its last token.
    QString NombreTras(int i, int* fin = nullptr) const;
    void Reescribir(int i, const QString& texto);

private:
    struct Pieza {
        Token t;
        QString envuelve;   // written before everything else of the token (a query put in parentheses)
        QString prefijo;    // written right before it
        QString salida;     // what is written for the token
        QString sufijo;     // written right after it
        QString cierra;     // written after everything else of the token
        int prof = 0;       // parenthesis depth (a parenthesis: the outer one)
        int pareja = -1;    // the matching parenthesis
        bool quitado = false;
        bool delTop = false;   // taken out as the count of a TOP, still written where the count goes
    };
    // A TOP read at its SELECT, written at the end, once every other rule
    // has written the tokens it takes its text from.
    struct Corte {
        int select = -1;
        int ultimo = -1;               // the last token of the SELECT's query
        int cuentaDesde = -1, cuentaHasta = -1;   // the count, "(...)" or a number
        bool rama = false;             // a branch of a compound: read as a table of its own
        bool comprobar = false;        // the count is known only when it runs: refused there if negative
        bool empates = false;          // WITH TIES
        int lista = -1, finLista = -1; // the select list
        int orden = -1;                // its ORDER (WITH TIES)
        QVector<TerminoOrden> terminos;
        QVector<bool> porNombre;       // each term names a result column (a position or an alias)
    };
    struct Rango {
        int ini = -1;
        int fin = -1;
        bool Valido() const { return ini >= 0 && fin >= ini; }
    };

    bool Prohibidos();
    void QuitarDbo();
    void QuitarSugerencias();
    void Funciones();
    void AliasIguales();
    void ColumnasDeDerivadas();
    bool Top();
    bool LeerEmpates(Corte& c, int expresion, const Rama& r);
    bool Desplazamientos();
    void RamasEntreParentesis();
    void Precedencia();
    void EscribirCortes();
    void NumerarParametros();
    QString TextoEmpates(const Corte& c) const;
    QString Cuenta(const Corte& c) const;
    void Tipos(QMap<QString, int>& tiposPorAlias);
    void Concatenar();
    void Cotejar();
    void Borrar();
    void Identidad();

    void Quitar(int desde, int hasta);
    // The text written for the tokens [desde, hasta).
    QString Tramo(int desde, int hasta, bool conTop = false) const;
    // A count [desde, hasta] of TOP, OFFSET or FETCH: false (and the error)
    // when it is written negative; `dinamica` when only its run tells.
    bool RevisarCuenta(int desde, int hasta, const QString& clausula, bool& dinamica);
    // The use of a query: what a branch in parentheses stands for is its
    // compound's.
    Expresion::Uso UsoDe(int expresion) const;
    bool EsTipo(int i, TipoToken tipo) const { return i >= 0 && p_[i].t.tipo == tipo; }
    bool EsComparacion(int i) const;
    Rango PrimarioQueTermina(int i) const;
    Rango PrimarioQueEmpieza(int i) const;
    int NombreDeLlamada(const Rango& r) const;   // function name index of a call, else -1
    bool EsTexto(const Rango& r) const;
    bool ExpresionTexto(int ini, int fin) const;
    bool CasoTexto(int caso, int fin) const;
    bool SubconsultaTexto(int abre) const;
    QString CotejoDe(const Rango& r) const;

    // The declared kind of the column a reference [ini, fin] names, found in
    // the tables and views of the query that holds it (then of the queries
    // around it), as far as the tokens tell; nothing when they do not.
    std::optional<ClaseColumna> ClaseDeColumna(int ini, int fin) const;
    std::optional<ClaseColumna> ClaseDeArgumento(int coma, int cierra) const;
    struct Origen {              // an item of a FROM clause
        QString esquema, objeto; // a table or view by name; objeto empty: none the context knows
        QString alias;
        int abre = -1;           // a derived table: its "("
        bool comun = false;      // a common table expression of the statement
    };
    enum class Hallazgo { No, Si, NoSe };
    struct Busqueda {
        Hallazgo h = Hallazgo::No;
        std::optional<ClaseColumna> clase;
    };
    struct ItemColumna {         // an item of a select list, by the column it gives
        int ini = -1, fin = -1;  // its expression
        QString nombre;          // the column it gives (ClaveDeNombre); empty: none by a name
        bool estrella = false;   // "*" or "q.*" (calificador q)
        QString calificador;
    };
    QStringList PartesDeNombre(int ini, int fin) const;
    Origen OrigenDe(const ItemFrom& f) const;
    QVector<Origen> OrigenesDe(int expresion, int rama) const;
    QVector<Origen> OrigenesDeSentencia() const;
    QVector<ItemColumna> ListaDe(const Rama& r) const;
    Busqueda EnOrigenes(const QVector<Origen>& origenes, const QStringList& partes) const;
    Busqueda EnOrigen(const Origen& o, const QString& columna) const;
    const ObjetoDeclarado* Declarado(const Origen& o) const;
    Busqueda EnDerivada(int abre, const QString& columna) const;
    const QSet<QString>& Comunes() const;

    QVector<Pieza> p_;
    const ContextoAdaptacion& contexto_;
    Tokens originales_;                        // the tokens as they came
    Estructura lectura_;                       // their structure
    QHash<int, QString> tipoConvert_;          // CONVERT name index -> type text
    QVector<int> getdate_;                     // GETDATE name indexes
    QVector<int> identidad_;                   // @@IDENTITY indexes
    QVector<QPair<int, QString>> limites_;     // LIMIT to write after a token
    QVector<Corte> cortes_;
    QString error_;
    mutable std::optional<QSet<QString>> comunes_;   // names of the statement's common table expressions
    mutable int profundidad_ = 0;                     // ClaseDeColumna inside itself
};

}  // namespace ado::sqlite
