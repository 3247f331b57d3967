/*
 * Formats currency, checks files, creates temporary files, and converts dates between the
 * platform's patterns and Qt's. FmtMoneda works out the decimal count from special values, the
 * configured gCantidadDecimales and the regional currency digits, then rounds, formats and fits
 * the text to a width. ArchivoTemporal pairs an exclusive create with deletion in its destructor.
 * LeerFecha accepts ISO or day-first text. FormatearFecha translates a pattern before handing it
 * to QDateTime.
 */
#include "startup/formato.h"

#include "platform/kit/moneda.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/numero_regional.h"
#include "platform/ui/regional.h"
#include "startup/estado_inicio.h"
#include "startup/numeros.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace startup {

QString FmtMoneda(const QString& valor, int decimales, bool separadorMiles, int& ancho) {
    // kDecimalesSinFormato returns the text untouched. kDecimalesConfigurados takes the configured
    // count. A count of 0, given or configured, takes the regional currency digits.
    // kDecimalesNinguno and any negative count mean no decimals.
    if (decimales == kDecimalesSinFormato) return valor;
    int n = decimales;
    if (decimales == kDecimalesConfigurados) n = int(RedondeoBancario(NumeroInicial(gCantidadDecimales)));
    if (n == 0) n = ui::regional().digitosMoneda;
    if (n == kDecimalesNinguno) n = 0;
    if (n < 0) n = 0;
    const kit::Moneda monto = kit::Moneda::DeTexto(valor).Redondeada(n);
    QString texto = ui::MonedaRegional(monto.Diezmilesimos(), n, {.miles = separadorMiles});
    // With no decimals, a trailing separator left by the formatter is dropped.
    if (n == 0 && (texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char(','))))
        texto.chop(1);
    // Only positive widths fit the text, capped at 25. The cap is written back, so a caller
    // passing 30 sees 25.
    if (ancho > 0) {
        if (ancho > 25) ancho = 25;
        texto = kit::Texto().AjustarAncho(texto, ancho);
    }
    return texto;
}

// Lets a temporary width be passed; the capped width is discarded.
QString FmtMoneda(const QString& valor, int decimales, bool separadorMiles, int&& ancho) {
    int copia = ancho;
    return FmtMoneda(valor, decimales, separadorMiles, copia);
}

// Width 0 leaves the text unpadded.
QString FmtMoneda(const QString& valor, int decimales, bool separadorMiles) {
    int sinAncho = 0;
    return FmtMoneda(valor, decimales, separadorMiles, sinAncho);
}

// Quotes anywhere in the path are removed. The answer is true only for an existing regular file
// that opens for reading.
bool ExisteArchivo(const QString& ruta) {
    QString limpia = ruta;
    limpia.remove(QLatin1Char('"'));
    if (limpia.isEmpty()) return false;
    if (!QFileInfo(limpia).isFile()) return false;
    QFile f(limpia);
    const bool abierto = f.open(QIODevice::ReadOnly);
    f.close();
    return abierto;
}

// Shows nothing and ignores the flag; it returns the text's length.
int MensajeEstado(const QString& texto, bool) { return int(texto.size()); }

namespace {
// Takes TEMP, then TMP, then the program folder, and ensures a trailing separator.
QString CarpetaTemporalParte() {
    QString carpeta = qEnvironmentVariable("TEMP");
    if (carpeta.isEmpty()) carpeta = qEnvironmentVariable("TMP");
    if (carpeta.isEmpty()) carpeta = ui::app().CarpetaPrograma();
    if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
        carpeta += QLatin1Char('/');
    return carpeta;
}

QString OchoDigitos(double azar) {
    // A draw in [0,1) times 1,000,000, rounded, gives up to seven digits, padded to eight with
    // zeros. For example, 0.123456789 gives 123457, written as "00123457".
    return QStringLiteral("%1").arg(qint64(std::llround(azar * 1000000.0)), 8, 10, QLatin1Char('0'));
}
}  // namespace

QString NombreArchivoTemporal() {
    // Seeded from the time of day on every call: two calls in one tick give
    // the same name, which is why the creator below retries.
    const QTime hora = ui::app().Ahora().time();
    std::minstd_rand azar(quint32(hora.msecsSinceStartOfDay()) + 1u);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return CarpetaTemporalParte() + OchoDigitos(d(azar)) + QStringLiteral(".tmp");
}

// Closes any open descriptor and deletes the file, so the file lives only as long as the object,
// even after EscribirYCerrar.
ArchivoTemporal::~ArchivoTemporal() {
    if (fd_ >= 0) ::close(fd_);
    if (!ruta_.isEmpty()) QFile::remove(ruta_);
}

bool ArchivoTemporal::Crear() {
    // Retries draw from a device-seeded generator rather than the time seed, so a collision is
    // followed by a different name.
    std::random_device semilla;
    std::mt19937 azar(semilla());
    std::uniform_real_distribution<double> d(0.0, 1.0);
    QString nombre = NombreArchivoTemporal();
    for (int intento = 0; intento < 100; ++intento) {
        const QByteArray ruta = QFile::encodeName(nombre);
        // O_EXCL makes the call fail with EEXIST when the name exists, O_NOFOLLOW rejects a
        // symbolic link as the last component, and 0600 gives read and write to the owner only.
        const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            fd_ = fd;
            ruta_ = nombre;
            return true;
        }
        // Any error other than an existing name stops at once. At most 100 names are tried.
        if (errno != EEXIST) return false;
        nombre = CarpetaTemporalParte() + OchoDigitos(d(azar)) + QStringLiteral(".tmp");
    }
    return false;
}

bool ArchivoTemporal::EscribirYCerrar(const QByteArray& contenido) {
    if (fd_ < 0) return false;
    qsizetype escrito = 0;
    // write may store fewer bytes than asked, so the loop continues until every byte is written,
    // or a zero or error return stops it.
    while (escrito < contenido.size()) {
        const ssize_t n = ::write(fd_, contenido.constData() + escrito, size_t(contenido.size() - escrito));
        if (n <= 0) break;
        escrito += n;
    }
    const bool cerrado = ::close(fd_) == 0;
    fd_ = -1;
    // True only when every byte was written and close succeeded. The descriptor is closed either
    // way, and the path stays for the destructor to delete.
    return cerrado && escrito == contenido.size();
}

// These patterns are in the platform's notation; FormatearFecha translates them for Qt.
QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

QString FormatearFecha(const QDateTime& fecha, const QString& patron) {
    // The platform's patterns: "mm" right after "hh" (or "hh:") is minutes,
    // otherwise the month; "/" and ":" are the regional separators, here
    // the ones the family's logs use.
    QString qt;
    // For example, "hh:mm" becomes "HH:mm", and "dd/mm/yy" becomes "dd'/'MM'/'yy". A colon or
    // blank after "hh" keeps trasHora set.
    bool trasHora = false;
    for (qsizetype i = 0; i < patron.size();) {
        const QStringView resto = QStringView(patron).mid(i);
        if (resto.startsWith(u"yyyy")) { qt += QStringLiteral("yyyy"); i += 4; trasHora = false; }
        else if (resto.startsWith(u"yy")) { qt += QStringLiteral("yy"); i += 2; trasHora = false; }
        else if (resto.startsWith(u"dd")) { qt += QStringLiteral("dd"); i += 2; trasHora = false; }
        else if (resto.startsWith(u"hh")) { qt += QStringLiteral("HH"); i += 2; trasHora = true; }
        else if (resto.startsWith(u"mm")) { qt += trasHora ? QStringLiteral("mm") : QStringLiteral("MM"); i += 2; trasHora = false; }
        else if (resto.startsWith(u"ss")) { qt += QStringLiteral("ss"); i += 2; trasHora = false; }
        else {
            // Every other character, including a lone letter, is quoted as a literal, so Qt never
            // reads it as a pattern.
            const QChar c = patron[i++];
            if (c == QLatin1Char(':')) qt += c;   // keeps "hh:" followed by minutes
            else { qt += QLatin1Char('\'') + QString(c) + QLatin1Char('\''); if (c != QLatin1Char(' ')) trasHora = false; }
        }
    }
    return fecha.toString(qt);
}

QDateTime LeerFecha(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // Day-first text with '/', '.' or '-' separators and a two- or four-digit year, optionally
    // followed by a time after blanks or 'T', with seconds optional.
    static const QRegularExpression diaPrimero(QStringLiteral(
        "^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    int d = 0, m = 0, y = 0, hh = 0, mi = 0, ss = 0;
    // A four-digit leading group can only match the ISO form; day-first text has one or two
    // leading digits.
    QRegularExpressionMatch r = iso.match(t);
    if (r.hasMatch()) {
        y = r.captured(1).toInt(); m = r.captured(2).toInt(); d = r.captured(3).toInt();
    } else {
        r = diaPrimero.match(t);
        if (!r.hasMatch()) return {};
        d = r.captured(1).toInt(); m = r.captured(2).toInt(); y = r.captured(3).toInt();
        // Two-digit years as the record-access layer reads them.
        if (r.captured(3).size() == 2) y += y < 50 ? 2000 : 1900;
    }
    if (!r.captured(4).isEmpty()) {
        hh = r.captured(4).toInt(); mi = r.captured(5).toInt();
        ss = r.captured(6).isEmpty() ? 0 : r.captured(6).toInt();
    }
    const QDate fecha(y, m, d);
    const QTime hora(hh, mi, ss);
    // Out-of-range parts such as month 13 or hour 25 give an invalid QDateTime instead of rolling
    // over.
    if (!fecha.isValid() || !hora.isValid()) return {};
    return QDateTime(fecha, hora);
}

QString TextoFechaRegional(const QDateTime& fecha) {
    const ui::Regional& r = ui::regional();
    // Joins the regional short-date and time patterns with one blank.
    return fecha.toString(r.fechaCorta + QLatin1Char(' ') + r.hora);
}

}  // namespace startup
