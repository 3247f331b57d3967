/*
 * Reads a token vector once into the queries it holds: each Expresion gets its branches joined by
 * set operators, its WITH expressions, its ORDER BY terms and its LIMIT, OFFSET and FETCH
 * positions. Three passes run in order. Emparejar records each token's neighbouring significant
 * tokens, its paired parenthesis or CASE/END, its depth and its enclosing parenthesis. Leer walks
 * the significant tokens with one Nivel per open parenthesis, through Paso, PasoRama and
 * PasoOrden, and hands each closed group to Grupo. Completar reads each branch's FROM items, and
 * primeras_ keeps the first statement's depth-0 clause keywords.
 */
#include "platform/ado/sql/estructura.h"

#include "platform/ado/sql/palabras.h"

namespace ado::sql {

// A ")" at depth 0 is skipped rather than going negative: "((a)(b))" gives 2, ")(" gives 1.
int Anidamiento(const QVector<Token>& tokens) {
    int profundidad = 0, maxima = 0;
    for (const Token& t : tokens) {
        if (t.tipo == TipoToken::Abre) maxima = std::max(maxima, ++profundidad);
        else if (t.tipo == TipoToken::Cierra && profundidad > 0) --profundidad;
    }
    return maxima;
}

// What is being read at one level of parentheses (the statement's own is
// one too): the query open there, the part of its branch, its WITH clause.
struct Estructura::Nivel {
    // Fin means the level's query is done or broken; after it only a new SELECT, VALUES or WITH
    // clause opens another.
    enum class Fase : quint8 { Nada, With, Rama, RamaParentesis, TrasOperador, Orden, Limite, Offset, Fetch, Fin };
    enum class Parte : quint8 { Cabeza, Lista, From, Otra };
    enum class Top : quint8 { No, TrasTop, TrasCuenta, TrasPorcentaje, TrasWith, Hecho };
    // Steps through one WITH expression: its name, an optional column list, AS, then its body in
    // parentheses. Cuerpo is a main query written in parentheses after the last expression.
    enum class With : quint8 { Nombre, TrasNombre, TrasAs, TrasCuerpo, Cuerpo };

    // Token indexes are kept in 32 bits here: a level is pushed for every
    // "(", and a text may nest them deep.
    qint32 abre = -1;
    qint32 primero = -1;     // its first significant token
    qint32 previo = -1;      // the significant token before the current one (a group: its ")")
    // Index into expresiones_ of the query open at this level; -1 until SELECT, VALUES or a WITH
    // clause opens one.
    qint32 expresion = -1;
    qint32 envuelta = -1;    // a query in parentheses, so far the level's whole content
    // First token of the select-list item being read; CerrarItem closes the item at a comma or
    // where the list ends.
    qint32 itemDesde = -1;
    Fase fase = Fase::Nada;
    Parte parte = Parte::Cabeza;
    Top top = Top::No;
    With with = With::Nombre;
    TerminoOrden termino;
    ExpresionComun comun;
};

// Leer needs the pairs and neighbours that Emparejar records, and Completar needs the parenthesis
// marks that Leer leaves.
Estructura::Estructura(const QVector<Token>& tokens) : t_(tokens) {
    Emparejar();
    Leer();
    Completar();
}

void Estructura::Emparejar() {
    const qsizetype n = t_.size();
    info_.resize(n);
    primeras_.finSentencia = n;
    int anterior = -1;
    // ant and sig hold, for every token, significant or not, the previous and next significant
    // token (-1 and n when there is none).
    for (qsizetype i = 0; i < n; ++i) {
        info_[i].ant = anterior;
        if (t_[i].Significativo()) anterior = int(i);
    }
    ultimo_ = anterior;
    int siguiente = int(n);
    for (qsizetype i = n - 1; i >= 0; --i) {
        info_[i].sig = siguiente;
        if (t_[i].Significativo()) siguiente = int(i);
    }
    primero_ = siguiente;
    // Parentheses, and each CASE with its END at the same depth.
    QVector<int> abiertos, casos;
    bool primeraSentencia = true;
    for (qsizetype i = 0; i < n; ++i) {
        const Token& t = t_[i];
        Lugar& l = info_[i];
        // A ")" with nothing open gets no pair, and Leer then reads it as an ordinary token.
        if (t.tipo == TipoToken::Cierra && !abiertos.isEmpty()) {
            // Closing a parenthesis drops the CASE words opened inside it, so an unfinished CASE
            // in it cannot take an END written after it.
            const int a = abiertos.takeLast();
            info_[a].pareja = int(i);
            l.pareja = a;
            while (!casos.isEmpty() && casos.last() > a) casos.removeLast();
        }
        // These are set after the pop and before the push, so a pair's "(" and ")" share depth and
        // enclosing parenthesis.
        l.dentro = abiertos.isEmpty() ? -1 : abiertos.last();
        l.prof = int(abiertos.size());
        if (t.tipo == TipoToken::Abre) {
            abiertos.append(int(i));
        } else if (t.tipo != TipoToken::Palabra) {
            // Only the first ";" outside all parentheses ends the first statement; when there is
            // none, finSentencia stays n.
            if (t.tipo == TipoToken::PuntoYComa && abiertos.isEmpty() && primeraSentencia) {
                primeraSentencia = false;
                primeras_.finSentencia = i;
            }
        } else if (t.Es("CASE")) {
            casos.append(int(i));
        } else if (t.Es("END") && !casos.isEmpty() && info_[casos.last()].dentro == l.dentro) {
            const int c = casos.takeLast();
            info_[c].pareja = int(i);
            l.pareja = c;
        }
    }
}

bool Estructura::EsOperador(qsizetype i) const {
    return EsOperadorDeConjunto(t_, i, Anterior(i), Siguiente(i));
}

bool Estructura::EsPalabraSiguiente(qsizetype i, const char* palabra) const {
    const qsizetype k = Siguiente(i);
    return k < t_.size() && t_[k].Es(palabra);
}

// OFFSET starts a clause only after a whole expression ("ORDER BY offset"
// names a column); the caller knows an ORDER BY or a LIMIT came before.
bool Estructura::EsClausulaOffset(qsizetype i) const {
    if (!t_[i].Es("OFFSET")) return false;
    const qsizetype a = Anterior(i);
    // In "LIMIT 10 OFFSET 5" the 10 closes an operand, so OFFSET starts the clause; in "ORDER BY
    // offset" the BY before it does not.
    return a >= 0 && CierraOperando(t_[a]);
}

// "a IS [NOT] DISTINCT FROM b": a comparison, no FROM clause.
bool Estructura::EsDistintoDe(qsizetype from) const {
    // Walks back over significant tokens: for "a IS NOT DISTINCT FROM b" it meets DISTINCT, NOT,
    // IS.
    const qsizetype distinct = Anterior(from);
    if (distinct < 0 || !t_[distinct].Es("DISTINCT")) return false;
    qsizetype is = Anterior(distinct);
    if (is >= 0 && t_[is].Es("NOT")) is = Anterior(is);
    return is >= 0 && t_[is].Es("IS");
}

// "WINDOW name AS (": the clause; anywhere else the word is a name.
bool Estructura::EsVentana(qsizetype i) const {
    if (!t_[i].Es("WINDOW")) return false;
    const qsizetype nombre = Siguiente(i);
    if (nombre >= t_.size() || !t_[nombre].EsNombre()) return false;
    const qsizetype as = Siguiente(nombre);
    if (as >= t_.size() || !t_[as].Es("AS")) return false;
    const qsizetype abre = Siguiente(as);
    return abre < t_.size() && t_[abre].tipo == TipoToken::Abre;
}

void Estructura::Leer() {
    // Starts with the statement's own level (abre -1). Each "(" pushes a level and each paired ")"
    // pops the level its "(" pushed, so the parent is always the element below the top.
    QVector<Nivel> pila(1);
    const qsizetype n = t_.size();
    for (qsizetype i = 0; i < n; ++i) {
        const Token& t = t_[i];
        if (!t.Significativo()) continue;
        // A paired ")" never reaches Paso. The child's query is finished there, and the parent
        // sees the group once through Grupo. The ")" then becomes the parent's previo, so checks
        // on previo treat the whole group as one token.
        if (t.tipo == TipoToken::Cierra && info_[i].pareja >= 0) {
            Nivel& hijo = pila.last();
            Terminar(hijo, i);
            Nivel& padre = pila[pila.size() - 2];
            Grupo(padre, hijo.abre, i, hijo);
            padre.previo = i;
            pila.removeLast();
            continue;
        }
        Nivel& nivel = pila.last();
        Paso(nivel, i);
        nivel.previo = i;
        // A "(" that nothing closes opens a level too: all after it is inside.
        if (t.tipo == TipoToken::Abre) {
            pila.emplaceBack();
            pila.last().abre = i;
        }
    }
    // Levels of a "(" that nothing closes are finished without Grupo, so their parent never learns
    // of them.
    while (pila.size() > 1) {
        Nivel abierto = pila.takeLast();
        Terminar(abierto, n);
    }
    Terminar(pila.last(), n);
}

void Estructura::AbrirExpresion(Nivel& n, qsizetype i) {
    Expresion e;
    e.inicio = e.cuerpo = i;
    e.abre = n.abre;
    // A query inside parentheses starts as a value; Grupo or Completar may later make it a branch,
    // a WITH body or a derived table.
    e.uso = n.abre < 0 ? Expresion::Uso::Sentencia : Expresion::Uso::Valor;
    n.expresion = int(expresiones_.size());
    expresiones_.append(e);
    if (n.abre < 0) {
        principales_.append(n.expresion);
        if (principal_ < 0) principal_ = n.expresion;
    }
    n.envuelta = -1;
}

// The query in parentheses at the level's start becomes the first branch of
// a query opened there.
void Estructura::AbrirConRamaEntreParentesis(Nivel& n, int interior) {
    AbrirExpresion(n, n.primero);
    Rama r;
    r.inicio = r.abre = n.primero;
    r.fin = Siguiente(info_[n.primero].pareja);
    expresiones_[n.expresion].ramas.append(r);
    expresiones_[interior].uso = Expresion::Uso::Rama;
    n.fase = Nivel::Fase::RamaParentesis;
}

void Estructura::AbrirRama(Nivel& n, qsizetype i) {
    Rama r;
    r.inicio = i;
    if (t_[i].Es("SELECT")) r.select = i;
    else r.values = i;
    expresiones_[n.expresion].ramas.append(r);
    n.fase = Nivel::Fase::Rama;
    // A VALUES branch has no head or list, so it goes straight to Otra.
    n.parte = r.select >= 0 ? Nivel::Parte::Cabeza : Nivel::Parte::Otra;
    n.top = Nivel::Top::No;
}

void Estructura::CerrarItem(Nivel& n, qsizetype fin) {
    Rama& r = expresiones_[n.expresion].ramas.last();
    ItemLista item;
    item.desde = n.itemDesde;
    item.hasta = fin;
    if (Siguiente(item.desde - 1) >= fin) return;   // nothing but blanks: no item
    LeerItem(item);
    r.items.append(item);
}

void Estructura::CerrarRama(Nivel& n, qsizetype fin) {
    Rama& r = expresiones_[n.expresion].ramas.last();
    // A SELECT that never left its head gets an empty list ending here.
    if (n.parte == Nivel::Parte::Lista) {
        CerrarItem(n, fin);
        r.finLista = fin;
    } else if (n.parte == Nivel::Parte::Cabeza && r.select >= 0) {
        r.lista = r.finLista = fin;
    }
    if (r.from >= 0 && r.finFrom < 0) r.finFrom = fin;
    n.parte = Nivel::Parte::Otra;
    r.fin = fin;
}

void Estructura::CerrarTermino(Nivel& n, qsizetype fin) {
    TerminoOrden& t = n.termino;
    // An empty term, as after a trailing comma, is dropped. Without ASC, DESC, COLLATE or NULLS,
    // the expression runs to the term's end.
    if (t.desde >= 0 && Siguiente(t.desde - 1) < fin) {
        t.hasta = fin;
        if (t.finExpresion < 0) t.finExpresion = fin;
        expresiones_[n.expresion].orden.append(t);
    }
    t = TerminoOrden();
}

// What a select-list item's last (or first) tokens make of it.
void Estructura::LeerItem(ItemLista& item) const {
    item.expresion = item.desde;
    item.finExpresion = item.hasta;
    const qsizetype primero = Siguiente(item.desde - 1);
    const qsizetype ultimo = Anterior(item.hasta);
    const Token& u = t_[ultimo];
    // A star item is "*" alone, or "t.*" with something before the dot.
    if (u.tipo == TipoToken::Simbolo && u.texto == QLatin1String("*")) {
        const qsizetype punto = Anterior(ultimo);
        item.estrella = ultimo == primero || (punto > primero && t_[punto].tipo == TipoToken::Punto);
        return;
    }
    auto puedeSerAlias = [&](const Token& k) { return EsNombreLibre(k) || k.tipo == TipoToken::Texto; };
    // SQL Server's "alias = expression".
    const qsizetype igual = Siguiente(primero);
    // This is the alias = expression form: a name or text, then "=". "total = a + b" gives alias
    // total and an expression starting at a.
    if (igual < ultimo && t_[igual].tipo == TipoToken::Simbolo && t_[igual].texto == QLatin1String("=") &&
        puedeSerAlias(t_[primero])) {
        item.alias = primero;
        item.forma = ItemLista::Forma::Igual;
        item.expresion = igual + 1;
        return;
    }
    if (ultimo == primero || !puedeSerAlias(u)) return;
    const qsizetype previo = Anterior(ultimo);
    // "a + b AS s" gives alias s, and the expression ends at the AS.
    if (t_[previo].Es("AS")) {
        if (previo == primero) return;   // "AS x" with nothing before: no expression to stand for
        item.alias = ultimo;
        item.forma = ItemLista::Forma::ConAs;
        item.finExpresion = previo;
    } else if (CierraOperando(t_[previo])) {
        item.alias = ultimo;
        item.forma = ItemLista::Forma::Suelto;
        item.finExpresion = ultimo;
    }
}

void Estructura::AnotarPrimeras(const Nivel& n, qsizetype i) {
    Primeras& p = primeras_;
    const Token& t = t_[i];
    // Only words of the statement's own level before the first statement's end are recorded. Each
    // clause keeps its first occurrence, and a token records at most one clause.
    if (n.abre >= 0 || i >= p.finSentencia || t.tipo != TipoToken::Palabra) return;
    if (t.Es("SELECT") && p.select < 0) {
        p.select = i;
        qsizetype k = Siguiente(i);
        if (k < t_.size() && (t_[k].Es("DISTINCT") || t_[k].Es("ALL"))) k = Siguiente(k);
        if (k < t_.size() && t_[k].Es("TOP")) p.top = k;
    } else if (t.Es("FROM") && p.from < 0 && p.select >= 0 && !EsDistintoDe(i)) {
        p.from = i;
    } else if (t.Es("WHERE") && p.where < 0) {
        p.where = i;
    } else if (t.Es("GROUP") && EsPalabraSiguiente(i, "BY") && p.groupBy < 0) {
        p.groupBy = i;
    } else if (t.Es("HAVING") && p.having < 0) {
        p.having = i;
    } else if (p.window < 0 && EsVentana(i)) {
        p.window = i;
    } else if (p.operador < 0 && EsOperador(i)) {
        p.operador = i;
    } else if (t.Es("ORDER") && EsPalabraSiguiente(i, "BY") && p.orderBy < 0) {
        p.orderBy = i;
    } else if (t.Es("LIMIT") && p.limit < 0) {
        p.limit = i;
    } else if (p.offset < 0 && (p.orderBy >= 0 || p.limit >= 0) && EsClausulaOffset(i)) {
        p.offset = i;
    }
}

void Estructura::Paso(Nivel& n, qsizetype i) {
    const Token& t = t_[i];
    // Grupo compares a group's "(" with primero to tell a query in parentheses that opens the
    // level.
    if (n.primero < 0) n.primero = i;
    AnotarPrimeras(n, i);
    if (t.tipo == TipoToken::PuntoYComa && n.abre < 0) {
        // The statement ends: what follows is another's.
        Terminar(n, i);
        // A query in parentheses right before the ";" is not carried into the next statement;
        // Terminar has already opened it if it stood alone.
        n.envuelta = -1;
        return;
    }
    if (n.envuelta >= 0 && n.expresion < 0) {
        // A query in parentheses went before: here it is a branch of a
        // query of this level, or a value among others.
        const int interior = n.envuelta;
        n.envuelta = -1;
        // Only a set operator, ORDER BY, LIMIT or OFFSET makes "(query)" a compound's first
        // branch. In "(SELECT 1) + 2" it stays a value, and this token opens nothing.
        const bool sigue = EsOperador(i) || (t.Es("ORDER") && EsPalabraSiguiente(i, "BY")) || t.Es("LIMIT") ||
                           (t.Es("OFFSET") && EsClausulaOffset(i));
        if (!sigue) return;
        AbrirConRamaEntreParentesis(n, interior);
    }
    // With no query open, or the last one finished or broken, any token other than SELECT, VALUES
    // or a WITH clause is skipped.
    if (n.expresion < 0 || n.fase == Nivel::Fase::Fin) {
        if (t.Es("SELECT") || t.Es("VALUES")) {
            AbrirExpresion(n, i);
            AbrirRama(n, i);
        } else if (t.Es("WITH") && EsClausulaWith(t_, i)) {
            AbrirExpresion(n, i);
            expresiones_[n.expresion].with = i;
            n.fase = Nivel::Fase::With;
            n.with = Nivel::With::Nombre;
        }
        return;
    }
    Expresion& e = expresiones_[n.expresion];
    // Marks the query broken at this token. Nothing more at this level is read into it.
    auto romper = [&] {
        e.rota = true;
        e.fin = i;
        n.fase = Nivel::Fase::Fin;
    };
    switch (n.fase) {
    case Nivel::Fase::With:
        switch (n.with) {
        case Nivel::With::Nombre:
            // RECURSIVE is allowed only right after the WITH word.
            if (t.Es("RECURSIVE") && n.previo == e.with) return;
            if (!EsNombreLibre(t)) return romper();
            n.comun = ExpresionComun();
            n.comun.nombre = i;
            n.with = Nivel::With::TrasNombre;
            return;
        case Nivel::With::TrasNombre:
            // Only the first "(" after the name is its column list.
            if (t.tipo == TipoToken::Abre && n.comun.columnas < 0) n.comun.columnas = i;
            else if (t.Es("AS")) n.with = Nivel::With::TrasAs;
            else romper();
            return;
        case Nivel::With::TrasAs:
            if (t.Es("NOT") || t.Es("MATERIALIZED")) return;
            if (t.tipo != TipoToken::Abre) return romper();
            n.comun.abre = i;
            n.with = Nivel::With::TrasCuerpo;
            return;
        case Nivel::With::TrasCuerpo:
            // Reached at the first token after the body's ")". The expression is recorded whatever
            // follows: a comma starts another, SELECT or VALUES starts the main query's first
            // branch, and "(" starts a main query in parentheses.
            e.comunes.append(n.comun);
            if (t.tipo == TipoToken::Coma) {
                n.with = Nivel::With::Nombre;
            } else if (t.Es("SELECT") || t.Es("VALUES")) {
                e.cuerpo = i;
                AbrirRama(n, i);
            } else if (t.tipo == TipoToken::Abre) {
                e.cuerpo = i;
                n.with = Nivel::With::Cuerpo;
            } else {
                romper();
            }
            return;
        case Nivel::With::Cuerpo:
            return romper();
        }
        return;
    case Nivel::Fase::Rama:
        return PasoRama(n, i);
    case Nivel::Fase::RamaParentesis:
        // After a branch in parentheses, anything but a set operator, ORDER BY, LIMIT or OFFSET
        // breaks the query.
        if (EsOperador(i)) {
            e.operadores.append(i);
            n.fase = Nivel::Fase::TrasOperador;
            return;
        }
        if ((t.Es("ORDER") && EsPalabraSiguiente(i, "BY")) || t.Es("LIMIT") || EsClausulaOffset(i)) {
            n.fase = Nivel::Fase::Orden;
            return PasoOrden(n, i);
        }
        return romper();
    case Nivel::Fase::TrasOperador:
        // The ALL or DISTINCT right after an operator belongs to it.
        if ((t.Es("ALL") || t.Es("DISTINCT")) && n.previo == e.operadores.last()) return;
        if (t.Es("SELECT") || t.Es("VALUES")) return AbrirRama(n, i);
        if (t.tipo == TipoToken::Abre) return;   // a branch in parentheses, read when it closes
        return romper();
    case Nivel::Fase::Orden:
    case Nivel::Fase::Limite:
    case Nivel::Fase::Offset:
    case Nivel::Fase::Fetch:
        return PasoOrden(n, i);
    case Nivel::Fase::Nada:
    case Nivel::Fase::Fin:
        return;
    }
}

void Estructura::PasoRama(Nivel& n, qsizetype i) {
    const Token& t = t_[i];
    Expresion& e = expresiones_[n.expresion];
    Rama& r = e.ramas.last();
    // The head of a SELECT: DISTINCT or ALL, TOP n | TOP (n) [PERCENT] [WITH TIES].
    if (n.parte == Nivel::Parte::Cabeza) {
        switch (n.top) {
        case Nivel::Top::No:
            if ((t.Es("DISTINCT") || t.Es("ALL")) && n.previo == r.select) {
                r.modificador = i;
                return;
            }
            // TOP counts only right after SELECT or its DISTINCT / ALL.
            if (t.Es("TOP") && (n.previo == r.select || n.previo == r.modificador)) {
                r.top = i;
                n.top = Nivel::Top::TrasTop;
                return;
            }
            break;
        case Nivel::Top::TrasTop:
            // The count is a number or "(n)", which ends at its ")". Any other token still moves
            // past the count without recording one.
            if (t.tipo == TipoToken::Numero || (t.tipo == TipoToken::Abre && info_[i].pareja >= 0)) {
                r.cuentaDesde = i;
                r.cuentaHasta = t.tipo == TipoToken::Abre ? info_[i].pareja : i;
            }
            n.top = Nivel::Top::TrasCuenta;
            return;
        case Nivel::Top::TrasCuenta:
        case Nivel::Top::TrasPorcentaje:
            if (t.Es("PERCENT") && n.top == Nivel::Top::TrasCuenta) {
                r.porcentaje = i;
                n.top = Nivel::Top::TrasPorcentaje;
                return;
            }
            if (t.Es("WITH") && EsPalabraSiguiente(i, "TIES")) {
                n.top = Nivel::Top::TrasWith;
                return;
            }
            break;
        case Nivel::Top::TrasWith:
            r.empates = i;
            n.top = Nivel::Top::Hecho;
            return;
        case Nivel::Top::Hecho:
            break;
        }
        // The first token the head does not take begins the list, and the first item starts right
        // after the previous significant token. The token then falls through to the checks below,
        // so "SELECT FROM t" ends an empty list at FROM.
        r.lista = i;
        n.itemDesde = n.previo + 1;
        n.parte = Nivel::Parte::Lista;
    }
    if (EsOperador(i)) {
        CerrarRama(n, i);
        e.operadores.append(i);
        n.fase = Nivel::Fase::TrasOperador;
        return;
    }
    // The keyword is handed to PasoOrden at once, so it gets recorded.
    if ((t.Es("ORDER") && EsPalabraSiguiente(i, "BY")) || t.Es("LIMIT")) {
        CerrarRama(n, i);
        n.fase = Nivel::Fase::Orden;
        return PasoOrden(n, i);
    }
    // VALUES starts a new statement only after a SELECT branch; inside a VALUES branch a further
    // VALUES is left among its rows.
    if (t.Es("SELECT") || (t.Es("VALUES") && r.values < 0)) {
        // A statement after another, without ";" between them.
        CerrarRama(n, i);
        e.fin = i;
        n.fase = Nivel::Fase::Fin;
        AbrirExpresion(n, i);
        AbrirRama(n, i);
        return;
    }
    if (r.select < 0) return;   // the rows of VALUES
    // Closes the list's last item and the FROM range at this keyword, records it in `clausula`,
    // and leaves the list.
    auto empieza = [&](qsizetype& clausula) {
        if (n.parte == Nivel::Parte::Lista) {
            CerrarItem(n, i);
            r.finLista = i;
        }
        if (r.from >= 0 && r.finFrom < 0) r.finFrom = i;
        clausula = i;
        n.parte = Nivel::Parte::Otra;
    };
    // Each clause counts once per branch; a repeated keyword stays inside the clause before it.
    if (t.Es("FROM") && r.from < 0 && !EsDistintoDe(i)) {
        empieza(r.from);
        n.parte = Nivel::Parte::From;
    } else if (t.Es("WHERE") && r.where < 0) {
        empieza(r.where);
    } else if (t.Es("GROUP") && r.groupBy < 0 && EsPalabraSiguiente(i, "BY")) {
        empieza(r.groupBy);
    } else if (t.Es("HAVING") && r.having < 0) {
        empieza(r.having);
    } else if (r.window < 0 && EsVentana(i)) {
        empieza(r.window);
    } else if (t.Es("INTO") && n.parte == Nivel::Parte::Lista) {
        qsizetype ninguna = -1;
        empieza(ninguna);
    } else if (t.tipo == TipoToken::Coma && n.parte == Nivel::Parte::Lista) {
        CerrarItem(n, i);
        n.itemDesde = i + 1;
    }
}

void Estructura::PasoOrden(Nivel& n, qsizetype i) {
    const Token& t = t_[i];
    Expresion& e = expresiones_[n.expresion];
    if (t.Es("SELECT") || t.Es("VALUES")) {
        // A statement after another, without ";" between them.
        if (n.fase == Nivel::Fase::Orden) CerrarTermino(n, i);
        e.fin = i;
        n.fase = Nivel::Fase::Fin;
        AbrirExpresion(n, i);
        AbrirRama(n, i);
        return;
    }
    // Only the query's first ORDER BY counts.
    if (t.Es("ORDER") && e.orderBy < 0 && EsPalabraSiguiente(i, "BY")) {
        e.orderBy = i;
        n.fase = Nivel::Fase::Orden;
        return;
    }
    if (n.fase == Nivel::Fase::Orden && n.previo == e.orderBy && t.Es("BY")) {
        n.termino = TerminoOrden();
        n.termino.desde = i + 1;
        return;
    }
    // LIMIT counts once, and not after an OFFSET.
    if (t.Es("LIMIT") && e.limit < 0 && e.offset < 0) {
        if (n.fase == Nivel::Fase::Orden) CerrarTermino(n, i);
        e.limit = i;
        n.fase = Nivel::Fase::Limite;
        return;
    }
    // The ORDER BY term open at the OFFSET is closed first.
    if (e.offset < 0 && (e.orderBy >= 0 || e.limit >= 0) && EsClausulaOffset(i)) {
        if (n.fase == Nivel::Fase::Orden) CerrarTermino(n, i);
        e.offset = i;
        n.fase = Nivel::Fase::Offset;
        return;
    }
    switch (n.fase) {
    case Nivel::Fase::Orden:
        if (t.tipo == TipoToken::Coma) {
            CerrarTermino(n, i);
            n.termino.desde = i + 1;
        } else if (n.termino.finExpresion < 0 &&
                   (t.Es("COLLATE") || t.Es("ASC") || t.Es("DESC") || t.Es("NULLS"))) {
            n.termino.finExpresion = i;
        }
        return;
    case Nivel::Fase::Offset:
        // ROW(S) counts only without a LIMIT, and FETCH only after ROW(S).
        if ((t.Es("ROW") || t.Es("ROWS")) && e.filasOffset < 0 && e.limit < 0) {
            e.filasOffset = i;
        } else if (t.Es("FETCH") && e.filasOffset >= 0 && e.fetch < 0) {
            e.fetch = i;
            n.fase = Nivel::Fase::Fetch;
        }
        return;
    case Nivel::Fase::Fetch:
        if ((t.Es("ROW") || t.Es("ROWS")) && e.filasFetch < 0) e.filasFetch = i;
        else if (t.Es("ONLY") && e.filasFetch >= 0 && e.only < 0) e.only = i;
        return;
    default:
        return;
    }
}

void Estructura::Grupo(Nivel& n, qsizetype abre, qsizetype cierra, const Nivel& hijo) {
    // The query written in the parentheses, if they hold one and nothing else.
    int interior = -1;
    // The group holds a query only when the child's query starts at the child's first token, is
    // not broken, and runs to this ")" or was left open. A child whose whole content is a query in
    // parentheses passes that query up, so "((SELECT 1))" marks both "(" with one query.
    if (hijo.expresion >= 0) {
        const Expresion& e = expresiones_[hijo.expresion];
        if (e.inicio == hijo.primero && !e.rota && (e.fin >= cierra || e.fin < 0)) interior = hijo.expresion;
    } else if (hijo.envuelta >= 0) {
        interior = hijo.envuelta;
    }
    if (interior >= 0) {
        info_[abre].expresion = interior;
        // The query keeps the first parenthesis recorded for it, the innermost.
        if (expresiones_[interior].abre < 0) expresiones_[interior].abre = abre;
    }
    auto ramaEntreParentesis = [&](Expresion& e) {
        Rama r;
        r.inicio = r.abre = abre;
        r.fin = cierra + 1;
        e.ramas.append(r);
        expresiones_[interior].uso = Expresion::Uso::Rama;
        n.fase = Nivel::Fase::RamaParentesis;
    };
    // When the parent already reads a query, the group matters only after a set operator or as a
    // WITH body. A subquery in WHERE or a function's arguments changes nothing here.
    if (n.expresion >= 0 && n.fase != Nivel::Fase::Fin) {
        Expresion& e = expresiones_[n.expresion];
        if (n.fase == Nivel::Fase::TrasOperador) {
            if (interior >= 0) return ramaEntreParentesis(e);
            e.rota = true;
            e.fin = abre;
            n.fase = Nivel::Fase::Fin;
            return;
        }
        if (n.fase == Nivel::Fase::With) {
            // The query in the WITH body becomes a common expression.
            if (n.with == Nivel::With::TrasCuerpo && n.comun.abre == abre && interior >= 0) {
                expresiones_[interior].uso = Expresion::Uso::Comun;
            } else if (n.with == Nivel::With::Cuerpo) {
                if (interior >= 0) return ramaEntreParentesis(e);
                e.rota = true;
                e.fin = abre;
                n.fase = Nivel::Fase::Fin;
            }
        }
        return;
    }
    if (interior < 0) return;
    // A query in parentheses where one can begin: the level's first
    // token, or after CREATE VIEW ... AS.
    if (abre == n.primero) {
        // Paso decides at the next token whether this is a compound's first branch or a value.
        n.envuelta = interior;
    } else if (n.abre < 0 && n.previo >= 0 && t_[n.previo].Es("AS")) {
        // Only at the statement's level, right after AS: the query opens at the "(" with the group
        // as its first branch.
        AbrirExpresion(n, abre);
        ramaEntreParentesis(expresiones_[n.expresion]);
    }
}

void Estructura::Terminar(Nivel& n, qsizetype fin) {
    // A child level's query in parentheses goes up to its parent through Grupo instead.
    if (n.expresion < 0 && n.envuelta >= 0 && n.abre < 0) {
        // The statement is one query in parentheses.
        const int interior = n.envuelta;
        AbrirConRamaEntreParentesis(n, interior);
    }
    if (n.expresion < 0 || n.fase == Nivel::Fase::Fin) return;
    Expresion& e = expresiones_[n.expresion];
    // Open parts are closed at `fin`. A query still in its WITH clause, or waiting for a branch
    // after an operator, is broken.
    if (n.fase == Nivel::Fase::Rama) CerrarRama(n, fin);
    if (n.fase == Nivel::Fase::Orden) CerrarTermino(n, fin);
    if (n.fase == Nivel::Fase::With || n.fase == Nivel::Fase::TrasOperador) e.rota = true;
    e.fin = fin;
    n.fase = Nivel::Fase::Fin;
}

// `llano` tells whether the range holds only named tables, each with optional alias, column list,
// hint and index clause, joined by JOIN or commas. Table functions, derived tables, APPLY, PIVOT,
// UNPIVOT, TABLESAMPLE or anything unknown make it false.
QVector<ItemFrom> Estructura::LeerOrigenes(qsizetype desde, qsizetype hasta, bool* llano) const {
    QVector<ItemFrom> items;
    bool plano = true;
    bool esperaItem = true;
    qsizetype i = Siguiente(desde - 1);
    while (i < hasta) {
        const Token& k = t_[i];
        if (!esperaItem) {
            // Its ON or USING condition (what it holds in parentheses is
            // its own), the join's words, a join in parentheses ending.
            if (k.tipo == TipoToken::Abre && info_[i].pareja >= 0) {
                // ON or USING parentheses are skipped whole.
                i = Siguiente(info_[i].pareja);
                continue;
            }
            if (k.Es("APPLY") || k.Es("PIVOT") || k.Es("UNPIVOT") || k.Es("TABLESAMPLE")) plano = false;
            // Only JOIN or a comma brings the next item; any other word here is skipped.
            esperaItem = k.Es("JOIN") || k.tipo == TipoToken::Coma;
            i = Siguiente(i);
            continue;
        }
        ItemFrom item;
        item.desde = i;
        qsizetype j;
        if (k.tipo == TipoToken::Abre && info_[i].pareja >= 0) {
            // Parentheses holding no query are stepped into, so "(a JOIN b)" yields a and b as
            // items.
            if (info_[i].expresion < 0) {
                // Joins in parentheses: their tables are items too.
                i = Siguiente(i);
                continue;
            }
            item.abre = i;
            plano = false;
            j = Siguiente(info_[i].pareja);
        } else if (EsNombreLibre(k) && k.Cerrado()) {
            item.nombre = i;
            qsizetype ultimo = i;
            for (qsizetype p = Siguiente(ultimo); p < hasta && t_[p].tipo == TipoToken::Punto;) {
                const qsizetype parte = Siguiente(p);
                if (parte >= hasta || !t_[parte].EsNombre() || !t_[parte].Cerrado()) break;
                ultimo = parte;
                p = Siguiente(ultimo);
            }
            item.finNombre = ultimo + 1;
            j = Siguiente(ultimo);
            // Parentheses after the name make a table function, which is not plain.
            if (j < hasta && t_[j].tipo == TipoToken::Abre && info_[j].pareja >= 0) {
                item.argumentos = j;
                plano = false;
                j = Siguiente(info_[j].pareja);
            }
        } else {
            // The same token is then read as following an item, which moves past it.
            plano = false;
            esperaItem = false;
            continue;
        }
        const bool conAs = j < hasta && t_[j].Es("AS");
        if (conAs) j = Siguiente(j);
        // The engine also takes a text literal for an alias, with AS or without.
        if (j < hasta && (EsNombreLibre(t_[j]) || t_[j].tipo == TipoToken::Texto) && t_[j].Cerrado()) {
            item.alias = j;
            j = Siguiente(j);
            if (j < hasta && t_[j].tipo == TipoToken::Abre && info_[j].pareja >= 0) {
                item.columnas = j;
                j = Siguiente(info_[j].pareja);
            }
        } else if (conAs) {
            plano = false;
        }
        // A table hint, WITH (NOLOCK), changes no row; nor does an index.
        if (j < hasta && t_[j].Es("WITH")) {
            const qsizetype a = Siguiente(j);
            // A hint in parentheses is skipped; WITH followed by anything else is not plain.
            if (a < hasta && t_[a].tipo == TipoToken::Abre && info_[a].pareja >= 0) j = Siguiente(info_[a].pareja);
            else plano = false;
        }
        // INDEXED BY name skips three tokens; NOT INDEXED skips two.
        if (j < hasta && t_[j].Es("INDEXED")) {
            j = Siguiente(Siguiente(j));
            j = j < hasta ? Siguiente(j) : j;
        } else if (j < hasta && t_[j].Es("NOT") && EsPalabraSiguiente(j, "INDEXED")) {
            j = Siguiente(Siguiente(j));
        }
        // A skip can go past the range's end, so the item is cut at `hasta`.
        item.hasta = std::min(j, hasta);
        items.append(item);
        esperaItem = false;
        i = j;
    }
    // A range ending where an item was expected (a trailing comma or JOIN), or holding no item, is
    // not plain.
    if (esperaItem || items.isEmpty()) plano = false;
    if (llano) *llano = plano;
    return items;
}

// Runs after Leer, because derived tables are known only from the marks Grupo left on their "(".
void Estructura::Completar() {
    for (int e = 0; e < expresiones_.size(); ++e) {
        for (Rama& r : expresiones_[e].ramas) {
            if (r.from < 0) continue;
            if (r.finFrom < 0) r.finFrom = r.fin;
            r.origenes = LeerOrigenes(r.from + 1, r.finFrom, &r.fromLlano);
            for (const ItemFrom& o : r.origenes) {
                if (o.abre < 0) continue;
                const int d = info_[o.abre].expresion;
                // A query in parentheses used as a FROM item becomes Derivada, whatever use it had
                // before.
                if (d >= 0) expresiones_[d].uso = Expresion::Uso::Derivada;
            }
        }
    }
}

// Returns the query filling the parentheses opened at `abre`. It gives -1 when `abre` is out of
// range or they hold none.
int Estructura::ExpresionEn(qsizetype abre) const {
    return abre < 0 || abre >= t_.size() ? -1 : info_[abre].expresion;
}

int Estructura::ExpresionDe(qsizetype k) const {
    // Walks the enclosing parentheses outward and takes the first that holds a whole query. So a
    // token inside "count(x)" belongs to the query around the call.
    for (qsizetype a = Dentro(k); a >= 0; a = Dentro(a)) {
        if (info_[a].expresion >= 0) return info_[a].expresion;
    }
    // Outside such parentheses, it takes the top-level query whose range holds k; a query left
    // open (fin -1) runs to the end.
    for (const int e : principales_) {
        const Expresion& x = expresiones_[e];
        if (x.inicio <= k && (k < x.fin || x.fin < 0)) return e;
    }
    return -1;
}

int Estructura::RamaDe(int expresion, qsizetype k) const {
    if (expresion < 0) return -1;
    const QVector<Rama>& ramas = expresiones_[expresion].ramas;
    // Returns the first branch whose [inicio, fin) holds k. It gives -1 for the operator between
    // branches.
    for (int r = 0; r < ramas.size(); ++r)
        if (ramas[r].inicio <= k && k < ramas[r].fin) return r;
    return -1;
}

}  // namespace ado::sql
