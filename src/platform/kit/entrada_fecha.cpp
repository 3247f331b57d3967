#include "platform/kit/entrada_fecha.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/regional.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

namespace kit {

namespace {

// Two-digit years are read around the application's clock, never the machine's.
int AnioReloj() { return ui::app().Ahora().date().year(); }

// Whatever road an edit comes by, the box holds a date on the layout or
// nothing; an edit that would leave anything else is undone.
class ValidadorFecha : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override {
        return texto.isEmpty() || EntradaFecha::Formato().TieneForma(texto) ? Acceptable : Invalid;
    }
};

bool EsModificador(int tecla) {
    switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

constexpr QKeySequence::StandardKey kBorrados[] = {QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                                                   QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine};

// The keys that type or edit the date in place; any other ends the typing.
bool EsTecleo(const QKeyEvent* tecla) {
    if (EsModificador(tecla->key()) || tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Delete)
        return true;
    for (const auto edicion : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
        if (tecla->matches(edicion)) return true;
    for (const auto borrado : kBorrados)
        if (tecla->matches(borrado)) return true;
    const Qt::KeyboardModifiers m = tecla->modifiers();
    const QString texto = tecla->text();
    return !((m & Qt::ControlModifier) && !(m & Qt::AltModifier)) && !texto.isEmpty() && texto.at(0).isPrint();
}

// The date as the typing may still make it: a part the typing has not
// reached yet (which it replaces whole) counts as blank. "29/02" typed over
// "15/12/2026" is still 29 February of a year to come.
bool PuedeSerTecleada(const TecleoFecha& t, const FormatoFecha& formato, int anio) {
    QString texto = t.texto;
    const QList<ParteFecha>& partes = formato.Partes();
    for (qsizetype i = t.parte + (t.reemplazar ? 0 : 1); i < partes.size(); ++i)
        texto.replace(partes[i].inicio, partes[i].ancho, QString(partes[i].ancho, FormatoFecha::kBlanco));
    return PuedeSerFecha(texto, formato, anio);
}

int SiguienteLugar(const FormatoFecha& formato, int desde) {
    int i = qMax(desde, 0);
    while (i < formato.Largo() && !formato.EsLugar(i)) ++i;
    return i;
}

}  // namespace

EntradaFecha::EntradaFecha(QLineEdit* caja) : QObject(caja), caja_(caja) {
    caja_->installEventFilter(this);
    const int largo = Formato().Largo();
    if (caja_->maxLength() < largo) caja_->setMaxLength(largo);
    caja_->setValidator(new ValidadorFecha(this));
    CrearCalendario();
}

EntradaFecha* EntradaFecha::Instalar(QLineEdit* caja) {
    if (!caja) return nullptr;
    if (EntradaFecha* hay = De(caja)) return hay;
    return new EntradaFecha(caja);
}

EntradaFecha* EntradaFecha::De(const QLineEdit* caja) {
    return caja ? caja->findChild<EntradaFecha*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void EntradaFecha::Terminar(QLineEdit* caja) {
    if (EntradaFecha* e = De(caja)) e->Terminar();
}

FormatoFecha EntradaFecha::Formato() { return FormatoFecha(ui::regional().fechaCorta); }

bool EntradaFecha::EnCurso() const {
    return cursorEsperado_ >= 0 && !caja_->hasSelectedText() && caja_->text() == textoEsperado_ &&
           caja_->cursorPosition() == cursorEsperado_ && estado_.texto.size() == Formato().Largo();
}

void EntradaFecha::Empezar(const FormatoFecha& formato) {
    textoAntes_ = caja_->text();
    QString texto = formato.Encajado(caja_->text());
    int parte = 0;
    if (caja_->hasSelectedText()) {
        const int desde = caja_->selectionStart();
        const int hasta = desde + int(caja_->selectedText().size());
        for (int i = desde; i < qMin(hasta, formato.Largo()); ++i)
            if (formato.EsLugar(i)) texto[i] = kBlanco;
        parte = qMax(formato.ParteEn(desde), 0);
    } else if (caja_->cursorPosition() < caja_->text().size()) {
        // At the end of the text (a click past it) a date is typed whole.
        parte = qMax(formato.ParteEn(caja_->cursorPosition()), 0);
    }
    estado_ = TecleoFecha{texto, parte, 0, true, false};
    inicio_ = estado_;
    corrida_.clear();
    rota_ = false;
}

std::optional<TecleoFecha> EntradaFecha::Entera(const QString& teclas, const FormatoFecha& formato, int anio) const {
    TecleoFecha w{inicio_.texto, 0, 0, true, false};
    for (const QChar x : teclas)
        if (TeclearFecha(w, formato, x, anio) != Tecla::Tomada) return std::nullopt;
    if (!PuedeSerTecleada(w, formato, anio)) return std::nullopt;
    return w;
}

bool EntradaFecha::Aplicar(const QString& caracteres, bool pegado) {
    const FormatoFecha formato = Formato();
    if (!EnCurso()) Empezar(formato);
    const int anio = AnioReloj();
    TecleoFecha t = estado_;
    QString corrida = corrida_;
    bool rota = rota_;
    for (const QChar c : caracteres) {
        const QString todas = corrida + c;
        Tecla r = Tecla::Rechazada;
        if (!rota) {
            TecleoFecha e = t;
            r = TeclearFecha(e, formato, c, anio);
            if (r == Tecla::Rechazada) return false;
            // The box never takes what can no longer be a calendar date.
            if (r == Tecla::Tomada && PuedeSerTecleada(e, formato, anio)) {
                t = e;
                corrida = todas;
                continue;
            }
        } else if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && !EsSeparadorFecha(formato, c)) {
            return false;
        }
        // What does not fit from the part the typing began in is a whole
        // date, typed again from the first part: at once when no place is
        // left, else once it has gone past that part (a key that only spoils
        // the part is refused until then).
        const std::optional<TecleoFecha> w = Entera(todas, formato, anio);
        if (w && (r == Tecla::SinLugar || w->parte > inicio_.parte)) {
            t = *w;
            corrida = todas;
            rota = false;
            continue;
        }
        // A key past a whole date is not typed.
        if (r == Tecla::SinLugar || pegado) return false;
        // The keys after a refused one are a whole date or nothing: the box
        // shows what was typed before it, and is put back as it was when
        // the typing ends (Terminar).
        rota_ = true;
        estado_ = t;
        corrida_ = todas;
        return false;
    }
    // A paste is a whole date, read as it will be completed.
    if (pegado) {
        if (!PuedeSerFecha(t.texto, formato, anio)) return false;
        QString completo = t.texto;
        for (int i = 0; i < formato.Partes().size(); ++i) CompletarParte(completo, formato, i, anio);
        if (!PuedeSerFecha(completo, formato, anio)) return false;
    }
    estado_ = t;
    corrida_ = corrida;
    rota_ = rota;
    Escribir(t.texto, t.Cursor(formato));
    return true;
}

void EntradaFecha::Deshacer() {
    rota_ = false;
    cursorEsperado_ = -1;
    const int cursor = qMin(caja_->cursorPosition(), int(textoAntes_.size()));
    caja_->selectAll();
    caja_->insert(textoAntes_);
    caja_->setCursorPosition(cursor);
}

bool EntradaFecha::Teclear(QChar caracter) { return !caja_->isReadOnly() && Aplicar(QString(caracter), false); }

bool EntradaFecha::Pegar(const QString& texto) {
    if (caja_->isReadOnly()) return false;
    // A paste is typed on the box as it was, not on a typing gone wrong.
    if (rota_ && EnCurso()) Deshacer();
    const QString fecha = TextoParaPegar(texto, Formato());
    if (fecha.isEmpty() || !Aplicar(fecha, true)) {
        QApplication::beep();
        return false;
    }
    Terminar();
    return true;
}

void EntradaFecha::Terminar() {
    const FormatoFecha formato = Formato();
    const int anio = AnioReloj();
    QString texto = caja_->text();
    const bool completada = !caja_->isReadOnly() && CompletarFecha(texto, formato, anio);
    // Typing that gave no date (a key refused, or parts that make none
    // together): the box stays as it was, and says why.
    if (!caja_->isReadOnly() && EnCurso() && (rota_ || (!texto.isEmpty() && !PuedeSerFecha(texto, formato, anio)))) {
        Deshacer();
        // Once the focus has moved on: a tip shown meanwhile goes with the focus.
        QTimer::singleShot(0, caja_, [caja = caja_] {
            QToolTip::showText(caja->mapToGlobal(QPoint(0, caja->height())), kNoEsFechaTecleada, caja);
        });
        return;
    }
    rota_ = false;
    cursorEsperado_ = -1;
    if (!completada) return;
    const int cursor = caja_->cursorPosition();
    caja_->selectAll();
    caja_->insert(texto);
    caja_->setCursorPosition(cursor);
}

void EntradaFecha::Escribir(const QString& texto, int cursor) {
    const QString nuevo = Formato().TieneCifras(texto) ? texto : QString();
    // Through the box's own editing, so Undo takes it back.
    if (nuevo != caja_->text()) {
        caja_->selectAll();
        caja_->insert(nuevo);
    }
    caja_->setCursorPosition(nuevo.isEmpty() ? 0 : cursor);
    textoEsperado_ = caja_->text();
    cursorEsperado_ = caja_->cursorPosition();
}

void EntradaFecha::Vaciar(int desde, int hasta, int cursor) {
    const FormatoFecha formato = Formato();
    QString texto = formato.Encajado(caja_->text());
    for (int i = qMax(desde, 0); i < qMin(hasta, formato.Largo()); ++i)
        if (formato.EsLugar(i)) texto[i] = kBlanco;
    // Typing goes on in place, from the next place.
    const int lugar = SiguienteLugar(formato, cursor);
    TecleoFecha t{texto, int(formato.Partes().size()), 0, false, false};
    if (lugar < formato.Largo()) {
        t.parte = formato.ParteEn(lugar);
        t.cifras = lugar - formato.Partes()[t.parte].inicio;
    }
    estado_ = t;
    inicio_ = t;
    corrida_.clear();
    rota_ = false;
    Escribir(texto, cursor);
    textoAntes_ = caja_->text();
}

void EntradaFecha::Borrar(bool haciaAtras) {
    const FormatoFecha formato = Formato();
    if (caja_->hasSelectedText()) {
        const int desde = caja_->selectionStart();
        Vaciar(desde, desde + int(caja_->selectedText().size()), desde);
        return;
    }
    const int cursor = qBound(0, caja_->cursorPosition(), formato.Largo());
    if (haciaAtras) {
        int lugar = cursor - 1;
        while (lugar >= 0 && !formato.EsLugar(lugar)) --lugar;
        if (lugar >= 0) Vaciar(lugar, lugar + 1, lugar);
    } else {
        const int lugar = SiguienteLugar(formato, cursor);
        if (lugar < formato.Largo()) Vaciar(lugar, lugar + 1, cursor);
    }
}

void EntradaFecha::Cortar() {
    if (!caja_->hasSelectedText() || caja_->echoMode() != QLineEdit::Normal) return;
    QGuiApplication::clipboard()->setText(caja_->selectedText());
    Borrar(true);
}

void EntradaFecha::MostrarMenu(const QPoint& donde) {
    QMenu* menu = caja_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own menu, its texts in the language of the application; the
    // actions that change the text do it by the rule.
    const struct {
        QString texto;
        std::function<void()> accion;
    } propias[] = {
        {QLineEdit::tr("Cu&t"), [this] { Cortar(); }},
        {QLineEdit::tr("&Paste"), [this] { Pegar(QGuiApplication::clipboard()->text()); }},
        {QLineEdit::tr("Delete"), [this] { Borrar(false); }},
    };
    for (QAction* accion : menu->actions()) {
        for (const auto& p : propias) {
            if (accion->text().section(QLatin1Char('\t'), 0, 0) != p.texto) continue;
            QObject::disconnect(accion, &QAction::triggered, nullptr, nullptr);
            connect(accion, &QAction::triggered, this, p.accion);
        }
    }
    // The right button reaches the calendar too, of the box it was pressed on.
    if (calendario_ && !caja_->isReadOnly()) {
        menu->addSeparator();
        QAction* elegir = menu->addAction(calendario_->icon(), QStringLiteral("Elegir en el calendario..."));
        elegir->setObjectName(QStringLiteral("elegirEnCalendario"));
        connect(elegir, &QAction::triggered, calendario_, &QAction::trigger);
    }
    menu->popup(donde);
}

bool EntradaFecha::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != caja_) return false;
    switch (evento->type()) {
    case QEvent::ShortcutOverride:
        if (!EsTecleo(static_cast<QKeyEvent*>(evento))) Terminar();
        return false;
    case QEvent::FocusAboutToChange:
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Terminar();
        return false;
    case QEvent::MouseButtonRelease: {
        // The X selection pasted with the middle button.
        const auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->button() != Qt::MiddleButton || caja_->isReadOnly() ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        Pegar(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    case QEvent::ContextMenu:
        if (caja_->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
        MostrarMenu(static_cast<QContextMenuEvent*>(evento)->globalPos());
        return true;
    case QEvent::Drop: {
        auto* soltado = static_cast<QDropEvent*>(evento);
        if (caja_->isReadOnly() || !soltado->mimeData()->hasText()) return false;
        caja_->deselect();
        caja_->setCursorPosition(caja_->cursorPositionAt(soltado->position().toPoint()));
        Pegar(soltado->mimeData()->text());
        // A copy, never a move: the box it came from keeps its date.
        soltado->setDropAction(Qt::CopyAction);
        soltado->accept();
        // The box stops showing where the drop would go.
        QDragLeaveEvent fin;
        QCoreApplication::sendEvent(caja_, &fin);
        return true;
    }
    case QEvent::InputMethod: {
        const auto* metodo = static_cast<QInputMethodEvent*>(evento);
        if (caja_->isReadOnly() || metodo->commitString().isEmpty()) return false;
        for (const QChar c : metodo->commitString()) Teclear(c);
        return true;
    }
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (caja_->isReadOnly()) return false;
    if (!EsTecleo(tecla)) {
        Terminar();
        return false;
    }
    if (tecla->matches(QKeySequence::Paste)) {
        Pegar(QGuiApplication::clipboard()->text());
        return true;
    }
    if (tecla->matches(QKeySequence::Cut)) {
        Cortar();
        return true;
    }
    const FormatoFecha formato = Formato();
    const int cursor = qBound(0, caja_->cursorPosition(), formato.Largo());
    for (const auto borrado : kBorrados) {
        if (!tecla->matches(borrado)) continue;
        if (caja_->hasSelectedText()) {
            Borrar(true);
        } else if (borrado == QKeySequence::DeleteCompleteLine) {
            Vaciar(0, formato.Largo(), 0);
        } else if (borrado == QKeySequence::DeleteEndOfLine) {
            Vaciar(cursor, formato.Largo(), cursor);
        } else {
            // The rest of the part, before or after the cursor.
            const bool antes = borrado == QKeySequence::DeleteStartOfWord;
            const int parte = formato.ParteEn(antes ? qMax(cursor - 1, 0) : SiguienteLugar(formato, cursor));
            if (parte < 0) return true;
            const ParteFecha& p = formato.Partes()[parte];
            if (antes)
                Vaciar(p.inicio, cursor, p.inicio);
            else
                Vaciar(cursor, p.inicio + p.ancho, cursor);
        }
        return true;
    }
    if (tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Delete) {
        Borrar(tecla->key() == Qt::Key_Backspace);
        return true;
    }
    if (tecla->matches(QKeySequence::Undo) || tecla->matches(QKeySequence::Redo) || EsModificador(tecla->key()))
        return false;
    for (const QChar c : tecla->text()) Teclear(c);
    return true;
}

}  // namespace kit
