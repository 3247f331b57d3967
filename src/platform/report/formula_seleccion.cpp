/*
 * Turns a record selection formula into an SQL condition whose values are all bound parameters.
 * TraducirFormula checks the collation name, returns an empty condition for a blank formula,
 * splits the text into pieces with LeerFichas, and hands them to Traductor. Traductor reads the
 * pieces top-down, from OR to AND to NOT and parentheses to one comparison. It moves a single
 * cursor forward and appends a parameter for each value in the order its "?" is written. The first
 * error it finds is the one kept. LeerCamposOrden reuses the same splitter to read sort fields of
 * the form +{Tabla.Campo}.
 */
#include "platform/report/formula_seleccion.h"

#include "platform/report/formula_tokens.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace report {

namespace {

// The formula functions the system writes, as SQL that SQL Server and SQLite
// both read (no TRIM: older SQL Servers lack it).
struct Funcion {
    // Compared with the written name without regard to case; the argument's SQL is placed between
    // `antes` and `despues`, so "Trim" gives LTRIM(RTRIM(x)).
    QLatin1String nombre;
    QLatin1String antes;
    QLatin1String despues;
    // True when the result is text, which makes it eligible for the collation in comparisons.
    bool daTexto;
};

const Funcion kFunciones[] = {
    {QLatin1String("UpperCase"), QLatin1String("UPPER("), QLatin1String(")"), true},
    {QLatin1String("UCase"), QLatin1String("UPPER("), QLatin1String(")"), true},
    {QLatin1String("LowerCase"), QLatin1String("LOWER("), QLatin1String(")"), true},
    {QLatin1String("LCase"), QLatin1String("LOWER("), QLatin1String(")"), true},
    {QLatin1String("Trim"), QLatin1String("LTRIM(RTRIM("), QLatin1String("))"), true},
    {QLatin1String("TrimLeft"), QLatin1String("LTRIM("), QLatin1String(")"), true},
    {QLatin1String("TrimRight"), QLatin1String("RTRIM("), QLatin1String(")"), true},
    {QLatin1String("ToText"), QLatin1String("CAST("), QLatin1String(" AS NVARCHAR(4000))"), true},
    {QLatin1String("ToNumber"), QLatin1String("CAST("), QLatin1String(" AS FLOAT)"), false},
};

// Linear search in table order; nullptr for any name not listed, which the caller reports as an
// unknown function.
const Funcion* BuscarFuncion(const QString& nombre) {
    for (const Funcion& f : kFunciones)
        if (nombre.compare(f.nombre, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// These words can never be a value; LeerOperando lets them fall through to "se esperaba un valor".
bool EsPalabraClave(const Ficha& t) {
    return t.EsPalabra(QLatin1String("and")) || t.EsPalabra(QLatin1String("or")) ||
           t.EsPalabra(QLatin1String("not")) || t.EsPalabra(QLatin1String("like"));
}

// A piece that can only open a new condition.
bool EmpiezaCondicion(const Ficha& t) {
    // "not", any function name and any other bare word count as a new condition, so "{a.b} = 1 not
    // …" is reported as a missing connector. An operator does not count; it is left for Traducir
    // to report as unexpected.
    switch (t.tipo) {
    case TipoFicha::Campo: case TipoFicha::Texto: case TipoFicha::Numero: case TipoFicha::Abre: return true;
    case TipoFicha::Palabra:
        return !t.EsPalabra(QLatin1String("and")) && !t.EsPalabra(QLatin1String("or")) &&
               !t.EsPalabra(QLatin1String("like"));
    default: return false;
    }
}

// The formula's wildcards (* any text, ? one character) as an SQL LIKE
// pattern; the pattern characters of SQL written in brackets, which both
// SQL Server and our SQLite like() read as the character itself.
QString PatronLike(const QString& valor) {
    // For example "A*_1" becomes "A%[_]1" and "[x" becomes "[[]x".
    QString r;
    r.reserve(valor.size() + 8);
    for (const QChar c : valor) {
        if (c == u'*')
            r += QLatin1Char('%');
        else if (c == u'?')
            r += QLatin1Char('_');
        else if (c == u'%' || c == u'_' || c == u'[')
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}

// A number without a point becomes a qlonglong; one with a point, or too large for qlonglong,
// becomes a double. So "12" gives 12, ".5" gives 0.5 and "99999999999999999999" gives a double.
// The lexer never puts a sign in `texto`, so n is never negative and -n cannot overflow.
QVariant ValorNumero(const QString& texto, bool negativo) {
    if (!texto.contains(u'.')) {
        bool ok = false;
        const qlonglong n = texto.toLongLong(&ok);
        if (ok) return negativo ? -n : n;
    }
    const double d = texto.toDouble();
    return negativo ? -d : d;
}

// Campo is a resolved field; Valor is a "?" parameter or a DateTime; Dia is only Date(…), which
// gets whole-day treatment; the two function classes decide whether the collation is added.
enum class Clase { Campo, Valor, Dia, FuncionTexto, FuncionNumero };

struct Operando {
    QString sql;
    Clase clase = Clase::Valor;
};

// A recursive-descent reader with one method per level of precedence. It only borrows its
// arguments, so it must not outlive them. TraducirFormula uses it as a temporary within one
// expression.
class Traductor {
public:
    Traductor(const QString& formula, const std::vector<Ficha>& fichas, const ResolverCampo& resolver,
              const OpcionesFormula& opciones, QString& error)
        : formula_(formula), f_(fichas), resolver_(resolver), opciones_(opciones), error_(error) {}

    // The whole formula must be one disjunction followed by the Fin piece. A stray ")" gets its
    // own message; anything else left over gets the generic one.
    std::optional<CondicionSql> Traducir() {
        std::optional<QString> sql = Disyuncion();
        if (!sql) return std::nullopt;
        const Ficha& t = Actual();
        if (t.tipo != TipoFicha::Fin) {
            if (t.tipo == TipoFicha::Cierra)
                Falla(t, QStringLiteral("este «)» no tiene un «(» que lo abra."));
            else
                Falla(t, QStringLiteral("se esperaba AND, OR o el final de la fórmula y hay «%1».").arg(Escrito(t)));
            return std::nullopt;
        }
        // The parameters are moved out, so each Traductor is meant for a single Traducir call.
        return CondicionSql{*sql, std::move(parametros_)};
    }

private:
    // One more level of parentheses, NOT or function; refused past the limit,
    // so a hostile formula never exhausts the stack.
    class Nivel {
    public:
        // Counts the level even when it is refused, so the destructor's decrement always brings
        // the depth back. With a limit of 200, the 201st nested level fails.
        Nivel(Traductor& t, const Ficha& donde) : t_(t) {
            ok_ = ++t_.profundidad_ <= t_.opciones_.profundidadMaxima;
            if (!ok_)
                t_.Falla(donde, QStringLiteral("la fórmula anida más de %1 paréntesis, NOT o funciones.")
                                    .arg(t_.opciones_.profundidadMaxima));
        }
        ~Nivel() { --t_.profundidad_; }
        Nivel(const Nivel&) = delete;
        Nivel& operator=(const Nivel&) = delete;
        bool ok() const { return ok_; }

    private:
        Traductor& t_;
        bool ok_ = false;
    };

    // Actual always stays in range, because the pieces end with Fin and the cursor only moves past
    // pieces it has checked are not Fin.
    const Ficha& Actual() const { return f_.at(i_); }
    // Reading past the end gives the Fin piece instead of going out of range.
    const Ficha& Siguiente() const { return f_.at(std::min(i_ + 1, f_.size() - 1)); }
    QString Escrito(const Ficha& t) const { return FichaParaMensaje(formula_, t); }

    // Only the first failure is kept, so callers that return nullopt while unwinding cannot
    // replace the precise message with a vaguer one.
    void Falla(const Ficha& t, const QString& detalle) {
        if (error_.isEmpty()) error_ = ErrorFormula(formula_, t.posicion, detalle);
    }

    // A single conjunction is returned as is. Two or more are joined and wrapped in one pair of
    // parentheses, so "a or b or c" becomes "(A OR B OR C)" and is safe beside an AND.
    std::optional<QString> Disyuncion() {
        std::optional<QString> primero = Conjuncion();
        if (!primero || !Actual().EsPalabra(QLatin1String("or"))) return primero;
        QString sql = QLatin1Char('(') + *primero;
        while (Actual().EsPalabra(QLatin1String("or"))) {
            ++i_;
            const std::optional<QString> otra = Conjuncion();
            if (!otra) return std::nullopt;
            sql += QStringLiteral(" OR ") + *otra;
        }
        return sql + QLatin1Char(')');
    }

    // AND binds tighter than OR here, as it does in SQL, so the joined string needs no parentheses
    // of its own.
    std::optional<QString> Conjuncion() {
        std::optional<QString> sql = Negacion();
        if (!sql) return std::nullopt;
        for (;;) {
            if (Actual().EsPalabra(QLatin1String("and"))) {
                ++i_;
                const std::optional<QString> otra = Negacion();
                if (!otra) return std::nullopt;
                *sql += QStringLiteral(" AND ") + *otra;
                continue;
            }
            // The system always writes a connector between two conditions
            // (its pieces are joined with " AND ", its per-item ones with
            // " or "), so a missing one is a damaged formula, never read as
            // either.
            if (EmpiezaCondicion(Actual())) {
                Falla(Actual(), QStringLiteral("falta AND u OR entre dos condiciones."));
                return std::nullopt;
            }
            return sql;
        }
    }

    // NOT takes only the next negation or comparison, so "not a and b" becomes "NOT (A) AND B".
    // NOT and "(" each cost one nesting level.
    std::optional<QString> Negacion() {
        const Ficha& t = Actual();
        if (t.EsPalabra(QLatin1String("not"))) {
            Nivel nivel(*this, t);
            if (!nivel.ok()) return std::nullopt;
            ++i_;
            const std::optional<QString> sql = Negacion();
            if (!sql) return std::nullopt;
            return QStringLiteral("NOT (") + *sql + QLatin1Char(')');
        }
        if (t.tipo == TipoFicha::Abre) {
            Nivel nivel(*this, t);
            if (!nivel.ok()) return std::nullopt;
            ++i_;
            // The inner SQL is returned without extra parentheses; Disyuncion has already wrapped
            // any OR inside it.
            std::optional<QString> sql = Disyuncion();
            if (!sql) return std::nullopt;
            const Ficha& cierre = Actual();
            if (cierre.tipo == TipoFicha::Fin) {
                // An unclosed "(" is reported at the "(" itself, not at the end of the text.
                Falla(t, QStringLiteral("este «(» no se cierra."));
                return std::nullopt;
            }
            if (cierre.tipo != TipoFicha::Cierra) {
                Falla(cierre, QStringLiteral("se esperaba «)», AND u OR y hay «%1».").arg(Escrito(cierre)));
                return std::nullopt;
            }
            ++i_;
            return sql;
        }
        return Comparacion();
    }

    // Reads an operand, an operator and a second operand; either side may be the field. A field
    // compared with Date(…) goes to DiaCompleto, with the operator mirrored when the day is
    // written first.
    std::optional<QString> Comparacion() {
        const std::optional<Operando> izquierda = LeerOperando();
        if (!izquierda) return std::nullopt;
        const Ficha& op = Actual();
        // LIKE takes only a quoted pattern, bound as a parameter after its wildcards are
        // converted; the collation is not added on this path.
        if (op.EsPalabra(QLatin1String("like"))) {
            ++i_;
            const Ficha& patron = Actual();
            if (patron.tipo != TipoFicha::Texto) {
                Falla(patron, QStringLiteral("LIKE necesita un patrón entre comillas."));
                return std::nullopt;
            }
            ++i_;
            parametros_.append(PatronLike(patron.texto));
            return izquierda->sql + QStringLiteral(" LIKE ?");
        }
        // The lexer makes =, <, >, <=, >=, <>, + and - operators; the signs are not comparisons.
        if (op.tipo != TipoFicha::Operador || op.texto == QLatin1String("+") || op.texto == QLatin1String("-")) {
            Falla(op, QStringLiteral("se esperaba una comparación (=, <>, <, >, <=, >= o LIKE)."));
            return std::nullopt;
        }
        ++i_;
        const std::optional<Operando> derecha = LeerOperando();
        if (!derecha) return std::nullopt;
        if (izquierda->clase == Clase::Campo && derecha->clase == Clase::Dia)
            return DiaCompleto(izquierda->sql, op.texto);
        if (izquierda->clase == Clase::Dia && derecha->clase == Clase::Campo)
            return DiaCompleto(derecha->sql, Invertido(op.texto));
        return Lado(*izquierda) + QLatin1Char(' ') + op.texto + QLatin1Char(' ') + Lado(*derecha);
    }

    // Mirrors the operator when the sides swap: "Date(…) <= {c}" means {c} >= that day. "=" and
    // "<>" stay the same.
    static QString Invertido(const QString& op) {
        if (op == QLatin1String("<")) return QStringLiteral(">");
        if (op == QLatin1String(">")) return QStringLiteral("<");
        if (op == QLatin1String("<=")) return QStringLiteral(">=");
        if (op == QLatin1String(">=")) return QStringLiteral("<=");
        return op;
    }

    // A field against a day (Date without a time) means the whole day: a
    // log-in at 09:00 of the last day asked for is inside "<= Date(…)". The
    // day's parameter is the last one read.
    QString DiaCompleto(const QString& campo, const QString& op) {
        // The last parameter is the day, because the other side is a field and a field adds no
        // parameter. For day D: "= D" gives (c >= D AND c < D+1); "<> D" gives (c < D OR c >=
        // D+1); "<= D" gives c < D+1; "> D" gives c >= D+1; "< D" gives c < D; ">= D" gives c >=
        // D.
        const QDate dia = parametros_.last().toDate();
        const QDate siguiente = dia.addDays(1);
        if (op == QLatin1String("=") || op == QLatin1String("<>")) {
            parametros_.last() = dia;
            parametros_.append(siguiente);
            return op == QLatin1String("=") ? QStringLiteral("(%1 >= ? AND %1 < ?)").arg(campo)
                                            : QStringLiteral("(%1 < ? OR %1 >= ?)").arg(campo);
        }
        const bool masUnDia = op == QLatin1String("<=") || op == QLatin1String(">");
        parametros_.last() = masUnDia ? siguiente : dia;
        const bool menor = op.startsWith(QLatin1Char('<'));
        return campo + (menor ? QStringLiteral(" < ?") : QStringLiteral(" >= ?"));
    }

    // Adds the collation only to a text function's result, and only in a plain comparison.
    QString Lado(const Operando& o) const {
        if (o.clase == Clase::FuncionTexto && !opciones_.colacionTextos.isEmpty())
            return o.sql + QStringLiteral(" COLLATE ") + opciones_.colacionTextos;
        return o.sql;
    }

    // Consumes exactly the pieces of one value and advances the cursor. A sign counts as part of a
    // value only when a number follows it, so "-5" is one parameter, -5, and uses two pieces.
    std::optional<Operando> LeerOperando() {
        const Ficha& t = Actual();
        switch (t.tipo) {
        case TipoFicha::Campo: {
            // A missing resolver, a nullopt answer or a blank expression all count as a field the
            // report lacks.
            const std::optional<QString> expresion = resolver_ ? resolver_(t.tabla, t.columna) : std::nullopt;
            if (!expresion || expresion->trimmed().isEmpty()) {
                Falla(t, QStringLiteral("el reporte no tiene el campo «%1».").arg(Escrito(t)));
                return std::nullopt;
            }
            ++i_;
            return Operando{*expresion, Clase::Campo};
        }
        case TipoFicha::Texto:
            parametros_.append(t.texto);
            ++i_;
            return Operando{QStringLiteral("?"), Clase::Valor};
        case TipoFicha::Numero:
            parametros_.append(ValorNumero(t.texto, false));
            ++i_;
            return Operando{QStringLiteral("?"), Clase::Valor};
        case TipoFicha::Operador:
            if ((t.texto == QLatin1String("-") || t.texto == QLatin1String("+")) &&
                Siguiente().tipo == TipoFicha::Numero) {
                parametros_.append(ValorNumero(Siguiente().texto, t.texto == QLatin1String("-")));
                i_ += 2;
                return Operando{QStringLiteral("?"), Clase::Valor};
            }
            break;
        case TipoFicha::Palabra:
            if (EsPalabraClave(t)) break;
            // A word followed by "(" is a function call; any other word is refused, because text
            // must be quoted.
            if (Siguiente().tipo == TipoFicha::Abre) return LlamadaFuncion();
            // An unquoted value must be a number: a bare word is no text.
            Falla(t, QStringLiteral("«%1» no es un número ni un texto entre comillas.").arg(Escrito(t)));
            return std::nullopt;
        default:
            break;
        }
        Falla(t, QStringLiteral("se esperaba un valor."));
        return std::nullopt;
    }

    std::optional<Operando> LlamadaFuncion() {
        const Ficha& nombre = Actual();
        // Date and DateTime take only literal numbers, so they are handled apart and take no
        // nesting level.
        const bool fecha = nombre.EsPalabra(QLatin1String("Date"));
        if (fecha || nombre.EsPalabra(QLatin1String("DateTime"))) return Fecha(fecha ? 3 : 6);
        const Funcion* f = BuscarFuncion(nombre.texto);
        if (!f) {
            Falla(nombre, QStringLiteral("la función «%1» no existe en las fórmulas de selección.").arg(Escrito(nombre)));
            return std::nullopt;
        }
        Nivel nivel(*this, nombre);
        if (!nivel.ok()) return std::nullopt;
        // Skips the name and its "("; the single argument may itself be a function, which counts
        // its own level.
        i_ += 2;
        const std::optional<Operando> argumento = LeerOperando();
        if (!argumento) return std::nullopt;
        if (Actual().tipo != TipoFicha::Cierra) {
            Falla(Actual(), QStringLiteral("se esperaba «)» para cerrar %1(.").arg(Escrito(nombre)));
            return std::nullopt;
        }
        ++i_;
        // The function name's case does not matter; the argument's SQL is wrapped with the table's
        // text.
        return Operando{f->antes + argumento->sql + f->despues, f->daTexto ? Clase::FuncionTexto : Clase::FuncionNumero};
    }

    // Date(año, mes, día) and DateTime(año, mes, día, hora, minuto, segundo).
    std::optional<Operando> Fecha(int partes) {
        const Ficha& nombre = Actual();
        const QString forma = partes == 3 ? QStringLiteral("Date(año,mes,día)")
                                          : QStringLiteral("DateTime(año,mes,día,hora,minuto,segundo)");
        // Skips the name and its "("; each part must be an integer piece with no point. A leading
        // sign is a separate operator piece, so negative parts are refused.
        i_ += 2;
        QVector<int> n;
        for (int k = 0; k < partes; ++k) {
            if (k > 0) {
                if (Actual().tipo != TipoFicha::Coma) {
                    Falla(Actual(), QStringLiteral("se esperaba «,»: la forma es %1.").arg(forma));
                    return std::nullopt;
                }
                ++i_;
            }
            const Ficha& t = Actual();
            bool ok = t.tipo == TipoFicha::Numero && !t.texto.contains(u'.');
            // toInt clears `ok` on overflow, so a part too large for int gets the same message.
            const int v = ok ? t.texto.toInt(&ok) : 0;
            if (!ok) {
                Falla(t, QStringLiteral("se esperaba un número entero: la forma es %1.").arg(forma));
                return std::nullopt;
            }
            n.append(v);
            ++i_;
        }
        if (Actual().tipo != TipoFicha::Cierra) {
            Falla(Actual(), QStringLiteral("se esperaba «)»: la forma es %1.").arg(forma));
            return std::nullopt;
        }
        // The call exactly as written, from its name to its ")", is taken before the cursor moves
        // past ")" so that an invalid date can be quoted.
        const QString escrito = formula_.mid(nombre.posicion, Actual().posicion + 1 - nombre.posicion);
        ++i_;
        const QDate dia(n[0], n[1], n[2]);
        const QTime hora = partes == 6 ? QTime(n[3], n[4], n[5]) : QTime(0, 0);
        // QDate and QTime reject impossible values, such as month 13, a 30th of February or hour
        // 24.
        if (!dia.isValid() || !hora.isValid()) {
            Falla(nombre, QStringLiteral("«%1» no es una fecha válida.").arg(TextoParaMensaje(escrito)));
            return std::nullopt;
        }
        // Only Date gives Clase::Dia; a DateTime parameter is compared exactly as it stands.
        if (partes == 3) {
            parametros_.append(dia);
            return Operando{QStringLiteral("?"), Clase::Dia};
        }
        parametros_.append(QDateTime(dia, hora));
        return Operando{QStringLiteral("?"), Clase::Valor};
    }

    const QString& formula_;
    const std::vector<Ficha>& f_;
    const ResolverCampo& resolver_;
    const OpcionesFormula& opciones_;
    QString& error_;
    // Kept in the same order as the "?" marks in the SQL built so far.
    QVector<QVariant> parametros_;
    // The index of the current piece in `f_`.
    std::size_t i_ = 0;
    // The number of open parentheses, NOT and function levels; Nivel keeps it in step.
    int profundidad_ = 0;
};

}  // namespace

std::optional<CondicionSql> TraducirFormula(const QString& formula, const ResolverCampo& resolver, QString& error,
                                            const OpcionesFormula& opciones) {
    // The collation is checked before the empty-formula case, so a bad collation fails even for a
    // blank formula.
    error.clear();
    // The collation's name goes into the statement's text: a plain name only.
    static const QRegularExpression kNombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!opciones.colacionTextos.isEmpty() && !kNombre.match(opciones.colacionTextos).hasMatch()) {
        error = QStringLiteral("La colación «%1» no es un nombre válido.").arg(TextoParaMensaje(opciones.colacionTextos));
        return std::nullopt;
    }
    // A blank formula selects every record: empty SQL and no parameters.
    if (formula.trimmed().isEmpty()) return CondicionSql{};
    const std::optional<std::vector<Ficha>> fichas = LeerFichas(formula, error);
    if (!fichas) return std::nullopt;
    std::optional<CondicionSql> r = Traductor(formula, *fichas, resolver, opciones, error).Traducir();
    // If parsing fails without a message, a generic one at position 1 is given, so a nullopt
    // result never comes with an empty error.
    if (!r && error.isEmpty()) error = ErrorFormula(formula, 0, QStringLiteral("no se puede leer."));
    return r;
}

std::optional<CondicionSql> TraducirFormula(const QString& formula, const ResolverCampo& resolver, QString& error) {
    // The default options mean no collation and a depth limit of 200.
    return TraducirFormula(formula, resolver, error, OpcionesFormula{});
}

// Reads each entry on its own, with an optional leading sign and then exactly one field. For
// example, "-{Ventas.Fecha}" is descending. The first bad entry ends the whole read; entries read
// before it are dropped.
std::optional<QVector<CampoOrden>> LeerCamposOrden(const QStringList& campos, QString& error) {
    error.clear();
    QVector<CampoOrden> r;
    for (const QString& entrada : campos) {
        const QString t = entrada.trimmed();
        if (t.isEmpty()) continue;
        QString sinUso;
        // The lexer's own message is discarded; any failure gets the sort-field message.
        const std::optional<std::vector<Ficha>> fichas = LeerFichas(t, sinUso);
        std::size_t k = 0;
        CampoOrden c;
        if (fichas && (fichas->at(0).EsOperador(QLatin1String("+")) || fichas->at(0).EsOperador(QLatin1String("-")))) {
            c.descendente = fichas->at(0).texto == QLatin1String("-");
            k = 1;
        }
        // The entry is not blank, so there is at least one piece besides Fin, and at(0) is in
        // range. A lone "+" stops at Fin before at(k + 1) is read.
        if (!fichas || fichas->at(k).tipo != TipoFicha::Campo || fichas->at(k + 1).tipo != TipoFicha::Fin) {
            error = QStringLiteral("El campo de orden «%1» no se puede leer: se esperaba +{Tabla.Campo}, "
                                   "-{Tabla.Campo} o {Tabla.Campo}.")
                        .arg(TextoParaMensaje(t));
            return std::nullopt;
        }
        c.tabla = fichas->at(k).tabla;
        c.columna = fichas->at(k).columna;
        r.append(c);
    }
    return r;
}

}  // namespace report
