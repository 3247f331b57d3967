/*
 * Builds the column lists of a grid's queries. Equias parses a SELECT into pairs of expression and
 * alias, and EquiCampo looks up either side of those pairs. ArmarListaCampos uses the pair list to
 * rewrite a field list so that aliases come back with their expressions. ArmarListas turns probed
 * columns into three things: a select list with conversions for some column types, a list of plain
 * names, and the entries of the field filter, optionally ending with the key column.
 */
#include "grid/lista_campos.h"

#include "grid/texto_paginado.h"
#include "platform/ado/sql/consulta.h"

namespace grid {

using ado::sql::Consulta;
using ado::sql::TipoToken;
using ado::sql::Token;

namespace {

// Error number and text passed to `reportar` when an AS alias is the last token of the query.
constexpr qint32 kErrArgumento = 5;
const char* const kTextoArgumento = "Llamada a procedimiento o argumento no válidos";

// A name token as the pair stores it: bracketed, "]" doubled.
QString NombreEntreCorchetes(const Token& t) {
    // An identifier that is already bracketed is kept as written; a quoted literal used as a name
    // is bracketed from its content.
    if (t.tipo == TipoToken::Identificador && t.texto.startsWith(QLatin1Char('['))) return t.texto;
    if (t.tipo == TipoToken::Texto) return Corchetes(t.Contenido());
    return Corchetes(t.Nombre());
}

}  // namespace

// Adds no brackets itself: callers write them around the result, as ArmarListas does with "[" +
// interior + "]".
QString NombreSql(const QString& nombre) {
    QString n = nombre;
    return n.replace(QLatin1Char(']'), QLatin1String("]]"));
}


QList<ParEquivalencia> Equias(const QString& sql, const ReportarError& reportar) {
    QList<ParEquivalencia> lista;
    const Consulta c(sql);
    for (const ado::sql::ItemSelect& item : c.items) {
        // "expression AS alias", or SQL Server's "alias = expression".
        const bool conAs = item.forma == ado::sql::ItemLista::Forma::ConAs;
        // Items without an alias are skipped, so the list holds only aliased entries.
        if (!conAs && item.forma != ado::sql::ItemLista::Forma::Igual) continue;
        QString alias;
        if (conAs && item.alias + 1 >= c.Cantidad() && c.Tokens()[item.alias].tipo == TipoToken::Palabra) {
            // The alias ends the text with nothing after it: reported as a bad argument.
            int r = 4;
            while (r == 4) r = reportar ? reportar(kErrArgumento, QString::fromUtf8(kTextoArgumento)) : 0;
            // A reply of 4 asks again and 5 goes on with the alias "[]". Any other reply, or no
            // `reportar` at all (0), stops the scan of the remaining items.
            if (r != 5) break;
            alias = QStringLiteral("[]");
        } else {
            alias = NombreEntreCorchetes(c.Tokens()[item.alias]);
        }
        // A lone name is stored bracketed; any other expression as written.
        qsizetype unico = -1, significativos = 0;
        // Only significant tokens count: "[Precio]" alone is stored bracketed, while "Precio * 2"
        // is stored as its trimmed text.
        for (qsizetype i = item.expresion; i < item.finExpresion; ++i)
            if (c.Tokens()[i].Significativo()) {
                ++significativos;
                unico = i;
            }
        const bool nombre = significativos == 1 && c.Tokens()[unico].EsNombre();
        const QString expresion =
            nombre ? NombreEntreCorchetes(c.Tokens()[unico]) : c.Tramo(item.expresion, item.finExpresion).trimmed();
        lista.append({expresion, alias});
    }
    // The list always ends with a default pair, also when the scan was stopped.
    lista.append(ParEquivalencia{});
    return lista;
}

// The first match wins. With `equivalencia` the expression is matched (case ignored) and its alias
// returned. Without it the alias is matched with spaces removed on both sides, so "[Precio Total]"
// matches "[PrecioTotal]", and the expression is returned. No match gives `campo` back, which
// callers compare against to tell that it was no alias.
QString EquiCampo(const QList<ParEquivalencia>& lista, const QString& campo, bool equivalencia) {
    for (const ParEquivalencia& p : lista) {
        if (equivalencia) {
            if (p.Expresion.compare(campo, Qt::CaseInsensitive) == 0) return p.Alias;
        } else {
            QString a = p.Alias, c = campo;
            a.remove(QLatin1Char(' '));
            c.remove(QLatin1Char(' '));
            if (a.compare(c, Qt::CaseInsensitive) == 0) return p.Expresion;
        }
    }
    return campo;
}

namespace {

// One entry of a select list with its aliases expanded: an entry that is an
// alias becomes "expression as alias"; inside an expression (a conversion of
// the column) an alias's name becomes its expression.
QString ExpandirEntrada(const QList<ParEquivalencia>& lista, const QString& entrada) {
    // A blank entry, such as the text after a trailing separator, stays as it is.
    if (entrada.trimmed().isEmpty()) return entrada;
    const QString r = EquiCampo(lista, entrada, false);
    // An entry naming an alias keeps its surrounding spaces: " [Total] " with the pair ("SUM(x)",
    // "[Total]") gives " SUM(x) as [Total] ".
    if (r.compare(entrada, Qt::CaseInsensitive) != 0) {
        qsizetype a = 0, b = entrada.size();
        while (a < b && entrada.at(a).isSpace()) ++a;
        while (b > a && entrada.at(b - 1).isSpace()) --b;
        return entrada.left(a) + r + QStringLiteral(" as ") + entrada.mid(a, b - a) + entrada.mid(b);
    }
    QVector<Token> t = ado::sql::Tokenizar(entrada);
    int nivel = 0;
    // Depth is updated before the check, so a name right after "(" counts as inside:
    // "CONVERT(int,[Total])" becomes "CONVERT(int,SUM(x))". Names at the top level are left alone.
    for (Token& k : t) {
        if (k.tipo == TipoToken::Abre) ++nivel;
        if (k.tipo == TipoToken::Cierra && nivel > 0) --nivel;
        if (nivel > 0 && k.EsNombre()) {
            const QString e = EquiCampo(lista, NombreEntreCorchetes(k), false);
            if (e.compare(NombreEntreCorchetes(k), Qt::CaseInsensitive) != 0) k.texto = e;
        }
    }
    return ado::sql::Unir(t);
}

}  // namespace

QString ArmarListaCampos(const QList<ParEquivalencia>& lista, QString& campos) {
    // Entries end at a comma or a "|" outside parentheses, literals and names.
    QString r, entrada;
    int nivel = 0;
    for (const Token& k : ado::sql::Tokenizar(campos)) {
        if (k.tipo == TipoToken::Abre) ++nivel;
        if (k.tipo == TipoToken::Cierra && nivel > 0) --nivel;
        // Example: "CONVERT(int,[a]),[b]" splits into two entries, since the first comma is inside
        // parentheses.
        const bool separa = nivel == 0 && (k.tipo == TipoToken::Coma ||
                                           (k.tipo == TipoToken::Simbolo && k.texto == QLatin1String("|")));
        if (separa) {
            // The separator is kept as written, so the result has the same shape as the input.
            r += ExpandirEntrada(lista, entrada) + k.texto;
            entrada.clear();
            continue;
        }
        if (k.prefijoN) entrada += QLatin1Char('N');
        entrada += k.texto;
    }
    // The last entry has no separator after it. `campos` is overwritten with the result, which is
    // also returned.
    campos = r + ExpandirEntrada(lista, entrada);
    return campos;
}

ListasCampos ArmarListas(const QList<CampoSonda>& campos, const QString& camposSel, qint16 formatDate,
                         const QString& primaryKey, const QString& sonda, const QString& camposElegidos,
                         const QString& camposFecha, bool conClave) {
    ListasCampos r;
    r.camposFecha = camposFecha;
    r.filtroCampos << QStringLiteral("Todos");
    // A non-empty `camposSel` selects the second mode: no decimal conversion, a lowercase convert,
    // and filter entries taken from `camposElegidos` instead of the column names.
    const bool modoB = !camposSel.trimmed().isEmpty();
    const QString d = QString::number(formatDate);

    for (int i = 0; i < campos.size(); ++i) {
        const QString& nombre = campos.at(i).nombre;
        const int tipo = campos.at(i).tipo;
        // Columns of type 203 or 205 go into neither list nor the filter.
        if (tipo == 203 || tipo == 205) continue;
        // Taken before anything is added for this column, so each separator depends on whether the
        // list was empty before it.
        const bool camposVacio = r.campos.isEmpty();
        const bool todosVacio = r.todosCampos.isEmpty();
        const QString plano = Corchetes(nombre);
        const QString interior = NombreSql(nombre);
        auto agregarPlano = [&] {
            r.campos += (camposVacio ? QString() : QStringLiteral(", ")) + plano;
            r.todosCampos += (todosVacio ? QString() : QStringLiteral(", ")) + plano;
        };
        auto agregarTodosJunto = [&] { r.todosCampos += (todosVacio ? QString() : QStringLiteral(",")) + plano; };
        if (!modoB) {
            r.filtroCampos << nombre;
            // For column 3 this appends "|3|" to `camposFecha`, and the select list converts the
            // column to text in style `formatDate`.
            if (tipo == 135) {
                r.camposFecha += QStringLiteral("|") + QString::number(i) + QStringLiteral("|");
                agregarTodosJunto();
                r.campos += (camposVacio ? QStringLiteral(" CONVERT(NVARCHAR,[") : QStringLiteral(", CONVERT(NVARCHAR,[")) +
                            interior + QStringLiteral("],") + d + QStringLiteral(") AS [") + interior + QStringLiteral("]");
            } else if (tipo == 131 || tipo == 6) {
                agregarTodosJunto();
                // A column that `sonda` already names after " AS " is selected plainly, without
                // the conversion.
                const bool aliada = Contiene(sonda, QStringLiteral(" AS ") + nombre) ||
                                    Contiene(sonda, QStringLiteral(" AS ") + plano);
                if (aliada)
                    r.campos += (camposVacio ? QString() : QStringLiteral(", ")) + plano;
                else
                    r.campos += (camposVacio ? QStringLiteral(" CONVERT(decimal(14\u00e22),[")
                                             : QStringLiteral(", CONVERT(Decimal(14\u00e22),[")) +
                                interior + QStringLiteral("]) AS [") + interior + QStringLiteral("]");
            } else {
                agregarPlano();
            }
        } else if (tipo == 135) {
            agregarTodosJunto();
            r.campos += (camposVacio ? QStringLiteral("convert(nvarchar,[") : QStringLiteral(",convert(nvarchar,[")) +
                        interior + QStringLiteral("],") + d + QStringLiteral(") as [") + interior + QStringLiteral("]");
        } else {
            agregarPlano();
        }
    }

    // The key defaults to "ID"; with `conClave` false it is added nowhere.
    const QString clave = primaryKey.isEmpty() ? QStringLiteral("ID") : primaryKey;
    auto agregarClave = [&](QString& lista) {
        if (conClave) lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    };
    if (!modoB) {
        if (!Contiene(r.todosCampos, QStringLiteral("[ID],")) && !Contiene(r.todosCampos, QStringLiteral(", [ID]"))) {
            agregarClave(r.todosCampos);
            // `campos` gets the key only when it does not already hold "[" + primaryKey + "]".
            if (!Contiene(r.campos, QStringLiteral("[") + primaryKey + QStringLiteral("]"))) agregarClave(r.campos);
        }
    } else {
        if (!Contiene(r.todosCampos, QStringLiteral("[ID],"))) {
            agregarClave(r.campos);
            agregarClave(r.todosCampos);
        }
        QString s = camposElegidos;
        // Example: "[A], [B]" becomes "[A]|[B]|" and adds "A" and "B"; an empty `camposElegidos`
        // adds one empty entry.
        s.replace(QStringLiteral(", "), QStringLiteral("|"));
        s += QLatin1Char('|');
        while (!s.trimmed().isEmpty()) {
            const int p = s.indexOf(QLatin1Char('|'));
            QString item = p >= 0 ? s.left(p) : s;
            item.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            r.filtroCampos << item;
            s = p >= 0 ? s.mid(p + 1) : QString();
        }
        // The chooser's result ends with the key column; without a key,
        // only the empty entry of an empty result goes.
        if (conClave || r.filtroCampos.last().isEmpty()) r.filtroCampos.removeLast();
    }
    return r;
}

}  // namespace grid
