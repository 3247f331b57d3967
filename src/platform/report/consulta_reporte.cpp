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

namespace report {

namespace {

using ado::sql::Corchetes;

struct TablaProbada {
    QString nombre;                     // as the layout declares it
    QHash<QString, QString> columnas;   // folded name -> real name
};

QString Clave(const QString& s) { return s.trimmed().toCaseFolded(); }

// A field's key: table and column folded, a character no name holds between.
QString ClaveCampo(const Contenido& c) { return Clave(c.tabla) + QChar(0) + Clave(c.columna); }

QString ErrorLinea(const DisenoReporte& d, int linea, const QString& detalle) {
    return ErrorDeLinea(d.archivo, linea, detalle);
}

// The source read into FROM and WHERE texts. A bare name (dotted parts
// allowed) is re-quoted part by part. A compound source (UNION, EXCEPT,
// INTERSECT at its top level, or a WITH clause) is read whole as one derived
// table, so the caller's formula and sort fields restrict all of it.
struct Origen {
    QString from;
    QString where;
    QString nombreSimple;   // the last part of a bare name; the first table of a compound source
    bool derivada = false;  // `cuerpo` is read as one table named after the declared one
    QString prefijo;        // the WITH clause, put before the whole statement
    QString cuerpo;
    QString cola;           // its LIMIT / OFFSET, put after the report's own order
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

// Where the query proper starts when the text opens with a WITH clause (the
// first SELECT outside its parentheses); -1 without one.
qsizetype InicioTrasWith(const ado::sql::Consulta& c) {
    const qsizetype primero = c.Siguiente(0);
    if (primero >= c.Cantidad() || !c.Tokens().at(primero).Es("WITH")) return -1;
    return c.select;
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
    const qsizetype trasWith = InicioTrasWith(c);
    if (trasWith >= 0 || (primero < c.Cantidad() && t.at(primero).Es("SELECT"))) {
        if (c.from < 0) {
            detalle = QStringLiteral("el origen SELECT no tiene FROM.");
            return std::nullopt;
        }
        const bool derivada = trasWith >= 0 || ado::sql::EsCompuesta(c);
        if (c.VariasSentencias() || c.TieneExec() || c.orderBy >= 0 || (c.groupBy >= 0 && !derivada)) {
            detalle = QStringLiteral("el origen debe ser una sola SELECT sin GROUP BY ni ORDER BY.");
            return std::nullopt;
        }
        // The layout's selection formula chooses among all the source's rows
        // (it goes before the LIMIT), and its order decides which of them the
        // LIMIT keeps, as the source has none of its own.
        o.cola = c.Tramo(c.InicioCorte(), c.finSentencia).trimmed();
        if (derivada) {
            const qsizetype inicio = trasWith >= 0 ? trasWith : primero;
            o.derivada = true;
            o.prefijo = c.Tramo(primero, inicio).trimmed();
            if (!o.prefijo.isEmpty()) o.prefijo += QLatin1Char(' ');
            o.cuerpo = c.Tramo(inicio, c.InicioCorte()).trimmed();
            qsizetype fin = 0;
            const QStringList primera = NombrePunteado(c, c.from + 1, fin);
            if (!primera.isEmpty()) o.nombreSimple = primera.last();
            return o;
        }
        o.from = c.Tramo(c.from + 1, c.where >= 0 ? c.where : c.FinCondicion()).trimmed();
        if (c.where >= 0) o.where = c.Tramo(c.where + 1, c.FinCondicion()).trimmed();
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
    bool ProbarTablas(const Origen& origen, ado::Connection& cnn);
    std::optional<QString> Resolver(const QString& tabla, const QString& columna) const;
    bool Agregar(const Contenido& c, int linea);
    bool ArmarLista();
    bool ArmarCondiciones(const Origen& origen, const QString& formula, ado::Connection& cnn);
    // The selection formula as a condition on the declared tables.
    std::optional<QString> TraducirSeleccion(const QString& formula, ado::Connection& cnn);
    bool ArmarOrden(const QStringList& camposOrden);
    void ArmarSql(const Origen& origen);
};

// The declared tables, and the FROM text.
bool Armado::LeerFuente(const Origen& origen) {
    nombres = s.tablas;
    if (nombres.isEmpty() && !origen.nombreSimple.isEmpty()) nombres << origen.nombreSimple;
    from = origen.from;
    if (!origen.derivada) return true;
    // Its rows are one table: the fields name it by the one declared name.
    if (nombres.size() != 1)
        return Falla(FalloConsulta::Diseno,
                     ErrorLinea(d, s.lineaOrigen,
                                QStringLiteral("un origen con UNION, EXCEPT, INTERSECT o WITH se lee entero como "
                                               "una sola tabla: \"tablas\" debe nombrar una sola.")));
    from = ado::sql::TablaDerivada(origen.cuerpo, nombres.first());
    return true;
}

// The declared tables' columns, as the database has them.
bool Armado::ProbarTablas(const Origen& origen, ado::Connection& cnn) {
    for (const QString& n : nombres) {
        ado::Cursor sonda;
        const QString probada = origen.derivada ? origen.prefijo + QStringLiteral("SELECT * FROM ") + from
                                                : QStringLiteral("SELECT * FROM ") + Corchetes(n);
        if (!sonda.Open(probada + QStringLiteral(" WHERE 1 = 0"), cnn) || sonda.State() != ado::adStateOpen) {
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
                                                    : QStringLiteral("la tabla o vista \"%1\" no existe.").arg(n)));
        }
        TablaProbada t;
        t.nombre = n;
        for (int i = 0; i < sonda.FieldCount(); ++i) t.columnas.insert(Clave(sonda.Fields(i)->Name()), sonda.Fields(i)->Name());
        tablas.insert(Clave(n), t);
    }
    return true;
}

std::optional<QString> Armado::Resolver(const QString& tabla, const QString& columna) const {
    const auto t = tablas.constFind(Clave(tabla));
    if (t == tablas.constEnd()) return std::nullopt;
    const auto c = t->columnas.constFind(Clave(columna));
    if (c == t->columnas.constEnd()) return std::nullopt;
    return Corchetes(t->nombre) + QLatin1Char('.') + Corchetes(*c);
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
bool Armado::ArmarOrden(const QStringList& camposOrden) {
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
    return true;
}

void Armado::ArmarSql(const Origen& origen) {
    const QString cola = QStringLiteral(" FROM ") + from +
                         (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion) +
                         (orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "))) +
                         (origen.cola.isEmpty() ? QString() : QLatin1Char(' ') + origen.cola);
    if (lista.isEmpty()) lista << QStringLiteral("1 AS [c0]");
    r.sql = origen.prefijo + QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + cola;
    // Another select list may be read along another index, and a LIMIT would
    // then keep other rows: the groups are read from the very rows printed.
    if (!origen.cola.isEmpty()) {
        r.sqlGrupos = r.sql;
        return;
    }
    QStringList soloGrupos;
    for (qsizetype i = 0; i < camposGrupo; ++i) soloGrupos << lista.at(i);
    if (soloGrupos.isEmpty()) soloGrupos << QStringLiteral("1 AS [c0]");
    r.sqlGrupos = origen.prefijo + QStringLiteral("SELECT ") + soloGrupos.join(QStringLiteral(", ")) + cola;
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
        !a.ArmarCondiciones(*origen, formula, cnn) || !a.ArmarOrden(camposOrden))
        return std::nullopt;
    a.ArmarSql(*origen);
    fallo = FalloConsulta::Ninguno;
    return a.r;
}

}  // namespace report
