#include "platform/ado/sql/compuesta.h"

#include "platform/ado/sql/palabras.h"

#include <QHash>

namespace ado::sql {

bool EsCompuesta(const Consulta& c) {
    if (c.operador >= 0) return true;
    return c.cuerpo >= 0 && !c.Tokens().at(c.cuerpo).Es("SELECT");
}

QString TablaDerivada(const QString& cuerpo, const QString& alias) {
    return QLatin1Char('(') + cuerpo + QStringLiteral(") ") + Corchetes(alias);
}

namespace {

// The last part of the dotted name after the first FROM ([dbo].[t] -> t), so
// that a condition written as t.columna still reads; a fixed name otherwise.
QString NombreDerivada(const Consulta& c) {
    QString nombre;
    if (c.from >= 0) {
        for (qsizetype i = c.Siguiente(c.from + 1); i < c.Cantidad(); i = c.Siguiente(i + 1)) {
            const Token& t = c.Tokens()[i];
            if (!t.EsNombre() || !t.Cerrado()) break;
            nombre = t.Nombre();
            i = c.Siguiente(i + 1);
            if (i >= c.Cantidad() || c.Tokens()[i].tipo != TipoToken::Punto) break;
        }
    }
    return nombre.trimmed().isEmpty() ? QStringLiteral("Compuesta") : nombre;
}

bool EsNumeroEntero(const Token& t) {
    if (t.tipo != TipoToken::Numero) return false;
    bool ok = false;
    t.texto.toLongLong(&ok);
    return ok;
}

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The result columns of one branch as the engine matches an ORDER BY name
// against them: each item's alias and, for an item that is a column, that
// column's name (the last part of a dotted one).
struct RamaLeida {
    QStringList alias, columnas;
    bool asterisco = false;
};

RamaLeida LeerRama(const Estructura& l, const Rama& rama) {
    const QVector<Token>& t = l.Tokens();
    RamaLeida r;
    if (rama.abre >= 0) {
        // (SELECT ...): the query inside.
        const int e = l.ExpresionEn(rama.abre);
        if (e < 0 || l.Expresiones()[e].ramas.isEmpty()) return r;
        return LeerRama(l, l.Expresiones()[e].ramas.first());
    }
    if (rama.values >= 0) {
        // Its columns are column1, column2 ... one for each value of a row.
        const qsizetype abre = l.Siguiente(rama.values);
        int columnas = 1;
        for (qsizetype i = l.Siguiente(abre); abre < t.size() && i < l.Pareja(abre); i = l.Siguiente(i))
            if (t[i].tipo == TipoToken::Coma && l.Dentro(i) == abre) ++columnas;
        for (int k = 1; k <= columnas; ++k) {
            r.alias << QStringLiteral("column%1").arg(k);
            r.columnas << QString();
        }
        return r;
    }
    for (const ItemSelect& item : rama.items) {
        r.alias << (item.alias < 0 ? QString() : NombreDeAlias(t[item.alias]));
        if (item.estrella) r.asterisco = true;
        // A name, or dotted names: the column's own name.
        QString nombre;
        bool columna = !item.estrella, tocaNombre = true;
        for (qsizetype i = item.expresion; i < item.finExpresion && columna; ++i) {
            if (!t[i].Significativo()) continue;
            if (tocaNombre && t[i].EsNombre()) nombre = t[i].Nombre();
            else if (!tocaNombre && t[i].tipo == TipoToken::Punto) {
            } else columna = false;
            tocaNombre = !tocaNombre;
        }
        r.columnas << (columna && !tocaNombre ? nombre : QString());
    }
    return r;
}

// The compound's branches, each as the engine matches ORDER BY names.
QVector<RamaLeida> LeerRamas(const Consulta& c) {
    QVector<RamaLeida> ramas;
    if (c.principal < 0) return ramas;
    for (const Rama& r : c.Lectura().Expresiones()[c.principal].ramas) ramas << LeerRama(c.Lectura(), r);
    return ramas;
}

// What an ORDER BY name stands for outside the derived table, as the engine
// resolves it on the compound: branch after branch, the aliases first, then
// the columns. 0 keeps the name (the derived table's column of that name);
// a position stands for it; -1 when nothing here tells which column it is.
int ColumnaNombrada(const QVector<RamaLeida>& ramas, const QString& nombre) {
    for (qsizetype r = 0; r < ramas.size(); ++r) {
        const RamaLeida& rama = ramas[r];
        for (qsizetype i = 0; i < rama.alias.size(); ++i)
            if (Igual(rama.alias[i], nombre)) return r == 0 ? 0 : int(i + 1);
        for (qsizetype i = 0; i < rama.columnas.size(); ++i)
            if (!rama.columnas[i].isEmpty() && Igual(rama.columnas[i], nombre))
                return r == 0 && rama.alias[i].isEmpty() ? 0 : int(i + 1);
        // A column of its "*", maybe: the derived table names those of the
        // first branch's; another's stand at places unknown here.
        if (rama.asterisco) return r == 0 ? 0 : -1;
    }
    return -1;
}

// One ORDER BY term that names a result column: a name or a position, then
// COLLATE x, ASC or DESC, NULLS FIRST or LAST. `reemplazo` gets the position
// to write for the name, when the derived table does not name it so.
bool NombraColumnaDelResultado(const QVector<Token>& t, const QVector<RamaLeida>& ramas, QString& reemplazo) {
    reemplazo.clear();
    if (t.isEmpty()) return false;
    const bool nombre = EsNombreLibre(t[0]);
    if (!(nombre && t[0].Cerrado()) && !EsNumeroEntero(t[0])) return false;
    qsizetype i = 1;
    if (i + 1 < t.size() && t[i].Es("COLLATE") && t[i + 1].EsNombre()) i += 2;
    if (i < t.size() && (t[i].Es("ASC") || t[i].Es("DESC"))) ++i;
    if (i + 1 < t.size() && t[i].Es("NULLS") && (t[i + 1].Es("FIRST") || t[i + 1].Es("LAST"))) i += 2;
    if (i != t.size()) return false;
    if (!nombre) return true;
    const int columna = ColumnaNombrada(ramas, t[0].Nombre());
    if (columna < 0) return false;
    if (columna > 0) reemplazo = QString::number(columna);
    return true;
}

// The compound's text from its ORDER BY on, each term naming a column of the
// derived table; nothing when one of them cannot.
std::optional<QString> OrdenFueraDeLaDerivada(const Consulta& c) {
    const qsizetype corte = c.InicioCorte();
    if (c.orderBy < 0) return c.Tramo(corte, c.Cantidad());
    qsizetype hasta = c.finSentencia;
    for (const qsizetype k : {c.limit, c.offset})
        if (k > c.orderBy && k < hasta) hasta = k;
    const QVector<RamaLeida> ramas = LeerRamas(c);
    QHash<qsizetype, QString> reemplazos;
    QVector<Token> termino;
    qsizetype primero = -1;
    int nivel = 0;
    for (qsizetype i = c.Siguiente(c.orderBy + 1) + 1; i <= hasta; ++i) {
        const bool final = i == hasta;
        const Token* k = final ? nullptr : &c.Tokens()[i];
        if (k && !k->Significativo()) continue;
        if (k && k->tipo == TipoToken::Abre) ++nivel;
        if (k && k->tipo == TipoToken::Cierra) --nivel;
        if (final || (k->tipo == TipoToken::Coma && nivel == 0)) {
            QString reemplazo;
            if (!NombraColumnaDelResultado(termino, ramas, reemplazo)) return std::nullopt;
            if (!reemplazo.isEmpty()) reemplazos.insert(primero, reemplazo);
            termino.clear();
            continue;
        }
        if (termino.isEmpty()) primero = i;
        termino.append(*k);
    }
    QString cola;
    for (qsizetype i = corte; i < c.Cantidad(); ++i)
        cola += reemplazos.contains(i) ? reemplazos.value(i) : c.Tramo(i, i + 1);
    return cola;
}

}  // namespace

std::optional<CompuestaDerivada> ComoTablaDerivada(const Consulta& c, Encierro* motivo) {
    const qsizetype primero = c.Siguiente(0);
    const bool conWith = c.cuerpo > primero;
    const qsizetype inicio = conWith ? c.cuerpo : primero;
    // What orders or cuts the compound's rows stays outside: a condition on
    // the derived table chooses among all of them first.
    const std::optional<QString> cola = OrdenFueraDeLaDerivada(c);
    if (!cola) {
        if (motivo) *motivo = Encierro::OrdenCompuesta;
        return std::nullopt;
    }
    if (motivo) *motivo = Encierro::Posible;
    CompuestaDerivada d;
    if (conWith) d.prefijo = c.Tramo(primero, inicio).trimmed() + QLatin1Char(' ');
    d.from = TablaDerivada(c.Tramo(inicio, c.InicioCorte()).trimmed(), NombreDerivada(c));
    d.cola = *cola;
    return d;
}

}  // namespace ado::sql
