/*
 * Builds the INSERT and UPDATE statements that write an edited row back to one table.
 * DestinoDeLaFila takes the table from the engine-reported base table of the columns. When they
 * give none or disagree, it parses the statement's FROM instead. The DestinoFila it returns then
 * decides how table and column names are quoted. InsertarFila and ActualizarFila emit one "?" per
 * value in the order of Escritura::valores, and an UPDATE finds its row by key, else rowid, else
 * every column.
 */
#include "platform/ado/escritura_fila.h"

#include "platform/ado/fecha_texto.h"
#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/tipos.h"

#include <QRegularExpression>

namespace ado {

namespace {

bool EsFecha(int tipo) { return tipo == adDBTimeStamp || tipo == adDBDate || tipo == adDate; }

// Identifiers the engine reported are written quoted, exactly as they are;
// a name read from the statement text is quoted only when it must be.
QString Citado(const QString& nombre) {
    QString n = nombre;
    // Doubling an embedded quote keeps it literal: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString CitadoSiHaceFalta(const QString& nombre) {
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A name made of letters, digits and underscores that does not start with a digit stays bare;
    // one holding a blank, for example, is quoted.
    return simple.match(nombre).hasMatch() ? nombre : Citado(nombre);
}

// The one table after the FROM of a statement: empty when there is none, or
// a join, a list of tables, a derived table or a UNION.
QString TablaDeLaFuente(const QString& sql) {
    // Significant tokens with their depth: a literal or a comment is never structure.
    struct Pieza {
        const sql::Token* token;
        int nivel;
    };
    const QVector<sql::Token> tokens = sql::Tokenizar(sql);
    QVector<Pieza> piezas;
    int nivel = 0;
    for (const sql::Token& t : tokens) {
        if (!t.Significativo()) continue;
        // Decrementing before the append and incrementing after it gives each parenthesis the
        // depth of the text around it. So in ... IN (SELECT y FROM u) the inner FROM sits at depth
        // 1 and is skipped below.
        if (t.tipo == sql::TipoToken::Cierra) --nivel;
        piezas.append({&t, nivel});
        if (t.tipo == sql::TipoToken::Abre) ++nivel;
    }
    auto palabra = [&](qsizetype k, const char* p) { return k < piezas.size() && piezas.at(k).token->Es(p); };
    auto nombre = [&](qsizetype k) { return k < piezas.size() && piezas.at(k).token->EsNombre(); };
    qsizetype desde = -1;
    for (qsizetype k = 0; k < piezas.size(); ++k) {
        if (piezas.at(k).nivel != 0) continue;
        // A top-level UNION or JOIN anywhere in the statement rules out a single table.
        if (palabra(k, "UNION") || palabra(k, "JOIN")) return {};
        if (desde < 0 && palabra(k, "FROM")) desde = k;
    }
    // The first top-level FROM must be followed by a name, not by the "(" of a derived table.
    if (desde < 0 || !nombre(desde + 1)) return {};
    // owner.table: the last part names the table.
    qsizetype k = desde + 1;
    QString tabla = piezas.at(k).token->Nombre();
    // Each ".name" moves the scan on, so a.b.c yields c.
    while (k + 2 < piezas.size() && piezas.at(k + 1).token->tipo == sql::TipoToken::Punto && nombre(k + 2)) {
        k += 2;
        tabla = piezas.at(k).token->Nombre();
    }
    // A top-level comma after the table means a list of tables. The scan stops at WHERE, ORDER or
    // GROUP, so commas there do not count.
    for (qsizetype m = k + 1; m < piezas.size(); ++m) {
        if (piezas.at(m).nivel != 0) continue;
        if (piezas.at(m).token->tipo == sql::TipoToken::Coma) return {};
        if (palabra(m, "WHERE") || palabra(m, "ORDER") || palabra(m, "GROUP")) break;
    }
    return tabla;
}

const QString& NombreBase(const Columna& c) { return c.columnaBase.isEmpty() ? c.nombre : c.columnaBase; }

bool EsIdDeFila(const QString& nombre) {
    return nombre.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ||
           nombre.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0 ||
           nombre.compare(QLatin1String("oid"), Qt::CaseInsensitive) == 0;
}

// The columns of the key, all of them or none.
QVector<int> ColumnasClave(const DestinoFila& destino, const QVector<Columna>& columnas,
                           const QStringList& primaria) {
    QVector<int> clave;
    for (const QString& k : primaria) {
        int encontrada = -1;
        for (int i = 0; i < columnas.size() && encontrada < 0; ++i)
            if (destino.EsColumna(columnas.at(i), k)) encontrada = i;
        // If one key part is missing from the row's columns there is no key at all, and the caller
        // falls back to rowid or to every column.
        if (encontrada < 0) return {};
        clave.append(encontrada);
    }
    return clave;
}

int ColumnaIdDeFila(const QVector<Columna>& columnas) {
    for (int i = 0; i < columnas.size(); ++i)
        if (EsIdDeFila(columnas.at(i).nombre)) return i;
    return -1;
}

// The WHERE of the row that held `original`; its values go after `valores`.
QString CondicionDeLaFila(const DestinoFila& destino, const QVector<Columna>& columnas,
                          const QVector<QVariant>& original, const QStringList& primaria,
                          QVector<QVariant>& valores) {
    QStringList condiciones;
    auto condicion = [&](const QString& columna, const QVariant& v) {
        // A NULL original is matched with IS NULL, because = NULL matches no row in SQL, and it
        // binds no value.
        if (!v.isValid() || v.isNull()) {
            condiciones.append(columna + QStringLiteral(" IS NULL"));
        } else {
            condiciones.append(columna + QStringLiteral(" = ?"));
            valores.append(v);
        }
    };
    const QVector<int> clave = ColumnasClave(destino, columnas, primaria);
    if (!clave.isEmpty()) {
        for (int i : clave) condicion(destino.ColumnaSql(columnas.at(i)), original.at(i));
    } else if (const int filaId = ColumnaIdDeFila(columnas); filaId >= 0) {
        // Whichever of the three id names the column carries, the condition is written with rowid.
        condicion(QStringLiteral("rowid"), original.at(filaId));
    } else {
        for (int i = 0; i < columnas.size(); ++i)
            if (destino.Contiene(columnas.at(i))) condicion(destino.ColumnaSql(columnas.at(i)), original.at(i));
    }
    return condiciones.join(QStringLiteral(" AND "));
}

}  // namespace

QString DestinoFila::Nombre(const QString& nombre) const {
    return deMotor ? Citado(nombre) : CitadoSiHaceFalta(nombre);
}

bool DestinoFila::Contiene(const Columna& c) const {
    // An empty tablaBase counts as the destination's, and table names compare without case.
    return c.tablaBase.isEmpty() || c.tablaBase.compare(tabla, Qt::CaseInsensitive) == 0;
}

bool DestinoFila::EsColumna(const Columna& c, const QString& nombre) const {
    return Contiene(c) && NombreBase(c).compare(nombre, Qt::CaseInsensitive) == 0;
}

QString DestinoFila::ColumnaSql(const Columna& c) const {
    // A known base name is quoted exactly as the engine gave it; otherwise the result column's own
    // name follows Nombre's rule.
    return c.columnaBase.isEmpty() ? Nombre(c.nombre) : Citado(c.columnaBase);
}

DestinoFila DestinoDeLaFila(const QVector<Columna>& columnas, const QString& fuente) {
    DestinoFila d;
    for (const Columna& c : columnas) {
        if (c.tablaBase.isEmpty()) continue;
        if (d.tabla.isEmpty()) {
            d.tabla = c.tablaBase;
            d.deMotor = true;
        } else if (d.tabla.compare(c.tablaBase, Qt::CaseInsensitive) != 0) {
            // Columns from two different tables leave no engine destination: d is reset, so the
            // statement's FROM decides and deMotor stays false.
            d = {};
            break;
        }
    }
    if (d.tabla.isEmpty()) d.tabla = TablaDeLaFuente(fuente);
    return d;
}

QVariant ValorAEscribir(const Columna& columna, const Field& campo) {
    QVariant v = campo.Value();
    if (EsFecha(columna.tipo) && v.typeId() == QMetaType::QString) {
        FechaTexto f;
        // A date column's text that LeerFechaTexto cannot read is written as the text itself.
        if (LeerFechaTexto(v.toString(), f)) v = ComoDateTime(f);
    }
    return v;
}

Escritura InsertarFila(const DestinoFila& destino, const QVector<Columna>& columnas, const QVector<Field>& campos,
                       const QVector<int>& cambiados) {
    Escritura e;
    if (cambiados.isEmpty()) {
        e.sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(destino.Nombre(destino.tabla));
        return e;
    }
    QStringList cols, marcas;
    for (int i : cambiados) {
        // For cambiados {0, 2} this yields INSERT INTO t (a, c) VALUES (?, ?), with the two
        // fields' values in that order.
        cols.append(destino.ColumnaSql(columnas.at(i)));
        marcas.append(QStringLiteral("?"));
        e.valores.append(ValorAEscribir(columnas.at(i), campos.at(i)));
    }
    e.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(destino.Nombre(destino.tabla), cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    return e;
}

Escritura ActualizarFila(const DestinoFila& destino, const QVector<Columna>& columnas,
                         const QVector<Field>& campos, const QVector<int>& cambiados,
                         const QVector<QVariant>& original, const QStringList& primaria) {
    Escritura e;
    QStringList asignaciones;
    for (int i : cambiados) {
        asignaciones.append(destino.ColumnaSql(columnas.at(i)) + QStringLiteral(" = ?"));
        e.valores.append(ValorAEscribir(columnas.at(i), campos.at(i)));
    }
    // The WHERE values are appended after the SET values, which matches the order of the "?" marks
    // in the finished UPDATE.
    const QString donde = CondicionDeLaFila(destino, columnas, original, primaria, e.valores);
    e.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(destino.Nombre(destino.tabla), asignaciones.join(QStringLiteral(", ")), donde);
    return e;
}

}  // namespace ado
