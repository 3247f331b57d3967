// Which column a name in a statement stands for: the tables and views of the
// query that holds it, their aliases, derived tables and the queries around
// it, read on the statement's tokens as the engine resolves names. Whatever
// the tokens leave open (an expression, a table the context does not know, a
// name two sources give differently) is told as unknown.
#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/sentencia.h"

#include <QScopeGuard>

namespace ado::sqlite {

namespace {

bool EsAlguna(const Token& t, std::initializer_list<const char*> palabras) {
    for (const char* p : palabras)
        if (t.Es(p))
            return true;
    return false;
}

// Words that end a FROM clause at its own level.
bool CierraOrigenes(const Token& t) {
    return t.tipo == TipoToken::PuntoYComa ||
           EsAlguna(t, {"WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "WINDOW", "UNION", "EXCEPT", "INTERSECT"});
}

// Words that may follow a FROM item without being its alias.
bool SigueAlOrigen(const Token& t) {
    return CierraOrigenes(t) || EsAlguna(t, {"ON", "USING", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER",
                                             "CROSS", "NATURAL", "INDEXED", "NOT", "AS"});
}

// Words after which a name ends no expression: it is none's alias.
bool AntesDeOperando(const Token& t) {
    return EsAlguna(t, {"SELECT", "DISTINCT", "ALL", "AND", "OR", "NOT", "IS", "IN", "LIKE", "BETWEEN", "CASE",
                        "WHEN", "THEN", "ELSE", "COLLATE", "ESCAPE", "AS", "TOP", "PERCENT", "TIES"});
}

constexpr int kMaxProfundidad = 32;

}  // namespace

bool Sentenciador::EsConsulta(int abre) const {
    const int s = Sig(abre);
    return Es(s, "SELECT") || Es(s, "WITH");
}

int Sentenciador::ConsultaDe(int k) const {
    for (int a = k < 0 ? -1 : p_[k].dentro; a >= 0; a = p_[a].dentro)
        if (EsConsulta(a))
            return a;
    return -1;
}

// A query in parentheses that is an item of a FROM clause: before it, back
// to FROM or JOIN, only the clause's other items.
bool Sentenciador::EsDerivada(int abre) const {
    const int nivel = p_[abre].prof;
    for (int j = Ant(abre); j >= 0; j = Ant(j)) {
        if (p_[j].prof > nivel)
            continue;
        if (p_[j].prof < nivel)
            return false;
        if (Es(j, "FROM") || Es(j, "JOIN"))
            return true;
        const Token& t = p_[j].t;
        const bool enLista = t.tipo == TipoToken::Coma || t.tipo == TipoToken::Punto ||
                             t.tipo == TipoToken::Identificador || t.tipo == TipoToken::Abre ||
                             t.tipo == TipoToken::Cierra || t.Es("AS") ||
                             (t.tipo == TipoToken::Palabra && !AntesDeOperando(t) && !SigueAlOrigen(t) &&
                              !EsAlguna(t, {"SET", "VALUES", "BY", "EXISTS", "INTO", "UPDATE", "DELETE"}));
        if (!enLista)
            return false;
    }
    return false;
}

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

// Where the query branch of `k` at the level opened by `abre` begins: its
// SELECT, else the level's first word (UPDATE, DELETE); -1 when the names
// there are a compound's result columns.
int Sentenciador::SelectDeRama(int abre, int k) const {
    const int nivel = abre < 0 ? 0 : p_[abre].prof + 1;
    const int desde = abre < 0 ? Primera() : Sig(abre);
    int rama = desde;
    bool compuesta = false;
    for (int j = desde; j >= 0 && j < k; j = Sig(j)) {
        if (p_[j].prof != nivel)
            continue;
        if (Es(j, "SELECT"))
            rama = j;
        else if (EsOperadorDeConjunto(j))
            compuesta = true;
        else if (compuesta && Es(j, "ORDER"))
            return -1;
    }
    return rama;
}

QVector<Sentenciador::Origen> Sentenciador::OrigenesDe(int abre, int desde) const {
    QVector<Origen> r;
    if (desde < 0)
        return r;
    const int nivel = abre < 0 ? 0 : p_[abre].prof + 1;
    // One item: a name (a table or view, with its schema), a derived table
    // or anything else, then its alias.
    const auto leer = [&](int k) {
        Origen o;
        if (k < 0 || p_[k].prof != nivel)
            return o;
        if (EsTipo(k, TipoToken::Abre)) {
            if (EsConsulta(k))
                o.abre = k;
            if (p_[k].pareja >= 0)
                k = p_[k].pareja;
        } else if (p_[k].t.EsNombre() && !SigueAlOrigen(p_[k].t)) {
            int fin = k;
            QStringList partes{p_[k].t.Nombre()};
            while (EsTipo(Sig(fin), TipoToken::Punto) && Sig(Sig(fin)) >= 0 && p_[Sig(Sig(fin))].t.EsNombre()) {
                fin = Sig(Sig(fin));
                partes.append(p_[fin].t.Nombre());
            }
            if (EsTipo(Sig(fin), TipoToken::Abre)) {
                // A table-valued function: its columns are its own.
                fin = p_[Sig(fin)].pareja >= 0 ? p_[Sig(fin)].pareja : Sig(fin);
            } else if (partes.size() <= 2) {
                o.objeto = ClaveDeNombre(partes.last());
                if (partes.size() == 2)
                    o.esquema = ClaveDeNombre(partes.first());
                o.comun = partes.size() == 1 && Comunes().contains(o.objeto);
            }
            k = fin;
        } else {
            return o;
        }
        int a = Sig(k);
        const bool conAs = Es(a, "AS");
        if (conAs)
            a = Sig(a);
        if (a < 0 || p_[a].prof != nivel)
            return o;
        if (p_[a].t.tipo == TipoToken::Identificador || (p_[a].t.tipo == TipoToken::Palabra && !SigueAlOrigen(p_[a].t)))
            o.alias = ClaveDeNombre(p_[a].t.Nombre());
        else if (conAs && p_[a].t.tipo == TipoToken::Texto)
            o.alias = ClaveDeNombre(p_[a].t.Contenido());
        return o;
    };
    // UPDATE t SET ...: the table written.
    if (Es(desde, "UPDATE"))
        r.append(leer(Sig(desde)));
    int from = -1;
    for (int j = Sig(desde); j >= 0 && from < 0; j = Sig(j)) {
        if (p_[j].prof < nivel || (p_[j].prof == nivel && (CierraOrigenes(p_[j].t) || (j != desde && Es(j, "SELECT")))))
            break;
        if (p_[j].prof == nivel && Es(j, "FROM"))
            from = j;
    }
    if (from < 0)
        return r;
    // Items are cut at the commas and JOINs of the clause; what follows an
    // item's alias (ON, USING, the next join's kind) names no source.
    int ini = Sig(from);
    for (int j = ini;; j = Sig(j)) {
        const bool fin = j < 0 || p_[j].prof < nivel || (p_[j].prof == nivel && CierraOrigenes(p_[j].t));
        const bool corte = !fin && p_[j].prof == nivel && (EsTipo(j, TipoToken::Coma) || Es(j, "JOIN"));
        if (fin || corte) {
            r.append(leer(ini));
            if (fin)
                break;
            ini = Sig(j);
        }
    }
    return r;
}

QVector<Sentenciador::ItemLista> Sentenciador::ListaDe(int select) const {
    QVector<ItemLista> items;
    const int nivel = p_[select].prof;
    int k = Sig(select);
    if (Es(k, "DISTINCT") || Es(k, "ALL"))
        k = Sig(k);
    if (Es(k, "TOP")) {
        k = Sig(k);
        if (EsTipo(k, TipoToken::Abre) && p_[k].pareja >= 0)
            k = p_[k].pareja;
        k = Sig(k);
        if (Es(k, "PERCENT"))
            k = Sig(k);
        if (Es(k, "WITH") && Es(Sig(k), "TIES"))
            k = Sig(Sig(k));
    }
    const auto agregar = [&](int ini, int fin) {
        if (ini < 0 || fin < ini)
            return;
        ItemLista it{ini, fin, QString(), false, QString()};
        const Token& ultimo = p_[fin].t;
        if (ultimo.tipo == TipoToken::Simbolo && ultimo.texto == QLatin1String("*")) {
            it.estrella = true;
            const int punto = Ant(fin);
            if (EsTipo(punto, TipoToken::Punto) && Ant(punto) >= ini)
                it.calificador = ClaveDeNombre(p_[Ant(punto)].t.Nombre());
            items.append(it);
            return;
        }
        if (const QStringList partes = PartesDeNombre(ini, fin); !partes.isEmpty()) {
            it.nombre = ClaveDeNombre(partes.last());
        } else if (fin > ini) {
            const int antes = Ant(fin);
            const Token& previo = p_[antes].t;
            QString alias;
            if (previo.Es("AS"))
                alias = ultimo.tipo == TipoToken::Texto ? ultimo.Contenido() : ultimo.EsNombre() ? ultimo.Nombre() : QString();
            else if (ultimo.EsNombre() && !AntesDeOperando(ultimo) &&
                     (previo.tipo == TipoToken::Cierra || previo.tipo == TipoToken::Texto ||
                      previo.tipo == TipoToken::Numero || (previo.EsNombre() && !AntesDeOperando(previo))))
                alias = ultimo.Nombre();
            if (!alias.isEmpty()) {
                it.nombre = ClaveDeNombre(alias);
                it.fin = previo.Es("AS") ? Ant(antes) : antes;
            }
        }
        items.append(it);
    };
    int ini = k, previo = -1;
    for (; k >= 0; k = Sig(k)) {
        if (p_[k].prof < nivel)
            break;
        if (p_[k].prof == nivel && (Es(k, "FROM") || CierraOrigenes(p_[k].t)))
            break;
        if (p_[k].prof == nivel && EsTipo(k, TipoToken::Coma)) {
            agregar(ini, previo);
            ini = Sig(k);
        }
        previo = k;
    }
    agregar(ini, previo);
    return items;
}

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
        for (const Origen& o : origenes) {
            const Busqueda b = EnOrigen(o, columna);
            if (b.h == Hallazgo::NoSe || (b.h == Hallazgo::Si && r.h == Hallazgo::Si && b.clase != r.clase))
                return {Hallazgo::NoSe, std::nullopt};
            if (b.h == Hallazgo::Si)
                r = b;
        }
        return r;
    }
    const QString calificador = ClaveDeNombre(partes.at(partes.size() - 2));
    const QString esquema = partes.size() == 3 ? ClaveDeNombre(partes.first()) : QString();
    const Origen* unico = nullptr;
    int cuantos = 0;
    for (const Origen& o : origenes) {
        bool coincide = false;
        if (!o.alias.isEmpty()) {
            coincide = esquema.isEmpty() && o.alias == calificador;
        } else if (o.objeto == calificador) {
            const ObjetoDeclarado* d = esquema.isEmpty() ? nullptr : Declarado(o);
            coincide = esquema.isEmpty() || o.esquema == esquema || (d && d->esquema == esquema);
        }
        if (coincide) {
            unico = &o;
            ++cuantos;
        }
    }
    if (cuantos == 0)
        return {};
    if (cuantos > 1)
        return {Hallazgo::NoSe, std::nullopt};
    Busqueda b = EnOrigen(*unico, columna);
    if (b.h == Hallazgo::No)
        b.h = Hallazgo::NoSe;
    return b;
}

// A column of a derived table: what its select list gives under that name.
Sentenciador::Busqueda Sentenciador::EnDerivada(int abre, const QString& columna) const {
    const int nivel = p_[abre].prof + 1;
    int select = -1;
    for (int j = Sig(abre); j >= 0 && p_[j].prof >= nivel; j = Sig(j)) {
        if (p_[j].prof != nivel)
            continue;
        if (EsOperadorDeConjunto(j))
            return {Hallazgo::NoSe, std::nullopt};
        if (select < 0 && Es(j, "SELECT"))
            select = j;
    }
    if (select < 0)
        return {Hallazgo::NoSe, std::nullopt};
    const QVector<Origen> origenes = OrigenesDe(abre, select);
    for (const ItemLista& it : ListaDe(select)) {
        if (it.estrella) {
            const Busqueda b = EnOrigenes(origenes, it.calificador.isEmpty() ? QStringList{columna}
                                                                             : QStringList{it.calificador, columna});
            if (b.h != Hallazgo::No)
                return b;
            continue;
        }
        if (it.nombre != columna)
            continue;
        const std::optional<ClaseColumna> clase = ClaseDeColumna(it.ini, it.fin);
        return clase ? Busqueda{Hallazgo::Si, clase} : Busqueda{Hallazgo::NoSe, std::nullopt};
    }
    return {};
}

const QSet<QString>& Sentenciador::Comunes() const {
    if (comunes_)
        return *comunes_;
    QSet<QString> nombres;
    for (int i = Primera(); i >= 0; i = Sig(i)) {
        if (!Es(i, "WITH"))
            continue;
        int k = Sig(i);
        if (Es(k, "RECURSIVE"))
            k = Sig(k);
        while (k >= 0 && p_[k].t.EsNombre()) {
            const int nombre = k;
            k = Sig(k);
            if (EsTipo(k, TipoToken::Abre) && p_[k].pareja >= 0)
                k = Sig(p_[k].pareja);
            if (!Es(k, "AS"))
                break;
            k = Sig(k);
            if (Es(k, "NOT"))
                k = Sig(k);
            if (Es(k, "MATERIALIZED"))
                k = Sig(k);
            if (!EsTipo(k, TipoToken::Abre) || p_[k].pareja < 0)
                break;
            nombres.insert(ClaveDeNombre(p_[nombre].t.Nombre()));
            k = Sig(p_[k].pareja);
            if (!EsTipo(k, TipoToken::Coma))
                break;
            k = Sig(k);
        }
    }
    comunes_ = nombres;
    return *comunes_;
}

std::optional<ClaseColumna> Sentenciador::ClaseDeColumna(int ini, int fin) const {
    const QStringList partes = PartesDeNombre(ini, fin);
    if (partes.isEmpty() || profundidad_ >= kMaxProfundidad)
        return std::nullopt;
    ++profundidad_;
    const auto fuera = qScopeGuard([this] { --profundidad_; });
    const QString columna = ClaveDeNombre(partes.last());
    for (int k = ini;;) {
        const int abre = ConsultaDe(k);
        const int desde = SelectDeRama(abre, k);
        if (desde < 0)
            return std::nullopt;
        const Busqueda b = EnOrigenes(OrigenesDe(abre, desde), partes);
        if (b.h == Hallazgo::Si)
            return b.clase;
        if (b.h == Hallazgo::NoSe || abre < 0)
            return std::nullopt;
        // A name of the query's own select list comes before a column of the
        // queries around it.
        if (partes.size() == 1 && Es(desde, "SELECT"))
            for (const ItemLista& it : ListaDe(desde))
                if (!it.estrella && it.nombre == columna)
                    return std::nullopt;
        // A derived table sees no other source of the query it stands in.
        if (EsDerivada(abre))
            return std::nullopt;
        k = abre;
    }
}

// The column a conversion's only argument after `coma` names, up to its
// closing parenthesis; nothing for a style after it, or an expression.
std::optional<ClaseColumna> Sentenciador::ClaseDeArgumento(int coma, int cierra) const {
    const int ini = Sig(coma);
    const int fin = Ant(cierra);
    if (ini < 0 || fin < ini)
        return std::nullopt;
    for (int k = ini; k <= fin; k = Sig(k))
        if (p_[k].t.tipo == TipoToken::Coma && p_[k].prof == p_[coma].prof)
            return std::nullopt;
    return ClaseDeColumna(ini, fin);
}

}  // namespace ado::sqlite
