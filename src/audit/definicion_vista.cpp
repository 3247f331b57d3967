#include "audit/definicion_vista.h"

#include "platform/kit/texto.h"

namespace audit {

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

bool Lleno(const QString& item) { return !Recortar(kit::Texto().TextoLimpio(item)).isEmpty(); }

// The I item is read by people only: an "@" in a login name shows as its
// full-width form instead of opening an item.
QString Informativo(QString texto) { return texto.replace(QLatin1Char('@'), QChar(0xFF20)); }

QString NoPuede(const QString& que, QChar caracter) {
    return que + QStringLiteral(" no puede contener \"") + caracter + QStringLiteral("\".");
}

}  // namespace

QString Recortar(const QString& t) {
    qsizetype i = 0, j = t.size();
    while (i < j && t.at(i) == QLatin1Char(' '))
        ++i;
    while (j > i && t.at(j - 1) == QLatin1Char(' '))
        --j;
    return t.mid(i, j - i);
}

QString CrearValorAux(const DefinicionVista& d, const QString& fechaServidor, const QString& usuario) {
    QString t;
    t += QStringLiteral("@A") + d.tabla + kFinLinea;
    for (const QString& c : d.campos)
        t += QStringLiteral("@C") + c + kFinLinea;
    for (const FilaCriterio& f : d.criterios)
        t += QStringLiteral("@F") + f.campo + kSeparadorVista + f.operador + kSeparadorVista + f.valor +
             kSeparadorVista + f.conector + kFinLinea;
    if (Lleno(d.campoOrden))
        t += QStringLiteral("@O") + d.campoOrden + kSeparadorVista +
             (d.ascendente ? QStringLiteral("asc") : QStringLiteral("desc"));
    t += QStringLiteral("@D") + (d.pideFiltros ? QStringLiteral("SI") : QStringLiteral("NO")) + kFinLinea;
    if (Lleno(d.grupo))
        t += QStringLiteral("@G") + d.grupo;
    t += QStringLiteral("@IUltimo cambio: ") + Informativo(fechaServidor) + kFinLinea + QStringLiteral("usuario: ") +
         Informativo(usuario) + kFinLinea;
    t += QStringLiteral("@Y") + Recortar(d.comentario.left(255)) + kFinLinea;
    if (d.avanzada) {
        t += QStringLiteral("@XAvanzado") + kFinLinea;
        t += QStringLiteral("@Z") + Recortar(d.consulta) + kFinLinea;
    }
    return t;
}

QString ValidarTextosVista(const DefinicionVista& d) {
    const QChar arroba = QLatin1Char('@');
    struct Valor {
        const char* que;
        QStringList textos;
        bool cortado;   // a value the reader cuts at "¦"
    };
    QStringList criterios;
    for (const FilaCriterio& f : d.criterios)
        criterios << f.campo << f.operador << f.valor << f.conector;
    const Valor valores[] = {
        {"La tabla", {d.tabla}, false},
        {"Un campo", d.campos, true},
        {"Un criterio", criterios, true},
        {"El campo de orden", {d.campoOrden}, true},
        {"El grupo", {d.grupo}, false},
        {"El comentario", {d.comentario}, false},
        {"La consulta avanzada", {d.avanzada ? d.consulta : QString()}, false},
    };
    for (const Valor& v : valores) {
        for (const QString& t : v.textos) {
            if (t.contains(QChar(0)))
                return QString::fromUtf8(v.que) + QString::fromUtf8(" no puede contener el carácter nulo.");
            if (t.contains(arroba))
                return NoPuede(QString::fromUtf8(v.que), arroba);
            if (v.cortado && t.contains(kSeparadorVista))
                return NoPuede(QString::fromUtf8(v.que), kSeparadorVista);
        }
    }
    return {};
}

QList<ItemVista> LeerItemsVista(const QString& texto) {
    QList<ItemVista> items;
    for (const QString& trozo : texto.split(QLatin1Char('@'))) {
        const QString pieza = Recortar(trozo);
        if (pieza.isEmpty())
            continue;
        QString valor = pieza.mid(1);
        if (valor.endsWith(kFinLinea))
            valor.chop(2);
        items.append({pieza.at(0).toUpper(), Recortar(valor)});
    }
    return items;
}

bool CortarCriterio(const QString& valor, FilaCriterio& fila) {
    const QStringList partes = valor.split(kSeparadorVista);
    if (partes.size() != 4)
        return false;
    fila = {partes[0], partes[1], partes[2], partes[3]};
    return true;
}

DefinicionVista LeerDefinicionVista(const QString& texto) {
    DefinicionVista d;
    for (const ItemVista& i : LeerItemsVista(texto)) {
        switch (i.etiqueta.unicode()) {
        case 'A': d.tabla = i.valor; break;
        case 'C': d.campos.append(i.valor); break;
        case 'F': {
            FilaCriterio f;
            if (CortarCriterio(i.valor, f))
                d.criterios.append(f);
            break;
        }
        case 'O': {
            const QStringList partes = i.valor.split(kSeparadorVista);
            d.campoOrden = partes.value(0);
            d.ascendente = partes.value(1).compare(QStringLiteral("desc"), Qt::CaseInsensitive) != 0;
            break;
        }
        case 'D': d.pideFiltros = i.valor.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0; break;
        case 'G': d.grupo = i.valor; break;
        case 'I': d.informacion = i.valor; break;
        case 'Y': d.comentario = i.valor; break;
        case 'X': d.avanzada = i.valor.compare(QStringLiteral("Avanzado"), Qt::CaseInsensitive) == 0; break;
        case 'Z': d.consulta = i.valor; break;
        default: break;
        }
    }
    return d;
}

bool PideFiltrosVista(const QString& texto) {
    for (const ItemVista& i : LeerItemsVista(texto))
        if (i.etiqueta == QLatin1Char('D'))
            return i.valor.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    return false;
}

QString CamposVista(const QString& texto) {
    QStringList campos;
    for (const ItemVista& i : LeerItemsVista(texto))
        if (i.etiqueta == QLatin1Char('C'))
            campos.append(i.valor);
    return campos.join(kSeparadorVista);
}

bool NombreChocaConFavorita(const QString& nombre) {
    return Recortar(nombre).startsWith(QLatin1String("FAV_"), Qt::CaseInsensitive);
}

bool NombreVistaValido(const QString& nombre) {
    if (nombre.trimmed().isEmpty() || NombreChocaConFavorita(nombre))
        return false;
    for (const QChar c : nombre)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('_'))
            return false;
    return true;
}

}  // namespace audit
