#include "grid/lista_campos.h"

#include "grid/texto_paginado.h"

namespace grid {

namespace {

QString EntreCorchetes(const QString& crudo) {
    return crudo.contains(QLatin1Char('[')) ? crudo : QStringLiteral("[") + crudo.trimmed() + QStringLiteral("]");
}

QString Quitar(QString texto, const QString& caracteres) {
    for (const QChar c : caracteres) texto.remove(c);
    return texto;
}

constexpr qint32 kErrArgumento = 5;
const char* const kTextoArgumento = "Llamada a procedimiento o argumento no válidos";

}  // namespace

QList<ParEquivalencia> Equias(const QString& sql, const ReportarError& reportar) {
    QList<ParEquivalencia> lista;
    QString s = sql;
    const QString as = QStringLiteral(" as ");
    for (int pos = Buscar(s, as); pos >= 0; pos = Buscar(s, as)) {
        const QString t = s.mid(pos + 4).trimmed();
        QString alias;
        bool seguir = true;
        if (t.startsWith(QLatin1Char('['))) {
            const int cierre = t.indexOf(QLatin1Char(']'));
            alias = cierre >= 0 ? t.left(cierre + 1) : t;
        } else {
            const int coma = t.indexOf(QLatin1Char(','));
            const int blanco = t.indexOf(QLatin1Char(' '));
            if (coma >= 0 && (blanco < 0 || coma < blanco)) {
                alias = t.left(coma);
            } else if (blanco >= 0) {
                alias = t.left(blanco);
            } else {
                // The alias is the last word: reading it fails here.
                int r = 4;
                while (r == 4) r = reportar ? reportar(kErrArgumento, QString::fromUtf8(kTextoArgumento)) : 0;
                seguir = (r == 5);
            }
        }
        if (!seguir) break;

        const QString u = s.left(pos + 1).trimmed();
        QString expresion;
        if (u.endsWith(QLatin1Char(']'))) {
            expresion = u.mid(u.lastIndexOf(QLatin1Char('[')));
        } else {
            const int ultimoBlanco = u.lastIndexOf(QLatin1Char(' '));
            const int ultimaComa = u.lastIndexOf(QLatin1Char(','));
            expresion = ultimaComa > ultimoBlanco ? u.mid(ultimaComa + 1) : u.mid(ultimoBlanco + 1);
        }
        lista.append({EntreCorchetes(Quitar(expresion, QStringLiteral(",()"))),
                      EntreCorchetes(Quitar(alias, QStringLiteral(",")))});

        const QString antes = s;
        s = ReemplazarTodo(s, expresion + as + alias, QStringLiteral(" "));
        // A pair written with other blanks around "as" is not found again:
        // its " as " is dropped so the next one can be read.
        if (s == antes) s = s.left(pos) + QStringLiteral(" ") + s.mid(pos + 4);
    }
    lista.append(ParEquivalencia{});
    return lista;
}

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

QString ArmarListaCampos(const QList<ParEquivalencia>& lista, QString& campos) {
    QString w = campos;
    w.replace(QStringLiteral(", "), QStringLiteral("|"));
    w += QLatin1Char('|');
    while (!w.trimmed().isEmpty()) {
        const int p = w.indexOf(QLatin1Char('|'));
        const QString item = p >= 0 ? w.left(p) : w;
        const QString r = EquiCampo(lista, item, false);
        if (r.compare(item, Qt::CaseInsensitive) != 0 && !item.isEmpty())
            campos = ReemplazarTodo(campos, item, r + QStringLiteral(" as ") + item);
        w = p >= 0 ? w.mid(p + 1) : QString();
    }
    return campos;
}

ListasCampos ArmarListas(const QList<CampoSonda>& campos, const QString& camposSel, qint16 formatDate,
                         const QString& primaryKey, const QString& sonda, const QString& camposElegidos,
                         const QString& camposFecha) {
    ListasCampos r;
    r.camposFecha = camposFecha;
    r.filtroCampos << QStringLiteral("Todos");
    const bool modoB = !camposSel.trimmed().isEmpty();
    const QString d = QString::number(formatDate);

    for (int i = 0; i < campos.size(); ++i) {
        const QString& nombre = campos.at(i).nombre;
        const int tipo = campos.at(i).tipo;
        if (tipo == 203 || tipo == 205) continue;
        const bool camposVacio = r.campos.isEmpty();
        const bool todosVacio = r.todosCampos.isEmpty();
        const QString plano = QStringLiteral("[") + nombre + QStringLiteral("]");
        auto agregarPlano = [&] {
            r.campos += (camposVacio ? QString() : QStringLiteral(", ")) + plano;
            r.todosCampos += (todosVacio ? QString() : QStringLiteral(", ")) + plano;
        };
        auto agregarTodosJunto = [&] { r.todosCampos += (todosVacio ? QString() : QStringLiteral(",")) + plano; };
        if (!modoB) {
            r.filtroCampos << nombre;
            if (tipo == 135) {
                r.camposFecha += QStringLiteral("|") + QString::number(i) + QStringLiteral("|");
                agregarTodosJunto();
                r.campos += (camposVacio ? QStringLiteral(" CONVERT(NVARCHAR,[") : QStringLiteral(", CONVERT(NVARCHAR,[")) +
                            nombre + QStringLiteral("],") + d + QStringLiteral(") AS [") + nombre + QStringLiteral("]");
            } else if (tipo == 131 || tipo == 6) {
                agregarTodosJunto();
                const bool aliada = Contiene(sonda, QStringLiteral(" AS ") + nombre) ||
                                    Contiene(sonda, QStringLiteral(" AS [") + nombre + QStringLiteral("]"));
                if (aliada)
                    r.campos += (camposVacio ? QString() : QStringLiteral(", ")) + plano;
                else
                    r.campos += (camposVacio ? QStringLiteral(" CONVERT(decimal(14\u00e22),[")
                                             : QStringLiteral(", CONVERT(Decimal(14\u00e22),[")) +
                                nombre + QStringLiteral("]) AS [") + nombre + QStringLiteral("]");
            } else {
                agregarPlano();
            }
        } else if (tipo == 135) {
            agregarTodosJunto();
            r.campos += (camposVacio ? QStringLiteral("convert(nvarchar,[") : QStringLiteral(",convert(nvarchar,[")) +
                        nombre + QStringLiteral("],") + d + QStringLiteral(") as [") + nombre + QStringLiteral("]");
        } else {
            agregarPlano();
        }
    }

    const QString clave = primaryKey.isEmpty() ? QStringLiteral("ID") : primaryKey;
    auto agregarClave = [&](QString& lista) { lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + clave; };
    if (!modoB) {
        if (!Contiene(r.todosCampos, QStringLiteral("[ID],")) && !Contiene(r.todosCampos, QStringLiteral(", [ID]"))) {
            agregarClave(r.todosCampos);
            if (!Contiene(r.campos, QStringLiteral("[") + primaryKey + QStringLiteral("]"))) agregarClave(r.campos);
        }
    } else {
        if (!Contiene(r.todosCampos, QStringLiteral("[ID],"))) {
            agregarClave(r.campos);
            agregarClave(r.todosCampos);
        }
        QString s = camposElegidos;
        s.replace(QStringLiteral(", "), QStringLiteral("|"));
        s += QLatin1Char('|');
        while (!s.trimmed().isEmpty()) {
            const int p = s.indexOf(QLatin1Char('|'));
            QString item = p >= 0 ? s.left(p) : s;
            item.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            r.filtroCampos << item;
            s = p >= 0 ? s.mid(p + 1) : QString();
        }
        r.filtroCampos.removeLast();
    }
    return r;
}

}  // namespace grid
