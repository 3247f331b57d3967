#pragma once
// A date box typed as a masked date entry. The box stays a plain text box
// (its text is what the program reads, an empty box reads empty), but the
// keys edit it on the regional short date's layout: a digit overwrites the
// position at the cursor and the separators are skipped, so typing a whole
// date from the start (with or without its separators) replaces the date and
// a full box still takes typing. Backspace and Delete blank one position, or
// the selected ones; a position not typed yet shows as "_".
#include <QObject>
#include <QString>

class QLineEdit;

namespace kit {

class EntradaFecha : public QObject {
public:
    static constexpr QChar kBlanco = QLatin1Char('_');

    // The entry of a box, owned by the box. Install it before the box's own
    // key filters: those see the keys first, and what they let through is
    // typed here.
    static EntradaFecha* Instalar(QLineEdit* caja);

    // Types one character at the cursor, or over the selection. False when
    // the entry refuses it (not a digit or a separator, or no place left);
    // the box is then left as it was.
    bool Teclear(QChar caracter);

    // The layout of the regional short date in force: '9' for a digit,
    // anything else a separator.
    static QString Patron();

protected:
    explicit EntradaFecha(QLineEdit* caja);
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The box's text on the layout: as it is when it has the layout's shape;
    // a date spelt otherwise ("1/3/2024") by its groups of digits; anything
    // else as blanks.
    static QString Encajado(const QString& texto, const QString& patron);
    // Puts the text (empty when no digit is left) and the cursor in the box.
    void Escribir(const QString& texto, int cursor);
    void Borrar(bool haciaAtras);
    void Pegar();
    void Cortar();

    QLineEdit* caja_;
};

// The layout of a regional short date format: a day or month takes two
// digits, a year two or four; other characters are separators.
QString PatronFecha(const QString& formato);

}  // namespace kit
