// Which column a name in a statement stands for: the tables and views of the
// query that holds it, their aliases, derived tables and the queries around
// it, read on the statement's structure as the engine resolves names.
// Whatever the tokens leave open (an expression, a table the context does not
// know, a name two sources give differently) is told as unknown.
#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/sentencia.h"

#include <QScopeGuard>

namespace ado::sqlite {

namespace {

constexpr int kMaxProfundidad = 32;

}  // namespace

// Reads [ini, fin] as name, dot, name, ending exactly on fin. Any other token, a dot with no name
// after it, or running past fin gives an empty list, and so do more than three parts. For example
// "s.t.c" gives three parts, while "t.c + 1" gives none.
QStringList Sentenciador::PartesDeNombre(int ini, int fin) const {
    QStringList partes;
    for (int k = ini;;) {
        if (k < 0 || k > fin || !p_[k].t.EsNombre())
            return {};
        partes.append(p_[k].t.Nombre());
        if (k == fin)
            break;
        const int punto = Sig(k);
        if (!EsTipo(punto, TipoToken::Punto))
            return {};
        k = Sig(punto);
    }
    return partes.size() <= 3 ? partes : QStringList();
}

// A derived table keeps only its "(". A named object with no argument list takes its last part as
// objeto and an earlier part as esquema.
Sentenciador::Origen Sentenciador::OrigenDe(const ItemFrom& f) const {
    Origen o;
    if (f.abre >= 0) {
        o.abre = int(f.abre);
    } else if (f.nombre >= 0 && f.argumentos < 0) {
        // A table or view; a table-valued function's columns are its own.
        QStringList partes;
        // finNombre is exclusive and dots are skipped, so "s.t" yields {"s","t"}.
        for (qsizetype k = f.nombre; k < f.finNombre; ++k)
            if (originales_[k].EsNombre()) partes.append(originales_[k].Nombre());
        // Three or more parts leave objeto empty, which Declarado treats as not known.
        if (partes.size() <= 2 && !partes.isEmpty()) {
            o.objeto = ClaveDeNombre(partes.last());
            if (partes.size() == 2)
                o.esquema = ClaveDeNombre(partes.first());
            // Only an unqualified name can be a common table expression, and Declarado gives
            // nothing for such an origin.
            o.comun = partes.size() == 1 && Comunes().contains(o.objeto);
        }
    }
    if (f.alias >= 0) {
        const Token& a = originales_[f.alias];
        o.alias = ClaveDeNombre(NombreDeAlias(a));
    }
    return o;
}

// One Origen for each FROM item of branch `rama` of expression `expresion`, in the order the
// reader gives them.
QVector<Sentenciador::Origen> Sentenciador::OrigenesDe(int expresion, int rama) const {
    QVector<Origen> r;
    for (const ItemFrom& f : lectura_.Expresiones()[expresion].ramas[rama].origenes)
        r.append(OrigenDe(f));
    return r;
}

// The sources of an UPDATE or DELETE: the table written, and a FROM of its own.
QVector<Sentenciador::Origen> Sentenciador::OrigenesDeSentencia() const {
    // This is empty for any other statement, so a name outside every query of a SELECT finds no
    // source.
    QVector<Origen> r;
    const int verbo = Primera();
    if (!Es(verbo, "UPDATE") && !Es(verbo, "DELETE"))
        return r;
    // With "DELETE FROM t" the target starts after FROM; with "UPDATE t" or "DELETE t" it starts
    // right after the verb.
    const int desde = Es(Sig(verbo), "FROM") ? Sig(verbo) : verbo;
    int fin = -1;
    // The target ends at the first SET, FROM or WHERE outside parentheses, or else at the end of
    // the tokens.
    for (int j = Sig(desde); j >= 0 && fin < 0; j = Sig(j))
        if (p_[j].prof == 0 && (Es(j, "SET") || Es(j, "FROM") || Es(j, "WHERE")))
            fin = j;
    for (const ItemFrom& f : lectura_.LeerOrigenes(desde + 1, fin < 0 ? p_.size() : fin))
        r.append(OrigenDe(f));
    // The first top-level FROM after the target opens a second source list, as in "UPDATE t SET
    // ... FROM ...". For "DELETE FROM t" this is the FROM after t, because the search starts after
    // desde.
    for (int j = Sig(desde); j >= 0; j = Sig(j)) {
        if (p_[j].prof != 0 || !Es(j, "FROM"))
            continue;
        int hasta = -1;
        // That list runs up to the first top-level WHERE, ORDER, LIMIT or OPTION, or else to the
        // end.
        for (int k = Sig(j); k >= 0 && hasta < 0; k = Sig(k))
            if (p_[k].prof == 0 && (Es(k, "WHERE") || Es(k, "ORDER") || Es(k, "LIMIT") || Es(k, "OPTION")))
                hasta = k;
        for (const ItemFrom& f : lectura_.LeerOrigenes(j + 1, hasta < 0 ? p_.size() : hasta))
            r.append(OrigenDe(f));
        break;
    }
    return r;
}

QVector<Sentenciador::ItemColumna> Sentenciador::ListaDe(const Rama& rama) const {
    QVector<ItemColumna> items;
    for (const ItemLista& item : rama.items) {
        ItemColumna it;
        // Siguiente and Anterior trim the item to its first and last significant tokens;
        // finExpresion is exclusive.
        it.ini = int(lectura_.Siguiente(item.expresion - 1));
        it.fin = int(lectura_.Anterior(item.finExpresion));
        if (item.estrella) {
            it.estrella = true;
            // For "q.*" the token before "*" is the dot, and the token before the dot names the
            // qualifier.
            const int punto = int(lectura_.Anterior(it.fin));
            if (punto > it.ini && originales_[punto].tipo == TipoToken::Punto)
                it.calificador = ClaveDeNombre(originales_[lectura_.Anterior(punto)].Nombre());
        } else if (item.alias >= 0) {
            const Token& a = originales_[item.alias];
            it.nombre = ClaveDeNombre(NombreDeAlias(a));
        } else if (const QStringList partes = PartesDeNombre(it.ini, it.fin); !partes.isEmpty()) {
            it.nombre = ClaveDeNombre(partes.last());
        }
        items.append(it);
    }
    return items;
}

// Returns null when there is no object, when it is a common table expression, or when the context
// does not declare the name. Without a schema the first declaration for the name is taken; with
// one, only a declaration in that schema counts.
const ObjetoDeclarado* Sentenciador::Declarado(const Origen& o) const {
    if (o.objeto.isEmpty() || o.comun)
        return nullptr;
    const auto it = contexto_.objetos.constFind(o.objeto);
    if (it == contexto_.objetos.constEnd() || it->isEmpty())
        return nullptr;
    if (o.esquema.isEmpty())
        return &it->first();
    for (const ObjetoDeclarado& d : *it)
        if (d.esquema == o.esquema)
            return &d;
    return nullptr;
}

// Gives Si with the declared kind, No when the object is known but lacks the column, and NoSe when
// the object is not known. Derived tables are read through their select list.
Sentenciador::Busqueda Sentenciador::EnOrigen(const Origen& o, const QString& columna) const {
    if (o.abre >= 0)
        return EnDerivada(o.abre, columna);
    const ObjetoDeclarado* d = Declarado(o);
    if (!d)
        return {Hallazgo::NoSe, std::nullopt};
    const auto c = d->columnas.constFind(columna);
    if (c == d->columnas.constEnd())
        return {};
    return {Hallazgo::Si, *c};
}

Sentenciador::Busqueda Sentenciador::EnOrigenes(const QVector<Origen>& origenes, const QStringList& partes) const {
    const QString columna = ClaveDeNombre(partes.last());
    if (partes.size() == 1) {
        // Given by several sources (USING, NATURAL), it is one kind only when all agree.
        Busqueda r;
        // Any NoSe makes the answer NoSe, and so do two sources giving the column with different
        // kinds. For example, t1(a int) joined to t2(a text) leaves "a" unknown, while a column
        // that only t2 has is Si with t2's kind.
        for (const Origen& o : origenes) {
            const Busqueda b = EnOrigen(o, columna);
            if (b.h == Hallazgo::NoSe || (b.h == Hallazgo::Si && r.h == Hallazgo::Si && b.clase != r.clase))
                return {Hallazgo::NoSe, std::nullopt};
            if (b.h == Hallazgo::Si)
                r = b;
        }
        return r;
    }
    // For "s.t.c" the qualifier is t and the schema is s; for "t.c" the qualifier is t with no
    // schema.
    const QString calificador = ClaveDeNombre(partes.at(partes.size() - 2));
    const QString esquema = partes.size() == 3 ? ClaveDeNombre(partes.first()) : QString();
    const Origen* unico = nullptr;
    int cuantos = 0;
    for (const Origen& o : origenes) {
        bool coincide = false;
        // An alias hides its table's name, so an aliased source matches only its alias, and only
        // when no schema is written.
        if (!o.alias.isEmpty()) {
            coincide = esquema.isEmpty() && o.alias == calificador;
        } else if (o.objeto == calificador) {
            const ObjetoDeclarado* d = esquema.isEmpty() ? nullptr : Declarado(o);
            // A source written without a schema in the FROM still matches "s.t.c" when the
            // declaration Declarado picks for it is in schema s.
            coincide = esquema.isEmpty() || o.esquema == esquema || (d && d->esquema == esquema);
        }
        if (coincide) {
            unico = &o;
            ++cuantos;
        }
    }
    // When no source carries that qualifier the answer is No, so ClaseDeColumna goes on to the
    // queries around.
    if (cuantos == 0)
        return {};
    if (cuantos > 1)
        return {Hallazgo::NoSe, std::nullopt};
    Busqueda b = EnOrigen(*unico, columna);
    // The qualifier fixed the source, so a column that source lacks cannot come from an outer
    // query. The answer is unknown rather than No.
    if (b.h == Hallazgo::No)
        b.h = Hallazgo::NoSe;
    return b;
}

// A column of a derived table: what its select list gives under that name.
Sentenciador::Busqueda Sentenciador::EnDerivada(int abre, const QString& columna) const {
    // Only a single, non-compound query with a select list is read; anything else is unknown.
    const int e = lectura_.ExpresionEn(abre);
    if (e < 0)
        return {Hallazgo::NoSe, std::nullopt};
    const Expresion& x = lectura_.Expresiones()[e];
    if (x.Compuesta() || x.ramas.isEmpty() || x.ramas.first().select < 0)
        return {Hallazgo::NoSe, std::nullopt};
    const QVector<Origen> origenes = OrigenesDe(e, 0);
    for (const ItemColumna& it : ListaDe(x.ramas.first())) {
        // A star stands for the columns of its sources, or of one source for "q.*". The first item
        // that finds the name, or cannot tell, decides the answer.
        if (it.estrella) {
            const Busqueda b = EnOrigenes(origenes, it.calificador.isEmpty() ? QStringList{columna}
                                                                             : QStringList{it.calificador, columna});
            if (b.h != Hallazgo::No)
                return b;
            continue;
        }
        if (it.nombre != columna)
            continue;
        // The item's expression is resolved in its own query. Anything but a plain column
        // reference gives no kind, so the answer is NoSe.
        const std::optional<ClaseColumna> clase = ClaseDeColumna(it.ini, it.fin);
        return clase ? Busqueda{Hallazgo::Si, clase} : Busqueda{Hallazgo::NoSe, std::nullopt};
    }
    // No item gives the name, so the answer is No.
    return {};
}

// The set is built on first use from the common table expressions of every query of the statement,
// then kept in comunes_.
const QSet<QString>& Sentenciador::Comunes() const {
    if (comunes_)
        return *comunes_;
    QSet<QString> nombres;
    for (const Expresion& e : lectura_.Expresiones())
        for (const ExpresionComun& c : e.comunes)
            nombres.insert(ClaveDeNombre(originales_[c.nombre].Nombre()));
    comunes_ = nombres;
    return *comunes_;
}

std::optional<ClaseColumna> Sentenciador::ClaseDeColumna(int ini, int fin) const {
    const QStringList partes = PartesDeNombre(ini, fin);
    // The result is also nothing when the reference is not a dotted name.
    if (partes.isEmpty() || profundidad_ >= kMaxProfundidad)
        return std::nullopt;
    ++profundidad_;
    // The guard undoes the increment on every return.
    const auto fuera = qScopeGuard([this] { --profundidad_; });
    const QString columna = ClaveDeNombre(partes.last());
    const QVector<Expresion>& ex = lectura_.Expresiones();
    // e is the innermost query holding position k. Each pass looks in one query, then moves k to
    // the "(" of the query around it.
    for (int e = lectura_.ExpresionDe(ini), k = ini;;) {
        if (e < 0) {
            // An UPDATE's or DELETE's own sources.
            const Busqueda b = EnOrigenes(OrigenesDeSentencia(), partes);
            return b.h == Hallazgo::Si ? b.clase : std::nullopt;
        }
        const Expresion& x = ex[e];
        // When rama < 0, k lies outside every branch, as in the final ORDER BY. Only a simple
        // query then falls back to its single branch.
        int rama = lectura_.RamaDe(e, k);
        if (rama < 0) {
            // The ORDER BY of a compound names its result's columns.
            if (x.Compuesta() || x.ramas.isEmpty())
                return std::nullopt;
            rama = 0;
        }
        const Rama& r = x.ramas[rama];
        const Busqueda b = EnOrigenes(OrigenesDe(e, rama), partes);
        if (b.h == Hallazgo::Si)
            return b.clase;
        if (b.h == Hallazgo::NoSe)
            return std::nullopt;
        // A name of the query's own select list comes before a column of the
        // queries around it.
        if (partes.size() == 1 && r.select >= 0)
            for (const ItemColumna& it : ListaDe(r))
                if (!it.estrella && it.nombre == columna)
                    return std::nullopt;
        // Only a query that stands for a value sees the queries around it.
        if (UsoDe(e) != Expresion::Uso::Valor)
            return std::nullopt;
        // A branch in parentheses is climbed to its compound, and further up while that compound
        // is itself a branch. The search then resumes in the query that holds the whole compound.
        int fuera = e;
        while (ex[fuera].uso == Expresion::Uso::Rama)
            fuera = lectura_.ExpresionDe(ex[fuera].abre);
        k = int(ex[fuera].abre);
        e = lectura_.ExpresionDe(k);
    }
}

// The column a conversion's only argument after `coma` names, up to its
// closing parenthesis; nothing for a style after it, or an expression.
std::optional<ClaseColumna> Sentenciador::ClaseDeArgumento(int coma, int cierra) const {
    // The argument lies between the comma and the closing parenthesis, both excluded.
    const int ini = Sig(coma);
    const int fin = Ant(cierra);
    if (ini < 0 || fin < ini)
        return std::nullopt;
    // A comma at the same depth as `coma` starts a further argument, a style. Commas inside nested
    // parentheses are deeper and are ignored.
    for (int k = ini; k <= fin; k = Sig(k))
        if (p_[k].t.tipo == TipoToken::Coma && p_[k].prof == p_[coma].prof)
            return std::nullopt;
    return ClaseDeColumna(ini, fin);
}

}  // namespace ado::sqlite
