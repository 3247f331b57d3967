/*
 * Parses dates written as text into FechaTexto fields, and turns those fields back into keys,
 * QDateTime values and ISO text. LeerFechaTexto reads the first run of digits and picks the
 * year-first, compact or day-first form from its digit count and the character after it. It then
 * checks the calendar and reads an optional time through Hora. EnFormaGuardada and FechaPosible
 * instead check the stored layout at fixed byte places only.
 */
#include "platform/ado/fecha_texto.h"

#include <QVariant>

#include <cstring>

namespace ado {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }
bool Blanco(char c) { return c == ' ' || c == '\t'; }

// Reads between `min` and `max` digits at `i`.
bool Numero(const char* s, qsizetype n, qsizetype& i, int min, int max, int& valor, int* leidos = nullptr) {
    int cuenta = 0;
    valor = 0;
    // Reading stops at max digits even if more follow, and success depends on the number of digits
    // read, not on the value.
    while (i < n && cuenta < max && Digito(s[i])) {
        valor = valor * 10 + (s[i] - '0');
        ++i;
        ++cuenta;
    }
    if (leidos) *leidos = cuenta;
    return cuenta >= min;
}

int DiasDelMes(int anio, int mes) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A year divisible by 4 but not by 100, or divisible by 400, gives February 29 days. mes must
    // be 1 to 12, because it indexes the array as mes - 1.
    if (mes == 2 && ((anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0)) return 29;
    return dias[mes - 1];
}

// "HH:mm[:ss[.fff]]" at `i`.
bool Hora(const char* s, qsizetype n, qsizetype& i, FechaTexto& f) {
    if (!Numero(s, n, i, 1, 2, f.hora)) return false;
    if (i >= n || s[i] != ':') return false;
    ++i;
    if (!Numero(s, n, i, 1, 2, f.minuto)) return false;
    if (i < n && s[i] == ':') {
        ++i;
        if (!Numero(s, n, i, 1, 2, f.segundo)) return false;
        if (i < n && s[i] == '.') {
            ++i;
            int cuenta = 0;
            f.milis = 0;
            while (i < n && Digito(s[i])) {
                // Only the first three fraction digits are kept, and fewer are scaled up: ".5"
                // gives 500 and ".1234" gives 123.
                if (cuenta < 3) f.milis = f.milis * 10 + (s[i] - '0');
                ++cuenta;
                ++i;
            }
            if (cuenta == 0) return false;
            for (int k = cuenta; k < 3; ++k) f.milis *= 10;
        }
    }
    f.conHora = true;
    // Ranges are checked only after the whole time is read, so "24:00" reads fully but fails.
    return f.hora <= 23 && f.minuto <= 59 && f.segundo <= 59;
}

}  // namespace

bool LeerFechaTexto(const char* s, qsizetype n, FechaTexto& f) {
    f = FechaTexto();
    qsizetype i = 0;
    while (i < n && Blanco(s[i])) ++i;
    int primero = 0, cifras = 0;
    if (!Numero(s, n, i, 1, 8, primero, &cifras)) return false;
    const char sep = i < n ? s[i] : '\0';
    const bool separador = sep == '-' || sep == '/' || sep == '.';
    if (cifras == 4 && separador) {
        f.anioPrimero = true;
        f.anio = primero;
        ++i;
        if (!Numero(s, n, i, 1, 2, f.mes) || i >= n || s[i] != sep) return false;
        ++i;
        if (!Numero(s, n, i, 1, 2, f.dia)) return false;
    } else if (cifras == 8 && !separador) {
        f.anioPrimero = true;
        f.compacta = true;
        // The compact form splits one number: /10000 keeps the first four digits as the year, /100
        // % 100 the middle two, % 100 the last two.
        f.anio = primero / 10000;
        f.mes = primero / 100 % 100;
        f.dia = primero % 100;
    } else if (cifras <= 2 && separador) {
        f.dia = primero;
        ++i;
        if (!Numero(s, n, i, 1, 2, f.mes) || i >= n || s[i] != sep) return false;
        ++i;
        int digitosAnio = 0;
        // A year of three digits is refused, so only two or four digits pass.
        if (!Numero(s, n, i, 2, 4, f.anio, &digitosAnio) || digitosAnio == 3) return false;
        if (digitosAnio == 2) f.anio += f.anio < 50 ? 2000 : 1900;
    } else {
        return false;
    }
    // This also catches a day that its month does not have, such as day 31 of a 30-day month.
    if (f.anio < 1 || f.mes < 1 || f.mes > 12 || f.dia < 1 || f.dia > DiasDelMes(f.anio, f.mes)) return false;

    // A 'T' before the time is accepted only in the year-first forms.
    if (i < n && s[i] == 'T' && f.anioPrimero) {
        ++i;
        if (!Hora(s, n, i, f)) return false;
    } else if (i < n && Blanco(s[i])) {
        while (i < n && Blanco(s[i])) ++i;
        // Blanks may end the text without a time; anything else after them must be a time.
        if (i < n && !Hora(s, n, i, f)) return false;
    }
    while (i < n && Blanco(s[i])) ++i;
    return i == n;
}

namespace {

// The stored form; "0" stands for any digit.
constexpr char kFormaGuardada[] = "0000-00-00 00:00:00.000";

// Two digits as one number that orders as they do ("12" > "09").
constexpr unsigned Dos(const char* s) { return unsigned(uchar(s[0])) << 8 | uchar(s[1]); }

}  // namespace

bool EnFormaGuardada(const char* s, qsizetype n) {
    if (n != 10 && n != 19 && n != 23) return false;
    // A byte at a time: the engine has just copied the text, and a load
    // wider than a byte can span two of the copy's stores, which then have
    // to reach the cache (behind every store before them) before it reads.
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = uchar(s[i]);
        const char forma = kFormaGuardada[i];
        // uchar(c - '0') > 9 tests for a digit in one comparison, because a byte below '0' wraps
        // to a large value.
        if (forma == '0' ? uchar(c - '0') > 9 : c != uchar(forma)) return false;
    }
    return true;
}

bool FechaPosible(const char* s, qsizetype n) {
    const unsigned mes = Dos(s + 5), dia = Dos(s + 8);
    // The year's digits one by one (see EnFormaGuardada).
    bool mal = (s[0] == '0' && s[1] == '0' && s[2] == '0' && s[3] == '0') || mes - Dos("01") > Dos("12") - Dos("01") ||
               dia - Dos("01") > Dos("31") - Dos("01");
    // Minutes and seconds up to 59: their first digit up to 5.
    if (n > 10) mal = mal || Dos(s + 11) > Dos("23") || s[14] > '5' || s[17] > '5';
    if (mal) return false;
    // Every month has at least 28 days, so only days 29 to 31 need the year and month read as
    // numbers.
    if (dia <= Dos("28")) return true;
    const auto numero = [s](int i, int cifras) {
        int v = 0;
        for (int k = 0; k < cifras; ++k) v = v * 10 + (s[i + k] - '0');
        return v;
    };
    return numero(8, 2) <= DiasDelMes(numero(0, 4), numero(5, 2));
}

bool LeerFechaTexto(const QString& texto, FechaTexto& f) {
    const QByteArray b = texto.toUtf8();
    return LeerFechaTexto(b.constData(), b.size(), f);
}

qint64 ClaveFecha(const FechaTexto& f) {
    const qint64 dia = (qint64(f.anio) * 100 + f.mes) * 100 + f.dia;
    const qint64 segundos = (qint64(f.hora) * 100 + f.minuto) * 100 + f.segundo;
    // Each field gets its own decimal places, as in yyyyMMddHHmmssfff, so keys order as dates do
    // while each field stays within its digits.
    return (dia * 1000000 + segundos) * 1000 + f.milis;
}

QDateTime ComoDateTime(const FechaTexto& f) {
    return QDateTime(QDate(f.anio, f.mes, f.dia), QTime(f.hora, f.minuto, f.segundo, f.milis));
}

FechaTexto DesdeDateTime(const QDateTime& t) {
    FechaTexto f;
    const QDate d = t.date();
    const QTime h = t.time();
    f.anio = d.year();
    f.mes = d.month();
    f.dia = d.day();
    f.hora = h.hour();
    f.minuto = h.minute();
    f.segundo = h.second();
    f.milis = h.msec();
    f.conHora = true;
    f.anioPrimero = true;
    return f;
}

QString TextoIso(const FechaTexto& f) {
    QString s = QStringLiteral("%1-%2-%3 %4:%5:%6")
                    .arg(f.anio, 4, 10, QLatin1Char('0'))
                    .arg(f.mes, 2, 10, QLatin1Char('0'))
                    .arg(f.dia, 2, 10, QLatin1Char('0'))
                    .arg(f.hora, 2, 10, QLatin1Char('0'))
                    .arg(f.minuto, 2, 10, QLatin1Char('0'))
                    .arg(f.segundo, 2, 10, QLatin1Char('0'));
    if (f.milis) s += QStringLiteral(".%1").arg(f.milis, 3, 10, QLatin1Char('0'));
    return s;
}

QString FechaIso(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime t = valor.toDateTime();
        return t.isValid() ? TextoIso(DesdeDateTime(t)) : QString();
    }
    case QMetaType::QDate: {
        const QDate d = valor.toDate();
        // A bare date becomes midnight, so it prints with 00:00:00.
        return d.isValid() ? TextoIso(DesdeDateTime(QDateTime(d, QTime(0, 0)))) : QString();
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        FechaTexto f;
        // Text in any form LeerFechaTexto reads, day-first included, comes back in ISO form.
        return LeerFechaTexto(valor.toString(), f) ? TextoIso(f) : QString();
    }
    default:
        return {};
    }
}

}  // namespace ado
