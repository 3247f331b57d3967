#include "platform/kit/entrada_fecha.h"

#include "platform/ui/regional.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <algorithm>
#include <utility>

namespace kit {

namespace {

constexpr QChar kRanura = QLatin1Char('9');

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool EsRanura(const QString& patron, int i) { return i >= 0 && i < patron.size() && patron.at(i) == kRanura; }

// The runs of `texto` whose characters satisfy `dentro`, as (start, length).
template <typename F>
QList<std::pair<int, int>> Tramos(const QString& texto, F dentro) {
    QList<std::pair<int, int>> r;
    for (int i = 0; i < texto.size();) {
        if (!dentro(texto.at(i))) {
            ++i;
            continue;
        }
        const int inicio = i;
        while (i < texto.size() && dentro(texto.at(i))) ++i;
        r.append({inicio, i - inicio});
    }
    return r;
}

void Vaciar(QString& texto, const QString& patron, int desde, int hasta) {
    for (int i = qMax(desde, 0); i < qMin(hasta, int(patron.size())); ++i)
        if (EsRanura(patron, i)) texto[i] = EntradaFecha::kBlanco;
}

int SiguienteRanura(const QString& patron, int desde) {
    int i = desde;
    while (i < patron.size() && !EsRanura(patron, i)) ++i;
    return i;
}

}  // namespace

QString PatronFecha(const QString& formato) {
    QString patron;
    for (int i = 0; i < formato.size();) {
        const QChar letra = formato.at(i);
        int n = 1;
        while (i + n < formato.size() && formato.at(i + n) == letra) ++n;
        i += n;
        if (letra == QLatin1Char('d') || letra == QLatin1Char('M'))
            patron += QString(2, kRanura);
        else if (letra == QLatin1Char('y'))
            patron += QString(n > 2 ? 4 : 2, kRanura);
        else
            patron += QString(n, letra);
    }
    return patron;
}

EntradaFecha::EntradaFecha(QLineEdit* caja) : QObject(caja), caja_(caja) {
    caja_->installEventFilter(this);
    if (caja_->maxLength() < Patron().size()) caja_->setMaxLength(int(Patron().size()));
}

EntradaFecha* EntradaFecha::Instalar(QLineEdit* caja) { return caja ? new EntradaFecha(caja) : nullptr; }

QString EntradaFecha::Patron() { return PatronFecha(ui::regional().fechaCorta); }

QString EntradaFecha::Encajado(const QString& texto, const QString& patron) {
    bool forma = texto.size() == patron.size();
    for (int i = 0; forma && i < patron.size(); ++i) {
        const QChar c = texto.at(i);
        forma = EsRanura(patron, i) ? (EsDigito(c) || c == kBlanco) : c == patron.at(i);
    }
    if (forma) return texto;
    QString r = patron;
    Vaciar(r, patron, 0, int(patron.size()));
    // A date spelt with short or padded groups ("1/3/2024"): each group of
    // digits to the right of its place.
    const QString recortado = texto.trimmed();
    const auto lugares = Tramos(patron, [](QChar c) { return c == kRanura; });
    const auto grupos = Tramos(recortado, EsDigito);
    if (grupos.size() != lugares.size()) return r;
    for (qsizetype g = 0; g < grupos.size(); ++g)
        if (grupos[g].second > lugares[g].second) return r;
    for (qsizetype g = 0; g < grupos.size(); ++g) {
        const auto [inicio, ancho] = lugares[g];
        const QString digitos = recortado.mid(grupos[g].first, grupos[g].second);
        r.replace(inicio, ancho, digitos.rightJustified(ancho, QLatin1Char('0')));
    }
    return r;
}

void EntradaFecha::Escribir(const QString& texto, int cursor) {
    const QString patron = Patron();
    bool alguno = false;
    for (int i = 0; i < patron.size() && !alguno; ++i) alguno = EsRanura(patron, i) && texto.at(i) != kBlanco;
    const QString nuevo = alguno ? texto : QString();
    // Through the box's own editing, so Undo takes it back.
    if (nuevo != caja_->text()) {
        caja_->selectAll();
        caja_->insert(nuevo);
    }
    caja_->setCursorPosition(alguno ? cursor : 0);
}

bool EntradaFecha::Teclear(QChar caracter) {
    const QString patron = Patron();
    const int largo = int(patron.size());
    QString texto = Encajado(caja_->text(), patron);
    const int cursor = qBound(0, caja_->cursorPosition(), largo);
    if (EsDigito(caracter)) {
        int desde = cursor;
        int hasta = cursor;
        if (caja_->hasSelectedText()) {
            desde = qMin(caja_->selectionStart(), largo);
            hasta = qMin(desde + int(caja_->selectedText().size()), largo);
        }
        const int lugar = SiguienteRanura(patron, desde);
        if (lugar >= largo) return false;
        Vaciar(texto, patron, desde, hasta);
        texto[lugar] = caracter;
        Escribir(texto, SiguienteRanura(patron, lugar + 1));
        return true;
    }
    if (!patron.contains(caracter)) return false;
    // A separator moves past the next one like it; right after one it was
    // skipped already.
    if (cursor > 0 && patron.at(cursor - 1) == caracter) {
        caja_->setCursorPosition(cursor);
        return true;
    }
    const qsizetype siguiente = patron.indexOf(caracter, cursor);
    if (siguiente < 0 || caja_->text().isEmpty()) return false;
    caja_->setCursorPosition(int(siguiente) + 1);
    return true;
}

void EntradaFecha::Borrar(bool haciaAtras) {
    const QString patron = Patron();
    const int largo = int(patron.size());
    QString texto = Encajado(caja_->text(), patron);
    const int cursor = qBound(0, caja_->cursorPosition(), largo);
    if (caja_->hasSelectedText()) {
        const int desde = qMin(caja_->selectionStart(), largo);
        Vaciar(texto, patron, desde, desde + int(caja_->selectedText().size()));
        Escribir(texto, desde);
        return;
    }
    int lugar = cursor;
    if (haciaAtras) {
        lugar = cursor - 1;
        while (lugar >= 0 && !EsRanura(patron, lugar)) --lugar;
        if (lugar < 0) return;
    } else {
        lugar = SiguienteRanura(patron, cursor);
        if (lugar >= largo) return;
    }
    texto[lugar] = kBlanco;
    Escribir(texto, haciaAtras ? lugar : cursor);
}

void EntradaFecha::Pegar() {
    const QString pegado = QGuiApplication::clipboard()->text().trimmed();
    // A whole date spelt otherwise goes in on the layout.
    const QString encajado = Encajado(pegado, Patron());
    const bool fecha = std::any_of(encajado.begin(), encajado.end(), EsDigito);
    for (const QChar c : fecha ? encajado : pegado)
        if (c != kBlanco) Teclear(c);
}

void EntradaFecha::Cortar() {
    if (!caja_->hasSelectedText() || caja_->echoMode() != QLineEdit::Normal) return;
    QGuiApplication::clipboard()->setText(caja_->selectedText());
    Borrar(true);
}

bool EntradaFecha::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != caja_ || evento->type() != QEvent::KeyPress || caja_->isReadOnly()) return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->matches(QKeySequence::Paste)) {
        Pegar();
        return true;
    }
    if (tecla->matches(QKeySequence::Cut)) {
        Cortar();
        return true;
    }
    if (tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Delete) {
        Borrar(tecla->key() == Qt::Key_Backspace);
        return true;
    }
    // Shortcuts (select all, copy, undo) and moving keys are the box's own;
    // Ctrl with Alt is AltGr, which types.
    const Qt::KeyboardModifiers m = tecla->modifiers();
    const QString texto = tecla->text();
    if (((m & Qt::ControlModifier) && !(m & Qt::AltModifier)) || texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    for (const QChar c : texto) Teclear(c);
    return true;
}

}  // namespace kit
