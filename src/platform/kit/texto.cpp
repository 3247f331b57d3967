/*
 * Plain string helpers of kit::Texto: fitting and cutting to widths, counting words, removing or
 * replacing characters and substrings, stripping control characters and fill, and matching a code
 * against a list. Each method works on a copy and keeps no state, so calls may come in any order.
 * The two EstaEnLista overloads share one matching path, and the text form is split on commas
 * first.
 */
#include "platform/kit/texto.h"

namespace kit {

QString Texto::AjustarAncho(const QString& texto, int ancho) const {
    // A zero or negative width gives the empty text. leftJustified with truncation on cuts
    // "abcdef" at 4 to "abcd" and pads "ab" to "ab  ".
    if (ancho <= 0) return QString();
    return texto.leftJustified(ancho, QLatin1Char(' '), true);
}

QString Texto::Cortar(const QString& texto, int largo) const {
    if (largo <= 0) return QString();
    return texto.left(largo);
}

int Texto::ContarPalabras(const QString& texto) const {
    int cantidad = 0;
    bool enPalabra = false;
    // Counts each change from blank to non-blank: "  a bc  d" gives 3, and an empty or all-blank
    // text gives 0.
    for (const QChar c : texto) {
        const bool blanco = c.isSpace();
        if (!blanco && !enPalabra) ++cantidad;
        enPalabra = !blanco;
    }
    return cantidad;
}

int Texto::ContarPalabras(const QString& texto, int& cantidad) const {
    // The count is both written into `cantidad` and returned, so a caller can use either.
    cantidad = ContarPalabras(texto);
    return cantidad;
}

QString Texto::QuitarCaracter(const QString& texto, QChar c1, QChar c2, QChar c3) const {
    QString salida;
    salida.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == c1) continue;
        // kSinCaracter marks c2 and c3 as not given, so a call with only c1 removes only c1, while
        // NUL can still be passed as a character to remove.
        if (c2 != kSinCaracter && c == c2) continue;
        if (c3 != kSinCaracter && c == c3) continue;
        salida.append(c);
    }
    return salida;
}

QString Texto::Reemplazar(const QString& texto, const QString& buscado, const QString& reemplazo) const {
    // An empty search text returns the input unchanged.
    if (buscado.isEmpty()) return texto;
    QString salida = texto;
    return salida.replace(buscado, reemplazo, Qt::CaseSensitive);
}

QString Texto::ReemplazarTexto(const QString& texto, const QString& buscado, const QString& reemplazo,
                               QString* resultado) const {
    QString salida = texto;
    // Unlike Reemplazar, matching ignores case. An empty search leaves the copy as it is, but it
    // is still written to `resultado` when one is given.
    if (!buscado.isEmpty()) salida.replace(buscado, reemplazo, Qt::CaseInsensitive);
    if (resultado) *resultado = salida;
    return salida;
}

QString Texto::FormatoCodigo(const QString& codigo, int ancho) const {
    const QString limpio = codigo.trimmed();
    if (ancho <= 0) return limpio;
    // A longer code keeps its rightmost `ancho` characters: " 12345 " at 3 becomes "345", and "7"
    // at 3 becomes "  7".
    if (limpio.size() >= ancho) return limpio.right(ancho);
    return limpio.rightJustified(ancho, QLatin1Char(' '));
}

QString Texto::CarpetaConBarra(const QString& carpeta) const {
    QString salida = carpeta.trimmed();
    if (salida.isEmpty()) return salida;
    // The separator kind is taken before stripping, so a text ending in "\\\\" keeps one
    // backslash, and "/tmp//" or "/tmp" ends in one slash.
    const QChar barra = salida.endsWith(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    while (salida.endsWith(QLatin1Char('/')) || salida.endsWith(QLatin1Char('\\'))) salida.chop(1);
    return salida + barra;
}

namespace {
// Control and format characters, U+FFFD and DEL are all treated as control here.
bool EsControl(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
           c == QChar(0xFFFD) || c.unicode() == 0x7F;
}
}  // namespace

QString Texto::TextoLimpio(const QString& texto) const {
    QString salida;
    salida.reserve(texto.size());
    for (const QChar c : texto)
        if (!EsControl(c)) salida.append(c);
    // Trimming happens after removal, so blanks left at either end by removed characters also go.
    return salida.trimmed();
}

QString Texto::TransformarTexto(const QString& texto, QString* resultado) const {
    QString salida = texto;
    for (QChar& c : salida)
        if (EsControl(c)) c = QLatin1Char(' ');
    if (resultado) *resultado = salida;
    return salida;
}

bool Texto::EstaEnLista(const QString& codigo, const QString& lista) const {
    // Each comma-separated piece is trimmed and compared without regard to case: "b" is found in
    // "a, B ,c".
    return EstaEnLista(codigo, lista.split(QLatin1Char(',')));
}

bool Texto::EstaEnLista(const QString& codigo, const QStringList& lista) const {
    const QString buscado = codigo.trimmed();
    // An empty or blank code is never found, not even in a list with an empty element such as
    // "a,,b".
    if (buscado.isEmpty()) return false;
    for (const QString& elemento : lista)
        if (elemento.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString Texto::QuitarRelleno(const QString& texto) const {
    qsizetype fin = texto.size();
    while (fin > 0 && (texto.at(fin - 1) == QLatin1Char(' ') || texto.at(fin - 1).isNull())) --fin;
    return texto.left(fin);
}

}  // namespace kit
