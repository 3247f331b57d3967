/*
 * Turns a regional short-date format into a pattern of digit places and a list of parts, then
 * types, completes, checks and pastes texts laid on that pattern. A FormatoFecha is built once,
 * and every other function reads its Patron and Partes. TecleoFecha carries the typing state from
 * one keystroke to the next: TeclearFecha changes it and Avanzar resets it at each new part.
 * CompletarFecha keeps a part's completion only while PuedeSerFecha still holds for the whole
 * text.
 */
#include "platform/kit/regla_fecha.h"

#include <QDate>
#include <QStringList>

namespace kit {

namespace {

// The mark for a digit's place in patron_; Vacio swaps it for kBlanco, and TieneForma and EsLugar
// test for it.
constexpr QChar kLugar = QLatin1Char('9');

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Starts the next part empty: with reemplazar set, the next digit blanks the whole part before
// writing.
void Avanzar(TecleoFecha& t) {
    ++t.parte;
    t.cifras = 0;
    t.reemplazar = true;
    t.saltada = false;
}

// A time after a date ("10:30", "10:30:15", "10:30:15.250").
bool EsHora(const QString& texto) {
    // A colon is required, so a bare number after a blank is not taken as a time.
    if (!texto.contains(QLatin1Char(':'))) return false;
    for (const QChar c : texto)
        if (!EsDigito(c) && c != QLatin1Char(':') && c != QLatin1Char('.')) return false;
    return true;
}

}  // namespace

// A run of one repeated letter is one token. For "dd/MM/yyyy" this gives the parts {0,2,'d'},
// {3,2,'M'} and {6,4,'y'} and the pattern "99/99/9999"; "d.M.yy" gives "99.99.99".
FormatoFecha::FormatoFecha(const QString& formato) {
    for (int i = 0; i < formato.size();) {
        const QChar letra = formato.at(i);
        int n = 1;
        while (i + n < formato.size() && formato.at(i + n) == letra) ++n;
        i += n;
        if (letra == QLatin1Char('d') || letra == QLatin1Char('M') || letra == QLatin1Char('y')) {
            // A day or month of any letter count, and a year of one or two letters, take two
            // places; a year of three or more takes four.
            const int ancho = letra == QLatin1Char('y') && n > 2 ? 4 : 2;
            partes_.append({int(patron_.size()), ancho, letra});
            patron_ += QString(ancho, kLugar);
        } else {
            patron_ += QString(n, letra);
        }
    }
}

bool FormatoFecha::EsLugar(int i) const { return i >= 0 && i < patron_.size() && patron_.at(i) == kLugar; }

// The first matching part wins. In "99/99", position 2 (before the '/') belongs to part 0 and
// position 3 to part 1.
int FormatoFecha::ParteEn(int posicion) const {
    for (qsizetype i = 0; i < partes_.size(); ++i)
        if (posicion >= partes_[i].inicio && posicion <= partes_[i].inicio + partes_[i].ancho) return int(i);
    return -1;
}

QString FormatoFecha::Vacio() const {
    QString r = patron_;
    r.replace(kLugar, kBlanco);
    return r;
}

bool FormatoFecha::TieneForma(const QString& texto) const {
    if (texto.size() != patron_.size()) return false;
    for (int i = 0; i < patron_.size(); ++i) {
        const QChar c = texto.at(i);
        if (EsLugar(i) ? !(EsDigito(c) || c == kBlanco) : c != patron_.at(i)) return false;
    }
    return true;
}

// Only compares up to the shorter of the two lengths, so a text of any length can be tested.
bool FormatoFecha::TieneCifras(const QString& texto) const {
    for (int i = 0; i < qMin(texto.size(), patron_.size()); ++i)
        if (EsLugar(i) && EsDigito(texto.at(i))) return true;
    return false;
}

// Any non-digit splits the groups, and the blank appended after the loop flushes the last group.
// The groups fill the parts in layout order, each padded on the left with zeros: "1/3/2024" on
// "dd/MM/yyyy" gives "01/03/2024". A wrong group count, or a group longer than its part, gives the
// blank layout.
QString FormatoFecha::Encajado(const QString& texto) const {
    if (TieneForma(texto)) return texto;
    QString r = Vacio();
    // A date spelt with short groups ("1/3/2024"): each group of digits to
    // the right of its part.
    QStringList grupos;
    QString grupo;
    for (const QChar c : texto.trimmed() + QLatin1Char(' ')) {
        if (EsDigito(c)) {
            grupo += c;
        } else if (!grupo.isEmpty()) {
            grupos << grupo;
            grupo.clear();
        }
    }
    if (grupos.size() != partes_.size()) return r;
    for (qsizetype g = 0; g < grupos.size(); ++g)
        if (grupos[g].size() > partes_[g].ancho) return r;
    for (qsizetype g = 0; g < grupos.size(); ++g)
        r.replace(partes_[g].inicio, partes_[g].ancho, grupos[g].rightJustified(partes_[g].ancho, QLatin1Char('0')));
    return r;
}

bool EsSeparadorFecha(const FormatoFecha& formato, QChar c) {
    if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) return true;
    // The layout's own separators count, but digits, the blank mark and white space never do.
    return !EsDigito(c) && c != FormatoFecha::kBlanco && !c.isSpace() && formato.Patron().contains(c);
}

int TecleoFecha::Cursor(const FormatoFecha& formato) const {
    if (parte >= formato.Partes().size()) return formato.Largo();
    return formato.Partes()[parte].inicio + (reemplazar ? 0 : cifras);
}

// The double modulo keeps the offset in 0..99 when the digits fall below `desde`. With a clock
// year of 2026, `desde` is 1946: 30 gives (−1916 % 100 + 100) % 100 = 84, which is 2030; 50 gives
// 1950. The window is therefore 1946 to 2045.
int AnioDeDosCifras(int dosCifras, int anioReloj) {
    const int desde = anioReloj - 80;
    return desde + ((dosCifras - desde) % 100 + 100) % 100;
}

Tecla TeclearFecha(TecleoFecha& t, const FormatoFecha& formato, QChar c, int anioReloj) {
    const int partes = int(formato.Partes().size());
    if (EsDigito(c)) {
        // A part left full by editing in place hands on to the next one.
        while (t.parte < partes && !t.reemplazar && t.cifras >= formato.Partes()[t.parte].ancho) Avanzar(t);
        if (t.parte >= partes) return Tecla::SinLugar;
        const ParteFecha& p = formato.Partes()[t.parte];
        // The first digit of a part reached by Avanzar blanks the whole part, so stale digits do
        // not mix with new ones.
        if (t.reemplazar) {
            t.texto.replace(p.inicio, p.ancho, QString(p.ancho, FormatoFecha::kBlanco));
            t.cifras = 0;
            t.reemplazar = false;
        }
        t.texto[p.inicio + t.cifras] = c;
        ++t.cifras;
        t.saltada = false;
        const bool sinSegunda = (p.tipo == QLatin1Char('d') && c > QLatin1Char('3')) ||
                                (p.tipo == QLatin1Char('M') && c > QLatin1Char('1'));
        // With the second place still blank, a day digit of 4 or more, or a month digit of 2 or
        // more, is written with its zero and fills the part: '5' in a day gives "05" and moves on.
        if (t.cifras == 1 && p.ancho == 2 && t.texto.at(p.inicio + 1) == FormatoFecha::kBlanco && sinSegunda) {
            t.texto[p.inicio] = QLatin1Char('0');
            t.texto[p.inicio + 1] = c;
            t.cifras = 2;
        }
        // saltada makes a separator typed straight after a filled part a no-op, so "05/" does not
        // also skip the month.
        if (t.cifras == p.ancho) {
            Avanzar(t);
            t.saltada = true;
        }
        return Tecla::Tomada;
    }
    if (!EsSeparadorFecha(formato, c)) return Tecla::Rechazada;
    if (t.saltada) {
        t.saltada = false;
        return Tecla::Tomada;
    }
    // A separator in the last part has no part to move to.
    if (t.parte >= partes - 1) return Tecla::SinLugar;
    // The result is ignored: a part that is empty or already full is left as it is, and typing
    // still moves on.
    CompletarParte(t.texto, formato, t.parte, anioReloj);
    Avanzar(t);
    return Tecla::Tomada;
}

// The digits must be a prefix followed only by blanks; "_3" is refused. Completion happens only
// for a one-digit day or month, or for a two-digit year in four places; every other case returns
// false and leaves the text untouched.
bool CompletarParte(QString& texto, const FormatoFecha& formato, int parte, int anioReloj) {
    if (parte < 0 || parte >= formato.Partes().size() || !formato.TieneForma(texto)) return false;
    const ParteFecha& p = formato.Partes()[parte];
    const QString valor = texto.mid(p.inicio, p.ancho);
    int cifras = 0;
    while (cifras < valor.size() && EsDigito(valor.at(cifras))) ++cifras;
    for (int i = cifras; i < valor.size(); ++i)
        if (valor.at(i) != FormatoFecha::kBlanco) return false;
    QString completo;
    if (p.ancho == 2 && cifras == 1 && p.tipo != QLatin1Char('y'))
        completo = QLatin1Char('0') + valor.left(1);
    else if (p.ancho == 4 && cifras == 2 && p.tipo == QLatin1Char('y'))
        completo = QString::number(AnioDeDosCifras(valor.left(2).toInt(), anioReloj)).rightJustified(4, QLatin1Char('0'));
    if (completo.isEmpty()) return false;
    texto.replace(p.inicio, p.ancho, completo);
    return true;
}

// Each part is tried on a copy against the text as completed so far. A refused part stays as
// typed, and the later parts are still tried.
bool CompletarFecha(QString& texto, const FormatoFecha& formato, int anioReloj) {
    bool cambio = false;
    for (int i = 0; i < formato.Partes().size(); ++i) {
        QString completo = texto;
        if (CompletarParte(completo, formato, i, anioReloj) && PuedeSerFecha(completo, formato, anioReloj)) {
            texto = completo;
            cambio = true;
        }
    }
    return cambio;
}

namespace {

// The values the places of a part can still take: every number its digits
// and blanks fit.
QList<int> ValoresDeParte(QStringView lugares) {
    // Walks every number with as many digits as there are places (100 or 10 000 of them) and reads
    // each one from the right against the places: "1_" keeps 10 to 19, and all blanks keep every
    // value.
    int tope = 1;
    for (qsizetype i = 0; i < lugares.size(); ++i) tope *= 10;
    QList<int> r;
    for (int v = 0; v < tope; ++v) {
        bool encaja = true;
        int resto = v;
        for (qsizetype i = lugares.size() - 1; encaja && i >= 0; --i, resto /= 10) {
            const QChar c = lugares.at(i);
            encaja = c == FormatoFecha::kBlanco || c.digitValue() == resto % 10;
        }
        if (encaja) r.append(v);
    }
    return r;
}

}  // namespace

// Days 1 to 31, months 1 to 12 and years from 1 up are gathered separately, so February 29 passes
// when any candidate year is a leap year. The other months take their length from 2001, a non-leap
// year that plays no part outside February.
bool PuedeSerFecha(const QString& texto, const FormatoFecha& formato, int anioReloj) {
    if (!formato.TieneForma(texto)) return false;
    QList<int> dias, meses;
    bool hayAnio = false, hayBisiesto = false;
    bool conDia = false, conMes = false, conAnio = false;
    for (const ParteFecha& p : formato.Partes()) {
        const QStringView lugares = QStringView(texto).mid(p.inicio, p.ancho);
        if (p.tipo == QLatin1Char('d')) {
            conDia = true;
            for (int v : ValoresDeParte(lugares))
                if (v >= 1 && v <= 31) dias.append(v);
        } else if (p.tipo == QLatin1Char('M')) {
            conMes = true;
            for (int v : ValoresDeParte(lugares))
                if (v >= 1 && v <= 12) meses.append(v);
        } else {
            conAnio = true;
            QList<int> anios;
            if (p.ancho == 2) {
                for (int v : ValoresDeParte(lugares)) anios.append(AnioDeDosCifras(v, anioReloj));
            } else {
                // "25__" gives 2500 to 2599 and, on a 2026 clock, also 2025.
                anios = ValoresDeParte(lugares);
                // Two digits typed: also the year they are completed to.
                if (lugares.at(0) != FormatoFecha::kBlanco && lugares.at(1) != FormatoFecha::kBlanco &&
                    lugares.at(2) == FormatoFecha::kBlanco && lugares.at(3) == FormatoFecha::kBlanco)
                    anios.append(AnioDeDosCifras(lugares.left(2).toInt(), anioReloj));
            }
            for (int a : anios) {
                // Year 0 is no year, so "0000" alone makes the text no date.
                if (a < 1) continue;
                hayAnio = true;
                hayBisiesto = hayBisiesto || QDate::isLeapYear(a);
            }
        }
    }
    // A layout without one of the parts leaves it free.
    if (!conDia) dias = {1};
    if (!conMes) meses = {1};
    if (!conAnio) hayAnio = hayBisiesto = true;
    if (!hayAnio) return false;
    for (int m : meses) {
        // A whole date is judged the same way: "31/02/2026" has no month whose length reaches 31.
        const int maximo = m == 2 ? (hayBisiesto ? 29 : 28) : QDate(2001, m, 1).daysInMonth();
        for (int d : dias)
            if (d <= maximo) return true;
    }
    return false;
}

// Only the first word is the date. Anything after it must pass EsHora, or the whole text is
// refused.
QString TextoParaPegar(const QString& texto, const FormatoFecha& formato) {
    QString fecha = texto.trimmed();
    qsizetype blanco = 0;
    while (blanco < fecha.size() && !fecha.at(blanco).isSpace()) ++blanco;
    if (blanco < fecha.size()) {
        if (!EsHora(fecha.mid(blanco).trimmed())) return {};
        fecha.truncate(blanco);
    }
    bool cifras = false;
    for (const QChar c : fecha) {
        if (EsDigito(c))
            cifras = true;
        else if (!EsSeparadorFecha(formato, c))
            return {};
    }
    // Separators alone, such as "//", are no date.
    if (!cifras) return {};
    // Year first, where the layout's year is not: in the layout's order.
    QStringList grupos;
    QString grupo;
    for (const QChar c : fecha + QLatin1Char('/')) {
        if (EsDigito(c)) {
            grupo += c;
        } else if (!grupo.isEmpty()) {
            grupos << grupo;
            grupo.clear();
        }
    }
    const QList<ParteFecha>& partes = formato.Partes();
    // Reordering applies only to three groups whose first has four digits, on a three-part layout
    // whose first part is not the year. Every other text is typed as trimmed.
    if (grupos.size() != 3 || grupos[0].size() != 4 || partes.size() != 3 || partes[0].tipo == QLatin1Char('y'))
        return fecha;
    QString ordenada;
    for (const ParteFecha& p : partes) {
        if (!ordenada.isEmpty()) ordenada += QLatin1Char('/');
        // The groups are read as year, month, day: "2026-03-01" on "dd/MM/yyyy" gives
        // "01/03/2026", joined with '/' whatever the layout's separator.
        ordenada += p.tipo == QLatin1Char('y') ? grupos[0] : p.tipo == QLatin1Char('M') ? grupos[1] : grupos[2];
    }
    return ordenada;
}

}  // namespace kit
