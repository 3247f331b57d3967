/*
 * Builds the SQL text of saved views and checks the user's parts of it. It produces the view's
 * name and batch script, a WHERE from criteria rows matched against the source columns, ORDER BY
 * and SELECT. It also tests that an advanced query is a single SELECT as the script runner will
 * read it. Field names go through Corchetes, and each criteria value reaches the SQL through
 * LiteralTexto, LiteralNumero or PatronContiene.
 */
#include "audit/sql_vista.h"

#include "audit/texto_script.h"
#include "grid/busqueda.h"
#include "platform/ado/sql/division.h"
#include "platform/kit/texto.h"

#include <QRegularExpression>
#include <QSet>

namespace audit {

namespace {
const QString kFinLinea = QStringLiteral("\r\n");

bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
}  // namespace

QString LiteralTexto(const QString& x) { return ado::sql::Literal(x); }

QString LiteralNumero(const QString& x) {
    const double v = kit::Texto().TextoAMoneda(x);
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

// Only spaces are removed; other blanks stay. Process "Cierre Anual" and view "Ventas Mes" give
// "VTP_CierreAnual_VentasMes".
QString NombreVistaSql(const QString& nombreConsulta, const QString& proceso) {
    QString p = proceso, n = nombreConsulta;
    p.remove(QLatin1Char(' '));
    n.remove(QLatin1Char(' '));
    return QStringLiteral("VTP_") + p + QLatin1Char('_') + n;
}

// The bracketed id goes in as an N-prefixed literal, so a name such as [dbo].[V] is looked up
// exactly as written.
QString PruebaVistaExiste(const QString& id) {
    return QStringLiteral("if exists (select * from dbo.sysobjects where id = object_id(N") + ado::sql::Literal(id) +
           QStringLiteral(") and OBJECTPROPERTY(id, N'IsView') = 1) ");
}

QString ScriptCrearVista(const QString& v, const QString& consulta) {
    const QString id = QStringLiteral("[dbo].") + Corchetes(v);
    // Each GO stands alone on its line because the runner splits batches at such lines. The drop
    // runs before CREATE VIEW, so saving again replaces the view. The query takes lines of its
    // own, which is why ValidarConsultaAvanzada refuses separator lines in it.
    const QStringList lineas = {
        QStringLiteral("SET QUOTED_IDENTIFIER ON "),
        QStringLiteral("GO"),
        QStringLiteral("SET ANSI_NULLS ON "),
        QStringLiteral("GO"),
        PruebaVistaExiste(id),
        QStringLiteral("drop view ") + id,
        QStringLiteral("GO"),
        QStringLiteral("CREATE VIEW ") + id,
        QStringLiteral("AS"),
        QStringLiteral(" "),
        consulta,
        QStringLiteral(" "),
        QStringLiteral("GO"),
        QStringLiteral("SET QUOTED_IDENTIFIER OFF"),
        QStringLiteral("GO"),
        QStringLiteral("SET ANSI_NULLS ON"),
        QStringLiteral("GO"),
        QStringLiteral(" "),
    };
    return lineas.join(kFinLinea) + kFinLinea;
}

namespace {

using ado::sql::TipoToken;
using ado::sql::Token;

// Words that only begin or run another statement: never part of a query.
bool PalabraDeOtraSentencia(const QString& w) {
    // INTO is listed so that SELECT ... INTO, which creates a table, is refused like the statement
    // words.
    static const QSet<QString> kPalabras = {
        QStringLiteral("INSERT"),   QStringLiteral("UPDATE"),     QStringLiteral("DELETE"),
        QStringLiteral("MERGE"),    QStringLiteral("CREATE"),     QStringLiteral("ALTER"),
        QStringLiteral("DROP"),     QStringLiteral("TRUNCATE"),   QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"),  QStringLiteral("DECLARE"),    QStringLiteral("SET"),
        QStringLiteral("GRANT"),    QStringLiteral("REVOKE"),     QStringLiteral("DENY"),
        QStringLiteral("USE"),      QStringLiteral("WAITFOR"),    QStringLiteral("BACKUP"),
        QStringLiteral("RESTORE"),  QStringLiteral("DBCC"),       QStringLiteral("KILL"),
        QStringLiteral("SHUTDOWN"), QStringLiteral("RAISERROR"),  QStringLiteral("THROW"),
        QStringLiteral("PRINT"),    QStringLiteral("WHILE"),      QStringLiteral("IF"),
        QStringLiteral("RETURN"),   QStringLiteral("GOTO"),       QStringLiteral("BEGIN"),
        QStringLiteral("COMMIT"),   QStringLiteral("ROLLBACK"),   QStringLiteral("SAVE"),
        QStringLiteral("OPEN"),     QStringLiteral("CLOSE"),      QStringLiteral("FETCH"),
        QStringLiteral("DEALLOCATE"), QStringLiteral("RECONFIGURE"), QStringLiteral("CHECKPOINT"),
        QStringLiteral("BULK"),     QStringLiteral("READTEXT"),   QStringLiteral("WRITETEXT"),
        QStringLiteral("UPDATETEXT"), QStringLiteral("SETUSER"),  QStringLiteral("REVERT"),
        QStringLiteral("INTO"),     QStringLiteral("PRAGMA"),     QStringLiteral("ATTACH"),
        QStringLiteral("DETACH"),   QStringLiteral("VACUUM")};
    return kPalabras.contains(w);
}


}  // namespace

QString PatronContiene(const QString& valor) {
    return LiteralTexto(QLatin1Char('%') + grid::PatronLiteral(valor) + QLatin1Char('%'));
}

QString ValidarConsultaAvanzada(const QString& consulta) {
    const QString unaSelect = QStringLiteral("La consulta avanzada debe ser una sola sentencia SELECT.");
    if (consulta.contains(QChar(0)))
        return QStringLiteral("La consulta avanzada no puede contener el carácter nulo.");
    // Read exactly as the script runner will run it, on lines of its own in
    // the view's script: through the file's code page, cut at every line end,
    // cut into batches at these lines wherever they stand (literals and
    // comments included: the runner reads lines, not SQL), and the lines
    // joined by newlines, which end a line comment that a lone CR did not.
    QStringList lineas;
    for (const QString& linea : LineasAlEjecutarse(consulta)) {
        const QString leida = QuitarMarcaUtf8(linea);
        if (EsSeparadorLote(leida))
            return QStringLiteral("La consulta avanzada no puede contener separadores de lote (GO).");
        lineas << leida;
    }
    const QString lote = DividirLotes(lineas).value(0);
    if (lote.contains(QString::fromUtf8("ÿþ")))
        return QString::fromUtf8("La consulta avanzada no puede contener \"ÿþ\": el ejecutor de scripts toma ese "
                                 "texto por UTF-16 y no lo ejecuta.");
    const ado::sql::Tokens tokens = ado::sql::Tokenizar(lote);
    bool trasPunto = false;   // t.close names a column
    for (const Token& t : tokens) {
        if (!t.Cerrado())
            return QStringLiteral("La consulta avanzada tiene un texto, un nombre o un comentario sin cerrar.");
        if (t.tipo == TipoToken::PuntoYComa)
            return QStringLiteral("La consulta avanzada no puede contener \";\" fuera de los textos.");
        if (!trasPunto && PalabraDeOtraSentencia(t.Clave()))
            return QStringLiteral("La consulta avanzada no puede contener otra sentencia (") + t.texto +
                   QStringLiteral(").");
        if (t.Significativo())
            trasPunto = t.tipo == TipoToken::Punto;
    }
    const QVector<ado::sql::Tokens> sentencias = ado::sql::DividirSentencias(tokens);
    // Text that splits into more than one statement, or whose first word is not SELECT, gets the
    // single-SELECT message.
    if (sentencias.size() != 1 || ado::sql::PrimeraPalabra(sentencias[0]) != QLatin1String("SELECT"))
        return unaSelect;
    return {};
}

// Words are trimmed and compared without regard to case. Each operator carries a blank on both
// sides, and unknown words give an empty text.
QString OperadorSql(const QString& palabras) {
    const QString p = Recortar(palabras);
    if (Es(p, "Igual a")) return QStringLiteral(" = ");
    if (Es(p, "Es distinto a")) return QStringLiteral(" <> ");
    if (Es(p, "Es mayor que")) return QStringLiteral(" > ");
    if (Es(p, "Es mayor o igual a")) return QStringLiteral(" >= ");
    if (Es(p, "Es menor que")) return QStringLiteral(" < ");
    if (Es(p, "Es menor o igual a")) return QStringLiteral(" <= ");
    if (Es(p, "Contiene")) return QStringLiteral(" like ");
    return {};
}

QString ConectorSql(const QString& conector) {
    QString c = Recortar(conector);
    // A connector ending in CR LF keeps only its first character. After that, only the word before
    // the first blank counts, so "Y (and)" reads as "Y". Any other word, the empty one included,
    // gives two blanks.
    if (c.endsWith(kFinLinea))
        c = c.left(1);
    const qsizetype blanco = c.indexOf(QLatin1Char(' '));
    if (blanco >= 0)
        c = c.left(blanco);
    if (Es(c, "Y")) return QStringLiteral(" AND ");
    if (Es(c, "O")) return QStringLiteral(" OR ");
    return QStringLiteral("  ");
}

// Type codes map to the groups through these fixed lists. Any other code is Otro, which
// ObtieneWhere quotes as text.
GrupoTipo GrupoDeTipo(int t) {
    switch (t) {
    case 8: case 200: case 201: case 202: case 203: case 130:
        return GrupoTipo::Texto;
    case 7: case 64: case 133: case 134: case 135: case 137:
        return GrupoTipo::Fecha;
    case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20:
    case 21: case 131:
        return GrupoTipo::Numero;
    default:
        return GrupoTipo::Otro;
    }
}

QString ObtieneWhere(bool incluye, const QList<FilaCriterio>& filas, const ColumnasFuente& columnas,
                     const AvisoConstructor& aviso) {
    if (!incluye || filas.isEmpty())
        return QStringLiteral("  ");
    QString t = QStringLiteral(" ");
    for (const FilaCriterio& f : filas) {
        const QString clave = Recortar(f.campo).toLower();
        if (!columnas.nombres.contains(clave)) {
            // Answer 4 asks again, and since the columns cannot change meanwhile it repeats until
            // another answer. Answer 5 drops the row. Any other answer, or 0 when no dialog is
            // given, abandons the whole WHERE with an empty text.
            for (;;) {
                const int r = aviso ? aviso(QStringLiteral("El campo \"") + f.campo.trimmed() +
                                            QStringLiteral("\" no es una columna de la consulta."))
                                    : 0;
                if (r == 4 && !columnas.nombres.contains(clave))
                    continue;   // nothing changes between tries: ask again
                if (r == 5)
                    break;
                return {};
            }
            continue;
        }
        const QString op = OperadorSql(f.operador);
        // The column is written as the source spells it, not as the row typed it.
        t += QLatin1Char(' ') + Corchetes(columnas.nombres.value(clave)) + op;
        // Without a probe row the type defaults to 201, which GrupoDeTipo puts in Texto, so the
        // value is quoted.
        const int tipo = columnas.conFila ? columnas.tipos.value(clave, 201) : 201;
        const bool contiene = op == QLatin1String(" like ");
        if (contiene)
            t += PatronContiene(f.valor);
        else if (GrupoDeTipo(tipo) == GrupoTipo::Numero)
            t += LiteralNumero(f.valor);
        else
            t += LiteralTexto(f.valor);
        // Example: a row nombre / Igual a / Ana with no connector, where the source spells the
        // column Nombre, gives " where   [Nombre] = 'Ana'   ".
        t += ConectorSql(f.conector);
    }
    return QStringLiteral(" where ") + t + QLatin1Char(' ');
}

QString ValidarValorCriterio(const QString& valor, int tipoAdo) {
    if (valor.contains(QChar(0)))
        return QString::fromUtf8("El valor no puede contener el carácter nulo.");
    if (valor.contains(QLatin1Char('@')) || valor.contains(kSeparadorVista))
        return QStringLiteral("El valor no puede contener \"@\" ni \"") + kSeparadorVista + QStringLiteral("\".");
    if (GrupoDeTipo(tipoAdo) == GrupoTipo::Numero) {
        // A value passes with an optional sign, digits and one "." or "," decimal part, with
        // blanks allowed around it. "12", " -3,5 ", ".5" and "7." pass; "1e3", "1.2.3" and an
        // empty value fail.
        static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
        if (!numero.match(valor).hasMatch())
            return QString::fromUtf8("El valor debe ser un número.");
    }
    return {};
}

QString ObtieneOrderBy(const QString& campoOrden, bool ascendente) {
    const QString c = Recortar(campoOrden);
    if (c.isEmpty())
        return {};
    // Field Fecha descending gives " order by  [Fecha]  desc", with two blanks before the
    // direction.
    return QStringLiteral(" order by  ") + Corchetes(c) + QLatin1Char(' ') +
           (ascendente ? QStringLiteral(" asc") : QStringLiteral(" desc"));
}

QString CreaSQL(const QStringList& campos, const QString& tabla, const QString& where) {
    QString t = QStringLiteral("SELECT ");
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // Fields are trimmed before bracketing and joined by " , ". Fields A and B with table T
        // give "SELECT [A] , [B]  from [T] ", then CR LF, the where text and CR LF.
        t += Corchetes(Recortar(campos[i]));
        t += i + 1 < campos.size() ? QStringLiteral(" , ") : QStringLiteral(" ");
    }
    t += QStringLiteral(" from ") + Corchetes(tabla) + QLatin1Char(' ');
    return t + kFinLinea + where + kFinLinea;
}

}  // namespace audit
