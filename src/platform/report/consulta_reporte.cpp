#include "platform/report/consulta_reporte.h"

#include "platform/ado/connection.h"
#include "platform/ado/cursor.h"
#include "platform/ado/sql/compuesta.h"
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sql/consulta.h"
#include "platform/ado/tipos.h"
#include "platform/report/formula_seleccion.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace report {

namespace {

using ado::sql::Corchetes;

struct TablaProbada {
    QString nombre;                     // as the layout declares it
    QString escrita;                    // as the statement names it: its alias in the source, if any
    QString probada;                    // what is read for its columns
    QHash<QString, QString> columnas;   // folded name -> real name
};

QString Clave(const QString& s) { return s.trimmed().toCaseFolded(); }

// A field's key: table and column folded, a character no name holds between.
QString ClaveCampo(const Contenido& c) { return Clave(c.tabla) + QChar(0) + Clave(c.columna); }

QString ErrorLinea(const DisenoReporte& d, int linea, const QString& detalle) {
    return ErrorDeLinea(d.archivo, linea, detalle);
}

// The source read into FROM and WHERE texts. A bare name (dotted parts
// allowed) is re-quoted part by part, and so is a plain SELECT: only "*",
// "t.*" and column names in its list, real tables in its FROM (aliases
// allowed), no DISTINCT, GROUP BY, HAVING or WINDOW; the layout's fields
// then stand in for its list. Any other SELECT, a compound one (UNION,
// EXCEPT, INTERSECT at its top level) or one opening with WITH, is read
// whole as one derived table, so what its list does stays done and the
// caller's formula and sort fields restrict all of its rows. A TOP, LIMIT or
// OFFSET of its own is read as written: it takes the rows under the source's
// own ORDER BY (else under the report's order) first, and the formula then
// restricts those rows.
struct TablaDeFrom {
    QString nombre;    // the last part of its name, as the engine reads it
    QString escrito;   // its name as written
    QString alias;     // empty without one
};

struct Origen {
    QString from;
    QString where;
    QString nombreSimple;   // the last part of a bare name; the first table of a SELECT
    bool derivada = false;  // `cuerpo` is read as one table named after the declared one
    QString motivo;         // what makes it one derived table, for a refusal
    QString prefijo;        // the WITH clause, put before the whole statement
    QString cuerpo;
    // Its cut, without an ORDER BY of its own: taken from `cuerpo` under the
    // report's order before the formula reads the rows. With one, `cuerpo`
    // keeps its cut and its order.
    QString top;            // its TOP clause
    bool empates = false;   // TOP ... WITH TIES
    QString cola;           // its LIMIT / OFFSET
    bool cortada = false;   // it cuts its rows (a TOP, LIMIT or OFFSET of the whole source)
    QVector<TablaDeFrom> tablas;   // the tables of a plain SELECT's FROM
};

// The parts of a dotted name from token `i` on ([dbo].[t] -> dbo, t);
// `fin` gets the token after it. Empty when no name stands there.
QStringList NombrePunteado(const ado::sql::Consulta& c, qsizetype i, qsizetype& fin) {
    const QVector<ado::sql::Token>& t = c.Tokens();
    QStringList partes;
    for (i = c.Siguiente(i);; i = c.Siguiente(i + 1)) {
        if (i >= c.Cantidad() || !t.at(i).EsNombre() || !t.at(i).Cerrado()) {
            fin = i;
            return {};
        }
        partes << t.at(i).Nombre();
        i = c.Siguiente(i + 1);
        if (i >= c.Cantidad() || t.at(i).tipo != ado::sql::TipoToken::Punto) {
            fin = i;
            return partes;
        }
    }
}

// The first table the source reads: the name after its FROM, or, when a
// sub-query stands there (or a compound opens with one), the first one named
// after a FROM inside it.
QString PrimeraTabla(const ado::sql::Consulta& c) {
    for (qsizetype i = c.from >= 0 ? c.from : 0; i < c.finSentencia; ++i) {
        if (!c.Tokens().at(i).Es("FROM")) continue;
        qsizetype fin = 0;
        const QStringList partes = NombrePunteado(c, i + 1, fin);
        if (!partes.isEmpty()) return partes.last();
    }
    return {};
}

// The tables of the FROM of the branch that `select` begins, each with its
// alias, as the statement reader finds them; nothing when it reads anything
// else (a sub-query, a function, a VALUES list, APPLY).
std::optional<QVector<TablaDeFrom>> TablasDeFrom(const ado::sql::Consulta& c) {
    const ado::sql::Estructura& l = c.Lectura();
    const int e = l.ExpresionDe(c.select);
    const int r = l.RamaDe(e, c.select);
    if (r < 0) return std::nullopt;
    const ado::sql::Rama& rama = l.Expresiones()[e].ramas[r];
    if (rama.select != c.select || !rama.fromLlano) return std::nullopt;
    QVector<TablaDeFrom> tablas;
    for (const ado::sql::ItemFrom& f : rama.origenes) {
        const ado::sql::Token& ultimo = c.Tokens().at(l.Anterior(f.finNombre));
        QString alias;
        if (f.alias >= 0) {
            const ado::sql::Token& a = c.Tokens().at(f.alias);
            alias = ado::sql::NombreDeAlias(a);
        }
        tablas << TablaDeFrom{ultimo.Nombre(), c.Tramo(f.nombre, f.finNombre).trimmed(), alias};
    }
    return tablas;
}

// The significant tokens of [desde, hasta).
QVector<qsizetype> Significativos(const ado::sql::Consulta& c, qsizetype desde, qsizetype hasta) {
    QVector<qsizetype> r;
    for (qsizetype i = c.Siguiente(desde); i < hasta; i = c.Siguiente(i + 1)) r << i;
    return r;
}

// The column a select-list expression names (t.c -> c); empty for "*",
// "t.*" and anything else that is no dotted column name.
QString ColumnaNombrada(const ado::sql::Consulta& c, qsizetype desde, qsizetype hasta) {
    const QVector<qsizetype> s = Significativos(c, desde, hasta);
    if (s.isEmpty() || s.size() % 2 == 0) return {};
    for (qsizetype k = 0; k < s.size(); ++k) {
        const ado::sql::Token& t = c.Tokens().at(s.at(k));
        if (k % 2 == 1 ? t.tipo != ado::sql::TipoToken::Punto : !t.EsNombre() || !t.Cerrado()) return {};
    }
    return c.Tokens().at(s.last()).Nombre();
}

// "*" or "t.*".
bool EsTodas(const ado::sql::ItemSelect& item) { return item.estrella; }

// The name of an item's result column; empty when it has none of its own.
QString NombreDeItem(const ado::sql::Consulta& c, const ado::sql::ItemSelect& item) {
    if (item.alias < 0) return ColumnaNombrada(c, item.expresion, item.finExpresion);
    const ado::sql::Token& a = c.Tokens().at(item.alias);
    return ado::sql::NombreDeAlias(a);
}

// What makes a SELECT more than rows of its FROM tables: the first thing
// of its list or clauses that does; empty for a plain one.
QString MotivoDerivada(const ado::sql::Consulta& c, QVector<TablaDeFrom>& tablas) {
    const qsizetype tras = c.Siguiente(c.select + 1);
    if (tras < c.Cantidad() && c.Tokens().at(tras).Es("DISTINCT")) return QStringLiteral("DISTINCT");
    if (c.groupBy >= 0) return QStringLiteral("GROUP BY");
    if (c.having >= 0) return QStringLiteral("HAVING");
    if (c.window >= 0) return QStringLiteral("WINDOW");
    for (const ado::sql::ItemSelect& item : c.items) {
        if (EsTodas(item)) continue;
        const QString columna = ColumnaNombrada(c, item.expresion, item.finExpresion);
        if (columna.isEmpty() || Clave(NombreDeItem(c, item)) != Clave(columna))
            return QStringLiteral("la columna \"%1\"").arg(c.Tramo(item.desde, item.hasta).simplified());
    }
    const std::optional<QVector<TablaDeFrom>> leidas = TablasDeFrom(c);
    if (!leidas) return QStringLiteral("una consulta o función en su FROM");
    tablas = *leidas;
    return {};
}

// A source read whole gives columns that fields can name: each with a name
// of its own, none twice.
bool NombresDeColumnas(const ado::sql::Consulta& c, QString& detalle) {
    QSet<QString> vistos;
    for (const ado::sql::ItemSelect& item : c.items) {
        if (EsTodas(item)) continue;
        const QString nombre = NombreDeItem(c, item);
        if (nombre.trimmed().isEmpty()) {
            detalle = QStringLiteral("la columna \"%1\" del origen no tiene nombre: désele uno con AS.")
                          .arg(c.Tramo(item.desde, item.hasta).simplified());
            return false;
        }
        if (vistos.contains(Clave(nombre))) {
            detalle = QStringLiteral("el origen da dos columnas llamadas \"%1\": désele a cada una un nombre propio con AS.")
                          .arg(nombre);
            return false;
        }
        vistos.insert(Clave(nombre));
    }
    return true;
}

bool LeerSelect(const ado::sql::Consulta& c, Origen& o, QString& detalle) {
    const bool compuesta = ado::sql::EsCompuesta(c);
    if (c.from < 0 && !compuesta) {
        detalle = QStringLiteral("el origen SELECT no tiene FROM.");
        return false;
    }
    // Its LIMIT / OFFSET, after its ORDER BY if it has one.
    qsizetype corte = c.finSentencia;
    for (const qsizetype k : {c.limit, c.offset})
        if (k >= 0 && k < corte) corte = k;
    // A compound's TOP belongs to its first branch and stays there.
    const bool conTop = c.top >= 0 && !compuesta;
    const bool cortada = conTop || corte < c.finSentencia;
    if (c.VariasSentencias() || c.TieneExec() || (c.orderBy >= 0 && !cortada)) {
        detalle = QStringLiteral("el origen debe ser una sola SELECT sin ORDER BY (salvo el que elige las filas de su "
                                 "TOP, LIMIT u OFFSET).");
        return false;
    }
    o.nombreSimple = PrimeraTabla(c);
    o.cortada = cortada;
    const qsizetype primero = c.Siguiente(0);
    const qsizetype inicio = c.cuerpo >= 0 ? c.cuerpo : primero;
    qsizetype finTop = c.top;
    if (conTop) {
        finTop = c.items.isEmpty() ? c.from : c.items.first().desde;
        for (qsizetype i = c.Siguiente(c.top); i < finTop; i = c.Siguiente(i + 1))
            if (c.Tokens().at(i).Es("TIES")) o.empates = true;
        if (corte < c.finSentencia) {
            detalle = QStringLiteral("el origen no puede cortar sus filas con TOP y con LIMIT u OFFSET a la vez.");
            return false;
        }
    }
    if (inicio > primero || compuesta) o.motivo = QStringLiteral("UNION, EXCEPT, INTERSECT o WITH");
    else if (cortada) o.motivo = conTop ? QStringLiteral("TOP") : QStringLiteral("LIMIT u OFFSET");
    else o.motivo = MotivoDerivada(c, o.tablas);
    if (o.motivo.isEmpty()) {
        o.from = c.Tramo(c.from + 1, c.where >= 0 ? c.where : c.FinCondicion()).trimmed();
        if (c.where >= 0) o.where = c.Tramo(c.where + 1, c.FinCondicion()).trimmed();
        return true;
    }
    if (!compuesta && !NombresDeColumnas(c, detalle)) return false;
    o.derivada = true;
    o.prefijo = c.Tramo(primero, inicio).trimmed();
    if (!o.prefijo.isEmpty()) o.prefijo += QLatin1Char(' ');
    if (c.orderBy >= 0) {
        // Its own order chooses the rows its cut keeps: read as written.
        o.cuerpo = c.Tramo(inicio, c.finSentencia).trimmed();
        o.empates = false;
        return true;
    }
    if (conTop) o.top = c.Tramo(c.top, finTop).trimmed();
    o.cola = c.Tramo(corte, c.finSentencia).trimmed();
    o.cuerpo = o.top.isEmpty() ? c.Tramo(inicio, corte).trimmed()
                               : c.Tramo(inicio, c.top) + c.Tramo(finTop, corte).trimmed();
    return true;
}

std::optional<Origen> LeerOrigen(const QString& texto, QString& detalle) {
    const ado::sql::Consulta c(texto);
    const QVector<ado::sql::Token>& t = c.Tokens();
    Origen o;
    // Its condition and its body are put in parentheses: a ")" of its own
    // would close them, and the formula would no longer restrict its rows.
    if (const ado::sql::Encierro e = ado::sql::RevisarEncierro(t); e != ado::sql::Encierro::Posible) {
        detalle = QStringLiteral("en el origen ") + ado::sql::MotivoEncierro(e) + QLatin1Char('.');
        return std::nullopt;
    }
    // The formula's values are bound after the source's text: a mark of its
    // own would take one of them.
    for (const ado::sql::Token& k : t)
        if (k.tipo != ado::sql::TipoToken::Texto && k.tipo != ado::sql::TipoToken::Identificador &&
            k.tipo != ado::sql::TipoToken::Comentario && k.texto.contains(QLatin1Char('?'))) {
            detalle = QStringLiteral("el origen no puede tener marcas de parámetro \"?\".");
            return std::nullopt;
        }
    const qsizetype primero = c.Siguiente(0);
    if (c.cuerpo >= 0 || (primero < c.Cantidad() && t.at(primero).Es("SELECT"))) {
        if (!LeerSelect(c, o, detalle)) return std::nullopt;
        return o;
    }
    qsizetype fin = 0;
    const QStringList partes = NombrePunteado(c, primero, fin);
    if (partes.isEmpty() || fin < c.Cantidad()) {
        detalle = QStringLiteral("el origen \"%1\" no es el nombre de una tabla o vista ni una SELECT.")
                      .arg(texto.simplified());
        return std::nullopt;
    }
    QStringList citadas;
    for (const QString& p : partes) citadas << Corchetes(p);
    o.from = citadas.join(QLatin1Char('.'));
    o.nombreSimple = partes.last();
    return o;
}

// One query being built. A step that fails says why through `fallo` and
// `error` and returns false.
struct Armado {
    Armado(const DisenoReporte& diseno, const SeccionDatos& seccion, QString& textoError, FalloConsulta& tipoFallo)
        : d(diseno), s(seccion), error(textoError), fallo(tipoFallo), principal(&seccion == &diseno.principal) {}

    const DisenoReporte& d;
    const SeccionDatos& s;
    QString& error;
    FalloConsulta& fallo;
    const bool principal;
    QStringList nombres;                   // the declared tables
    QVector<TablaProbada> declaradas;      // the same, with the names the statement gives them
    QString from;
    QHash<QString, TablaProbada> tablas;   // folded name -> table
    ConsultaReporte r;
    QStringList lista;                     // the select list, the group fields first
    qsizetype camposGrupo = 0;
    QStringList grupos, orden;
    QString condicion;                     // the source's and the formula's, each whole

    bool Falla(FalloConsulta tipo, const QString& texto) {
        fallo = tipo;
        error = texto;
        return false;
    }

    bool LeerFuente(const Origen& origen);
    bool Enlazar(TablaProbada& t, const QVector<TablaDeFrom>& enFrom);
    bool ProbarTablas(const Origen& origen, ado::Connection& cnn);
    std::optional<QString> Resolver(const QString& tabla, const QString& columna) const;
    bool Agregar(const Contenido& c, int linea);
    bool ArmarLista();
    bool ArmarCondiciones(const Origen& origen, const QString& formula, ado::Connection& cnn);
    // The selection formula as a condition on the declared tables.
    std::optional<QString> TraducirSeleccion(const QString& formula, ado::Connection& cnn);
    bool ArmarOrden(const Origen& origen, const QStringList& camposOrden);
    void ArmarSql(const Origen& origen);
};

// The declared tables, and the FROM text.
bool Armado::LeerFuente(const Origen& origen) {
    nombres = s.tablas;
    if (nombres.isEmpty() && !origen.nombreSimple.isEmpty()) nombres << origen.nombreSimple;
    from = origen.from;
    if (origen.derivada) {
        // Its rows are one table: the fields name it by the one declared name.
        if (nombres.size() != 1)
            return Falla(FalloConsulta::Diseno,
                         ErrorLinea(d, s.lineaOrigen,
                                    QStringLiteral("un origen con %1 se lee entero como una sola tabla: \"tablas\" "
                                                   "debe nombrar una sola.")
                                        .arg(origen.motivo)));
        from = ado::sql::TablaDerivada(origen.cuerpo, nombres.first());
        declaradas << TablaProbada{nombres.first(), nombres.first(),
                                   origen.prefijo + QStringLiteral("SELECT * FROM ") + from, {}};
        return true;
    }
    for (const QString& n : nombres) {
        TablaProbada t{n, n, QStringLiteral("SELECT * FROM ") + Corchetes(n), {}};
        if (!Enlazar(t, origen.tablas)) return false;
        declaradas << t;
    }
    return true;
}

// A declared table that the source's FROM names through an alias is written
// as that alias (the engine knows it by no other name there), and read for
// its columns as the source writes it; a declared name that is an alias
// there stands for its table. A table the FROM names twice must be declared
// by its aliases.
bool Armado::Enlazar(TablaProbada& t, const QVector<TablaDeFrom>& enFrom) {
    const TablaDeFrom* hallada = nullptr;
    for (const TablaDeFrom& f : enFrom)
        if (!f.alias.isEmpty() && Clave(f.alias) == Clave(t.nombre)) hallada = &f;
    if (!hallada) {
        for (const TablaDeFrom& f : enFrom) {
            if (Clave(f.nombre) != Clave(t.nombre)) continue;
            if (hallada)
                return Falla(FalloConsulta::Diseno,
                             ErrorLinea(d, s.lineaOrigen,
                                        QStringLiteral("la tabla \"%1\" está más de una vez en el origen: "
                                                       "\"tablas\" debe nombrar cada una por su alias.")
                                            .arg(t.nombre)));
            hallada = &f;
        }
    }
    if (!hallada || hallada->alias.isEmpty()) return true;
    t.escrita = hallada->alias;
    t.probada = QStringLiteral("SELECT * FROM ") + hallada->escrito;
    return true;
}

// The declared tables' columns, as the database has them.
bool Armado::ProbarTablas(const Origen& origen, ado::Connection& cnn) {
    for (TablaProbada& t : declaradas) {
        ado::Cursor sonda;
        if (!sonda.Open(t.probada + QStringLiteral(" WHERE 1 = 0"), cnn) || sonda.State() != ado::adStateOpen) {
            // Only a text the engine refused is the layout's fault; a lost
            // link, a lock or a refused read is told as it is.
            const ado::Errors& e = cnn.errors();
            if (!e.Empty() && e.Item(0).Number != ado::kErrTextoRechazado)
                return Falla(FalloConsulta::Datos,
                             QStringLiteral("No se pudieron leer los datos del reporte \"%1\": %2")
                                 .arg(QFileInfo(d.archivo).fileName(), e.Item(0).Description.trimmed()));
            return Falla(FalloConsulta::Diseno,
                         ErrorLinea(d, s.lineaOrigen,
                                    origen.derivada ? QStringLiteral("el origen no se puede leer como una tabla.")
                                                    : QStringLiteral("la tabla o vista \"%1\" no existe.").arg(t.nombre)));
        }
        for (int i = 0; i < sonda.FieldCount(); ++i) t.columnas.insert(Clave(sonda.Fields(i)->Name()), sonda.Fields(i)->Name());
        tablas.insert(Clave(t.nombre), t);
    }
    return true;
}

std::optional<QString> Armado::Resolver(const QString& tabla, const QString& columna) const {
    const auto t = tablas.constFind(Clave(tabla));
    if (t == tablas.constEnd()) return std::nullopt;
    const auto c = t->columnas.constFind(Clave(columna));
    if (c == t->columnas.constEnd()) return std::nullopt;
    return Corchetes(t->escrita) + QLatin1Char('.') + Corchetes(*c);
}

bool Armado::Agregar(const Contenido& c, int linea) {
    if (!c.EsCampo() || r.Indice(c) >= 0) return true;
    const std::optional<QString> expr = Resolver(c.tabla, c.columna);
    if (!expr)
        return Falla(FalloConsulta::Diseno,
                     ErrorLinea(d, linea, QStringLiteral("el campo {%1.%2} no existe en las tablas del reporte (%3).")
                                              .arg(c.tabla, c.columna, nombres.join(QStringLiteral(", ")))));
    lista << *expr + QStringLiteral(" AS ") + Corchetes(QStringLiteral("c%1").arg(r.campos.size()));
    r.Agregar(c);
    return true;
}

// Every field the layout shows or adds up, each once.
bool Armado::ArmarLista() {
    if (principal)
        for (const GrupoDiseno& g : d.grupos) {
            if (!Agregar(g.campo, g.linea)) return false;
            grupos << *Resolver(g.campo.tabla, g.campo.columna);
        }
    camposGrupo = lista.size();
    for (const ColumnaDiseno& c : s.columnas)
        if (!Agregar(c.contenido, c.linea)) return false;
    if (principal) {
        for (const GrupoDiseno& g : d.grupos)
            for (const Contenido& c : g.totales.sumas)
                if (!Agregar(c, g.linea)) return false;
        for (const Contenido& c : d.totalGeneral.sumas)
            if (!Agregar(c, 1)) return false;
        for (const CampoFijo& f : d.campos)
            if (!Agregar(f.contenido, f.linea)) return false;
        for (const ImagenDiseno& im : d.imagenes)
            if (!Agregar(im.campo, im.linea)) return false;
    }
    return true;
}

// The source's own condition, then the selection formula.
bool Armado::ArmarCondiciones(const Origen& origen, const QString& formula, ado::Connection& cnn) {
    QStringList condiciones{origen.where};
    if (principal || s.seleccionPrincipal) {
        const std::optional<QString> seleccion = TraducirSeleccion(formula, cnn);
        if (!seleccion) return false;
        condiciones << *seleccion;
    }
    ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
    const std::optional<QString> unidas = ado::sql::UnirCondiciones(condiciones, &motivo);
    if (!unidas)
        return Falla(FalloConsulta::Formula,
                     ado::sql::CondicionNoAplicable(QString::fromUtf8("La fórmula de selección"), motivo));
    condicion = *unidas;
    return true;
}

std::optional<QString> Armado::TraducirSeleccion(const QString& formula, ado::Connection& cnn) {
    QString errorFormula;
    // The embedded engine loses the column's collation on UPPER and the
    // like: the reader puts it back after them.
    OpcionesFormula opciones;
    if (cnn.Motor() == QLatin1String("SQLite")) opciones.colacionTextos = QStringLiteral("SQLSRV");
    const ResolverCampo resolver = [this](const QString& tabla, const QString& columna) {
        return Resolver(tabla, columna);
    };
    const std::optional<CondicionSql> cond = TraducirFormula(formula, resolver, errorFormula, opciones);
    if (!cond) {
        Falla(FalloConsulta::Formula, errorFormula);
        return std::nullopt;
    }
    r.parametros = cond->parametros;
    return cond->sql;
}

// The groups, then the caller's sort fields, then the layout's own.
bool Armado::ArmarOrden(const Origen& origen, const QStringList& camposOrden) {
    orden = grupos;
    if (principal) {
        QString errorOrden;
        const std::optional<QVector<CampoOrden>> campos = LeerCamposOrden(camposOrden, errorOrden);
        if (!campos) return Falla(FalloConsulta::Formula, errorOrden);
        for (const CampoOrden& c : *campos) {
            const std::optional<QString> expr = Resolver(c.tabla, c.columna);
            if (!expr)
                return Falla(FalloConsulta::Formula,
                             QStringLiteral("El campo de orden {%1.%2} no existe en el reporte.").arg(c.tabla, c.columna));
            orden << *expr + (c.descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        }
    }
    for (const OrdenDiseno& o : s.orden) {
        const std::optional<QString> expr = Resolver(o.campo.tabla, o.campo.columna);
        if (!expr)
            return Falla(FalloConsulta::Diseno,
                         ErrorLinea(d, s.lineaOrden, QStringLiteral("el campo de orden {%1.%2} no existe.")
                                                         .arg(o.campo.tabla, o.campo.columna)));
        orden << *expr + (o.descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    if (origen.empates && orden.isEmpty())
        return Falla(FalloConsulta::Diseno,
                     ErrorLinea(d, s.lineaOrigen,
                                QStringLiteral("un origen con TOP ... WITH TIES necesita un orden: ni el reporte ni "
                                               "quien lo imprime ordenan sus filas.")));
    return true;
}

void Armado::ArmarSql(const Origen& origen) {
    QString desde = from;
    if (!origen.top.isEmpty() || !origen.cola.isEmpty()) {
        // The source's cut keeps its rows under the report's order, before
        // the formula restricts them.
        const QString nombre = nombres.first();
        desde = ado::sql::TablaDerivada(
            QStringLiteral("SELECT ") + (origen.top.isEmpty() ? QString() : origen.top + QLatin1Char(' ')) +
                QStringLiteral("* FROM ") + from +
                (orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "))) +
                (origen.cola.isEmpty() ? QString() : QLatin1Char(' ') + origen.cola),
            nombre);
    }
    const QString cola = QStringLiteral(" FROM ") + desde +
                         (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion) +
                         (orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", ")));
    const QString select = origen.prefijo + QStringLiteral("SELECT ");
    if (lista.isEmpty()) lista << QStringLiteral("1 AS [c0]");
    r.sql = select + lista.join(QStringLiteral(", ")) + cola;
    // A cut among rows its order leaves tied may keep other rows when read
    // again along another index: the groups are read from the very rows
    // printed.
    if (origen.cortada) {
        r.sqlGrupos = r.sql;
        return;
    }
    QStringList soloGrupos;
    for (qsizetype i = 0; i < camposGrupo; ++i) soloGrupos << lista.at(i);
    if (soloGrupos.isEmpty()) soloGrupos << QStringLiteral("1 AS [c0]");
    r.sqlGrupos = select + soloGrupos.join(QStringLiteral(", ")) + cola;
}

}  // namespace

int ConsultaReporte::Indice(const Contenido& campo) const {
    if (!campo.EsCampo()) return -1;
    return indices_.value(ClaveCampo(campo), -1);
}

void ConsultaReporte::Agregar(const Contenido& campo) {
    const QString clave = ClaveCampo(campo);
    if (indices_.contains(clave)) return;
    indices_.insert(clave, int(campos.size()));
    campos.append(campo);
}

std::optional<ConsultaReporte> ArmarConsulta(const DisenoReporte& d, const SeccionDatos& s, ado::Connection& cnn,
                                             const QString& formula, const QStringList& camposOrden, QString& error,
                                             FalloConsulta& fallo) {
    Armado a(d, s, error, fallo);
    QString detalle;
    const std::optional<Origen> origen = LeerOrigen(s.origen, detalle);
    if (!origen) {
        a.Falla(FalloConsulta::Diseno, ErrorLinea(d, s.lineaOrigen, detalle));
        return std::nullopt;
    }
    if (!a.LeerFuente(*origen) || !a.ProbarTablas(*origen, cnn) || !a.ArmarLista() ||
        !a.ArmarCondiciones(*origen, formula, cnn) || !a.ArmarOrden(*origen, camposOrden))
        return std::nullopt;
    a.ArmarSql(*origen);
    fallo = FalloConsulta::Ninguno;
    return a.r;
}

std::optional<bool> TieneFilas(const ConsultaReporte& q, ado::Connection& cnn, QString& error) {
    ado::Cursor cursor;
    if (!cursor.Open(q.sqlGrupos, cnn, q.parametros) || cursor.State() != ado::adStateOpen ||
        !cursor.Fallo().Empty()) {
        const ado::Errors& e = cursor.Fallo().Empty() ? cnn.errors() : cursor.Fallo();
        error = QStringLiteral("No se pudieron leer los datos del reporte: %1")
                    .arg(e.Empty() ? QStringLiteral("la consulta no devolvió filas.") : e.Lista().last().Description);
        return std::nullopt;
    }
    return !cursor.Eof();
}

}  // namespace report
