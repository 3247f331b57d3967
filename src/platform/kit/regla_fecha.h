#pragma once
// The rule a date box types by, apart from the box: the layout of the
// regional short date (its day, month and year parts), what one typed
// character does to a date being typed, how a part typed short is completed
// and what a pasted text is typed as.
#include <QList>
#include <QString>

namespace kit {

struct ParteFecha {
    int inicio = 0;
    int ancho = 0;
    QChar tipo;   // 'd', 'M' or 'y'
};

class FormatoFecha {
public:
    static constexpr QChar kBlanco = QLatin1Char('_');

    // A regional short date format ("dd/MM/yyyy", "d.M.yy", "yyyy-MM-dd"): a
    // day or month takes two places, a year two or four.
    explicit FormatoFecha(const QString& formato);

    // '9' for a digit's place, the separators as they are.
    const QString& Patron() const { return patron_; }
    const QList<ParteFecha>& Partes() const { return partes_; }
    int Largo() const { return int(patron_.size()); }
    bool EsLugar(int i) const;
    // The part a cursor position is in (its end included); -1 for none.
    int ParteEn(int posicion) const;
    // Every place blank.
    QString Vacio() const;
    // Digits and blanks in the places, the separators in theirs.
    bool TieneForma(const QString& texto) const;
    // Whether some place holds a digit.
    bool TieneCifras(const QString& texto) const;
    // The text on the layout: as it is when it has its shape; a date spelt
    // otherwise ("1/3/2024") by its groups of digits; anything else blank.
    QString Encajado(const QString& texto) const;

private:
    QString patron_;
    QList<ParteFecha> partes_;
};

// Separators a date is typed with: the layout's own, "/", "-" and ".".
bool EsSeparadorFecha(const FormatoFecha& formato, QChar c);

// A date being typed: the text on the layout and the part the next digit goes to.
struct TecleoFecha {
    QString texto;
    int parte = 0;          // Partes().size(): past the last
    int cifras = 0;         // digits of the part typed so far
    bool reemplazar = true; // the next digit replaces the part whole
    bool saltada = false;   // the part was reached by filling the one before
    // Where the next digit goes.
    int Cursor(const FormatoFecha& formato) const;
};

enum class Tecla { Tomada, Rechazada, SinLugar };

// The year a two-digit year stands for: the one ending in those digits
// between 80 years before and 19 years after `anioReloj` (an audit looks
// back far more often than ahead).
int AnioDeDosCifras(int dosCifras, int anioReloj);

// One character typed. A digit fills the part from its start (a day above 3
// or a month above 1 cannot take a second digit: it is written with its zero
// and the next part follows); a full part moves on to the next. A separator
// completes the part and moves on, unless the part was just reached by
// filling the one before. SinLugar: a digit or separator past the last part.
// `anioReloj` is the year of the application's clock (AnioDeDosCifras).
Tecla TeclearFecha(TecleoFecha& t, const FormatoFecha& formato, QChar c, int anioReloj);

// A part typed short made whole: a day or month of one digit gets its zero,
// a four-place year of two digits its year by AnioDeDosCifras. False when
// nothing changed.
bool CompletarParte(QString& texto, const FormatoFecha& formato, int parte, int anioReloj);
// Every part typed short made whole, except one whose completion would leave
// no calendar date (a lone "0" day, "29/02/25" in 2025): it stays as typed.
bool CompletarFecha(QString& texto, const FormatoFecha& formato, int anioReloj);
// The text on the layout can still become a calendar date: the digits in
// its places fit some date, a year typed short read also as AnioDeDosCifras
// gives it. A whole date must be one ("31/02/2026" is not); an empty layout is.
bool PuedeSerFecha(const QString& texto, const FormatoFecha& formato, int anioReloj);

// What a pasted text is typed as: trimmed, without a time after the date;
// a date written year first ("2026-03-01") in the layout's order when the
// layout's year is not first. Empty when the text is no date to type (it
// holds other characters).
QString TextoParaPegar(const QString& texto, const FormatoFecha& formato);

}  // namespace kit
