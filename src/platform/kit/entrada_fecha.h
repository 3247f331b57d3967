#pragma once
// A date box typed as a masked date entry. The box stays a plain text box
// (its text is what the program reads, an empty box reads empty) shown on the
// regional short date's layout, a place not typed yet as "_". Typing takes
// what people type: the day and month with or without their leading zero, a
// separator ("/", "-", ".") moves on to the next part, a digit typed where the
// cursor was put (a click, the arrows) replaces the part there, a whole date
// typed after a click anywhere replaces the date, and a two-digit year is the
// one between 80 years before and 19 years after the application clock's
// year. The keyboard's, the context menu's, the middle button's and a drop's
// pastes go through the same rule. The box never takes what can no longer be
// a calendar date: such a key is refused, and the keys after it count only
// as a whole date typed from the first part; when the typing ends without
// one, the box is as it was before it and says so. A pasted text that is no
// date ("31/02/2026", "hola") leaves the box as it was. A calendar button
// beside the text picks the date from a calendar that opens on the box's date.
#include "platform/kit/regla_fecha.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QLineEdit;

namespace kit {

class EntradaFecha : public QObject {
    Q_OBJECT
public:
    static constexpr QChar kBlanco = FormatoFecha::kBlanco;
    // What the box says when the typing it put back was no date.
    static inline const QString kNoEsFechaTecleada =
        QStringLiteral("Lo tecleado no es una fecha: la fecha queda como estaba.");

    // The entry of a box, owned by the box. Install it before the box's own
    // key filters: those see the keys first, and what they let through is
    // typed here.
    static EntradaFecha* Instalar(QLineEdit* caja);
    // The entry installed on a box; null when it has none.
    static EntradaFecha* De(const QLineEdit* caja);
    // Finishes the date being typed in a box with an entry (see Terminar).
    static void Terminar(QLineEdit* caja);

    // Types one character as a key does. False when the entry refuses it
    // (not a digit or a separator, no place left, or no calendar date); the
    // box is then left as it was.
    bool Teclear(QChar caracter);
    // Types a pasted text over the selection, or from the part at the
    // cursor, and finishes it. False, and the box as it was, when the text
    // is no date to type.
    bool Pegar(const QString& texto);
    // The parts typed short made whole: a day or month of one digit gets its
    // zero, a two-digit year the century of the application's clock. The
    // next digit typed starts again from the part at the cursor. Done by
    // itself when the box loses the focus, before any key that is not typing
    // (Enter, Tab, the function keys) and at a click; a form that reads the
    // box when none of those came (a toolbar button that takes no focus)
    // calls it first.
    void Terminar();

    // What the calendar button does instead of ElegirEnCalendario.
    void AlPedirCalendario(std::function<void()> accion);
    // The date chooser opened on the box's date (today when it holds none);
    // the date chosen is written into the box, a cancel leaves the box as it
    // was. False when nothing was chosen.
    bool ElegirEnCalendario();
    QAction* Calendario() const { return calendario_; }
    // The width the box needs to show a whole date beside its calendar button.
    int AnchoNecesario() const;

    // The layout of the regional short date in force.
    static FormatoFecha Formato();

signals:
    // The calendar's date was written into the box.
    void FechaElegida();

protected:
    explicit EntradaFecha(QLineEdit* caja);
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool EnCurso() const;
    // A new run of typing: from the selection, or the part at the cursor.
    void Empezar(const FormatoFecha& formato);
    // Types the characters from where the typing is. `pegado`: they are a
    // pasted date, taken only whole.
    bool Aplicar(const QString& caracteres, bool pegado);
    // The keys of the run typed from the first part of the date the run
    // found; nothing when they do not make one that can still be a date.
    std::optional<TecleoFecha> Entera(const QString& teclas, const FormatoFecha& formato, int anio) const;
    // The box as the run found it; the run is over.
    void Deshacer();
    // Puts the text (empty when no digit is left) and the cursor in the box,
    // as the point the typing goes on from.
    void Escribir(const QString& texto, int cursor);
    // Blanks the places from `desde` to `hasta` and goes on typing at `cursor`.
    void Vaciar(int desde, int hasta, int cursor);
    void Borrar(bool haciaAtras);
    void Cortar();
    // The box's context menu with its cut, paste and delete by the rule.
    void MostrarMenu(const QPoint& donde);
    void CrearCalendario();

    QLineEdit* caja_;
    QAction* calendario_ = nullptr;
    std::function<void()> alPedirCalendario_;
    TecleoFecha estado_;
    TecleoFecha inicio_;   // as the run found the box
    QString corrida_;      // the characters typed in the run
    QString textoAntes_;   // the box's text when the run began
    bool rota_ = false;    // a key of the run was refused as no date
    QString textoEsperado_;
    int cursorEsperado_ = -1;   // -1: no run under way
};

}  // namespace kit
