/*
 * Turns a view definition into a tagged text and reads it back, and checks view names.
 * CrearValorAux writes one "@"-and-letter item per value, mostly one per line. LeerItemsVista
 * splits such a text into letter and value pairs, using AbreItem to decide which "@" opens an
 * item. LeerDefinicionVista, PideFiltrosVista and CamposVista interpret those pairs.
 * ValidarTextosVista rejects values that would read back differently, and MotivoNombreVista gives
 * the first reason a view name is refused.
 */
#include "audit/definicion_vista.h"

#include "platform/kit/texto.h"
#include "platform/ui/textos.h"

namespace audit {

namespace {

// Items end with CR LF; the reader recognises item starts after this pair and strips it from
// values.
const QString kFinLinea = QStringLiteral("\r\n");

// A value counts as present when something is left after TextoLimpio and the removal of outer
// spaces.
bool Lleno(const QString& item) { return !Recortar(kit::Texto().TextoLimpio(item)).isEmpty(); }

// The I item is read by people only: an "@" in a login name shows as its
// full-width form instead of opening an item.
QString Informativo(QString texto) { return texto.replace(QLatin1Char('@'), QChar(0xFF20)); }

// Example: "La tabla" with "@" gives: La tabla no puede contener "@".
QString NoPuede(const QString& que, QChar caracter) {
    return que + QStringLiteral(" no puede contener \"") + caracter + QStringLiteral("\".");
}

}  // namespace

// Only U+0020 spaces are trimmed, not tabs or line ends. For example, " a\r\n " becomes "a\r\n",
// which is why the reader strips CR LF separately.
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
    // No line end follows: the D item comes on the same line, and AbreItem recognises it after
    // "asc" or "desc".
    if (Lleno(d.campoOrden))
        t += QStringLiteral("@O") + d.campoOrden + kSeparadorVista +
             (d.ascendente ? QStringLiteral("asc") : QStringLiteral("desc"));
    t += QStringLiteral("@D") + (d.pideFiltros ? QStringLiteral("SI") : QStringLiteral("NO")) + kFinLinea;
    if (Lleno(d.grupo))
        t += QStringLiteral("@G") + d.grupo;
    t += QStringLiteral("@IUltimo cambio: ") + Informativo(fechaServidor) + kFinLinea + QStringLiteral("usuario: ") +
         Informativo(usuario) + kFinLinea;
    // The comment is cut to 255 characters before its outer spaces are trimmed.
    t += QStringLiteral("@Y") + Recortar(d.comentario.left(255)) + kFinLinea;
    // The X and Z items are written only for advanced views.
    if (d.avanzada) {
        t += QStringLiteral("@XAvanzado") + kFinLinea;
        t += QStringLiteral("@Z") + Recortar(d.consulta) + kFinLinea;
    }
    return t;
}

// Values are checked in the listed order and the first problem's message is returned; an empty
// result means every value is accepted.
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

namespace {

// Where the writer opens an item: at the start of the text or of a line (after
// blanks), right after the direction word of an O item (its D item follows on
// the same line) and right after the value of a G item (its I item follows).
// Any other "@" is part of a value.
bool AbreItem(const QString& texto, qsizetype i, QChar etiquetaAbierta) {
    // Only an "@" can open an item.
    if (texto.at(i) != QLatin1Char('@'))
        return false;
    qsizetype j = i;
    // Spaces before the "@" are skipped, so "\r\n  @C" still opens an item.
    while (j > 0 && texto.at(j - 1) == QLatin1Char(' '))
        --j;
    if (j == 0 || (j >= 2 && texto.mid(j - 2, 2) == kFinLinea))
        return true;
    // The tag letter is compared in upper case, so "@d" is treated like "@D".
    const QChar siguiente = i + 1 < texto.size() ? texto.at(i + 1).toUpper() : QChar();
    const QString antes = texto.left(i);
    // Example: in "@Ofecha<separator>asc@DSI", the second "@" follows an open O item, is followed
    // by D, and the text before it ends with the separator and "asc", so it opens the D item.
    if (etiquetaAbierta == QLatin1Char('O') && siguiente == QLatin1Char('D'))
        return antes.endsWith(kSeparadorVista + QStringLiteral("asc"), Qt::CaseInsensitive) ||
               antes.endsWith(kSeparadorVista + QStringLiteral("desc"), Qt::CaseInsensitive);
    // After a G item, any "@I" opens an item; ValidarTextosVista keeps "@" out of the group value.
    return etiquetaAbierta == QLatin1Char('G') && siguiente == QLatin1Char('I');
}

}  // namespace

QList<ItemVista> LeerItemsVista(const QString& texto) {
    QList<ItemVista> items;
    // Text before the first item, or after an "@" with nothing behind it, is
    // no item.
    auto agregar = [&items](const QString& trozo) {
        const QString pieza = Recortar(trozo);
        if (pieza.isEmpty())
            return;
        // The first character of the piece is the tag; one CR LF is removed from the rest, which
        // is then trimmed again. Example: "C  nombre  \r\n" gives tag C and value "nombre".
        QString valor = pieza.mid(1);
        if (valor.endsWith(kFinLinea))
            valor.chop(2);
        items.append({pieza.at(0).toUpper(), Recortar(valor)});
    };
    qsizetype inicio = -1;   // just after the "@" of the open item
    QChar abierta;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (!AbreItem(texto, i, abierta))
            continue;
        // The previous item runs from just after its "@" to this "@".
        if (inicio >= 0)
            agregar(texto.mid(inicio, i - inicio));
        inicio = i + 1;
        // The open tag is remembered for AbreItem. An "@" at the very end leaves a null character.
        abierta = inicio < texto.size() ? texto.at(inicio).toUpper() : QChar();
    }
    // The last item runs to the end of the text.
    if (inicio >= 0)
        agregar(texto.mid(inicio));
    return items;
}

bool CortarCriterio(const QString& valor, FilaCriterio& fila) {
    const QStringList partes = valor.split(kSeparadorVista);
    // Any other count drops the row; parts may be empty.
    if (partes.size() != 4)
        return false;
    fila = {partes[0], partes[1], partes[2], partes[3]};
    return true;
}

DefinicionVista LeerDefinicionVista(const QString& texto) {
    DefinicionVista d;
    // A later item of a single-value tag overwrites the earlier one; C and F items accumulate.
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
            // The order is ascending unless the second part is "desc" in any case; a missing
            // direction means ascending.
            d.ascendente = partes.value(1).compare(QStringLiteral("desc"), Qt::CaseInsensitive) != 0;
            break;
        }
        // Only "SI", in any case, sets the flag; any other value clears it.
        case 'D': d.pideFiltros = i.valor.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0; break;
        case 'G': d.grupo = i.valor; break;
        case 'I': d.informacion = i.valor; break;
        case 'Y': d.comentario = i.valor; break;
        case 'X': d.avanzada = i.valor.compare(QStringLiteral("Avanzado"), Qt::CaseInsensitive) == 0; break;
        case 'Z': d.consulta = i.valor; break;
        // Unknown tags are ignored.
        default: break;
        }
    }
    return d;
}

bool PideFiltrosVista(const QString& texto) {
    // The first D item decides; with no D item the result is false.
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
    // The comparison ignores case and outer spaces, so " fav_x" also collides.
    return Recortar(nombre).startsWith(QLatin1String("FAV_"), Qt::CaseInsensitive);
}

// The checks run in order, and only the first failing one's message is returned; an empty result
// means the name is valid.
QString MotivoNombreVista(const QString& nombre) {
    const QString n = Recortar(nombre);
    if (n.isEmpty())
        return QStringLiteral("Escriba el nombre de la vista.");
    if (NombreChocaConFavorita(n))
        return QStringLiteral("El nombre de la vista no puede comenzar con \"FAV_\".");
    if (n.compare(kEntradaConfigurar, Qt::CaseInsensitive) == 0)
        return QStringLiteral("El nombre \"") + kEntradaConfigurar +
               QString::fromUtf8("\" está reservado: es la entrada que abre el diseñador de vistas.");
    // The untrimmed name is checked, but outer spaces pass because spaces are allowed.
    for (const QChar c : nombre)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('_'))
            return QString::fromUtf8("El nombre de la vista sólo puede tener letras, números, espacios y \"_\".");
    // The view's script and the key columns hold Windows-1252 text only: any
    // other letter would reach the engine as "?".
    QString fuera;
    // A character that does not survive the round trip through Windows-1252 is listed once. For
    // example, "é" survives, while "Ω" passes the letter check above but is caught here.
    for (const QChar c : nombre)
        if (ui::DesdeWindows1252(ui::AWindows1252(QString(c))) != QString(c) && !fuera.contains(c))
            fuera += c;
    if (!fuera.isEmpty())
        return QString::fromUtf8("El nombre de la vista tiene caracteres que la base de datos no guarda (") + fuera +
               QString::fromUtf8("): use letras, números, espacios y \"_\" del alfabeto latino.");
    return {};
}

// A name is valid exactly when MotivoNombreVista has no reason to give.
bool NombreVistaValido(const QString& nombre) { return MotivoNombreVista(nombre).isEmpty(); }

}  // namespace audit
