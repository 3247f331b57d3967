// The inner controls' notifications: row highlight, cell mark, the paging
// keys, the edit box, and the events passed on to the host.
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

namespace grid {

namespace {

// Grey is for a highlighted row, white for a cleared row or cell, and cyan for the marked cell.
const QColor kGris(192, 192, 192);
const QColor kBlanco(255, 255, 255);
const QColor kCian(0, 255, 255);

// Packs the modifiers into bits: Shift is 1, Control 2 and Alt 4, so Ctrl+Shift gives 3.
qint16 Mayusculas(Qt::KeyboardModifiers m) {
    return qint16((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

// Left is 1, right 2 and middle 4; any other button, or no button at all, gives 0.
qint16 BotonRaton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

}  // namespace

// Turns a Qt key into the numeric codes that MSFlexGrid1_KeyDown tests: 33/34 for PageUp/PageDown
// and 37 to 40 for Left, Up, Right, Down. No case here returns 0.
qint16 CodigoTecla(int teclaQt) {
    switch (teclaQt) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    // Digits and letters are numbered by their offset: Key_7 gives 48+7=55 and Key_C gives
    // 65+2=67; F3 gives 112+2=114.
    if (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9) return qint16(48 + teclaQt - Qt::Key_0);
    if (teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z) return qint16(65 + teclaQt - Qt::Key_A);
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F12) return qint16(112 + teclaQt - Qt::Key_F1);
    return 255;   // a key no handler tests
}

namespace {
// Painting a row leaves the last column current; the flex grid did not scroll
// for that, so the view stays where the user left it.
class SinDesplazar {
public:
    // Saves the view's auto-scroll flag, turns it off for the guard's lifetime and restores it in
    // the destructor; copying is deleted so the restore happens exactly once.
    explicit SinDesplazar(QTableView* v) : v_(v), previo_(v->hasAutoScroll()) { v_->setAutoScroll(false); }
    ~SinDesplazar() { v_->setAutoScroll(previo_); }
    SinDesplazar(const SinDesplazar&) = delete;
    SinDesplazar& operator=(const SinDesplazar&) = delete;

private:
    QTableView* v_;
    bool previo_;
};
}  // namespace

// Greys columns 1 onwards, leaving column 0 with its own colour. It then makes the row's last
// column current without scrolling and refreshes.
void VqDbGrid::PintarFila(int fila) {
    const SinDesplazar quieto(MSFlexGrid1);
    for (int c = 1; c < grilla_->Cols(); ++c) grilla_->SetCellBackColor(fila, c, kGris);
    SetRow(fila);
    SetCol(grilla_->Cols() - 1);
    grilla_->Refrescar();
}

// Mirrors PintarFila with white; it too leaves the last column of that row current.
void VqDbGrid::DespintarFila(int fila) {
    const SinDesplazar quieto(MSFlexGrid1);
    for (int c = 1; c < grilla_->Cols(); ++c) grilla_->SetCellBackColor(fila, c, kBlanco);
    SetRow(fila);
    SetCol(grilla_->Cols() - 1);
    grilla_->Refrescar();
}

// Marking gives cyan and bold; unmarking gives white and normal weight.
void VqDbGrid::MarcarCelda(int fila, int col, bool marcar) {
    grilla_->SetCellBackColor(fila, col, marcar ? kCian : kBlanco);
    grilla_->SetCellFontBold(fila, col, marcar);
    grilla_->Refrescar();
}

// The cell is marked only when pPintaFilaSel is set, but the host is always told.
void VqDbGrid::EntrarCelda(int fila, int col) {
    if (pPintaFilaSel) MarcarCelda(fila, col, true);
    emit MsFlexGridEnterCell();
}

void VqDbGrid::SalirCelda(int fila, int col) {
    if (pPintaFilaSel) MarcarCelda(fila, col, false);
    emit MSFlexGridLeaveCell();
}

// A click on row 0 moves no highlight. Otherwise the previous row (-1 meaning none) is cleared,
// the current row is painted and remembered. PintarFila has just made the last column current, so
// the mark below lands on that column.
void VqDbGrid::MSFlexGrid1_Click(int filaRaton) {
    if (filaRaton > 0) {
        const int fila = Row();
        if (prevRow != -1) DespintarFila(prevRow);
        PintarFila(fila);
        prevRow = qint16(fila);
    }
    if (pPintaFilaSel && Row() > 0) MarcarCelda(Row(), Col(), true);
    emit MsFlexGridClick();
}

// PageDown (34) and PageUp (33) page at once. An arrow must be pressed twice at the edge: on the
// last row, Down sets cuentaAbajo_ to 1, a second Down loads the next page and resets it to 0. Up
// works the same way on row 1. Each arrow zeroes the other arrow's counter.
void VqDbGrid::MSFlexGrid1_KeyDown(qint16& KeyCode, qint16& /*Shift*/) {
    switch (KeyCode) {
    case 34:
        CmdSiguiente_Click();
        break;
    case 33:
        CmdAnterior_Click();
        break;
    case 40:
        cuentaArriba_ = 0;
        if (Row() == grilla_->Rows() - 1) {
            if (cuentaAbajo_ == 1) {
                CmdSiguiente_Click();
                cuentaAbajo_ = 0;
            } else {
                ++cuentaAbajo_;
            }
        }
        break;
    case 38:
        cuentaAbajo_ = 0;
        if (Row() == 1) {
            if (cuentaArriba_ == 1) {
                CmdAnterior_Click();
                cuentaArriba_ = 0;
            } else {
                ++cuentaArriba_;
            }
        }
        break;
    default:
        break;
    }
    // The scan includes the current column itself and runs rightwards up to Cols()-1 or leftwards
    // down to 0. If no column is wider than 20, the current column stays as it was.
    if (KeyCode == 39 || KeyCode == 37) {
        // Practically hidden columns (20 twips or less) are passed over.
        const int paso = KeyCode == 39 ? 1 : -1;
        const int fin = KeyCode == 39 ? grilla_->Cols() : -1;
        for (int c = Col(); c != fin; c += paso) {
            if (ColWidth(c) > 20) {
                SetCol(c);
                break;
            }
        }
        if (pPintaFilaSel && Row() > 0) MarcarCelda(Row(), Col(), true);
        emit MsFlexGridEnterCell();
    }
}

// Routes each watched control's events; returning true consumes the event, and false lets the
// control handle it.
bool VqDbGrid::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (objeto == MSFlexGrid1) {
        if (tipo == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            qint16 codigo = CodigoTecla(tecla->key());
            qint16 mayus = Mayusculas(tecla->modifiers());
            emit MSFlexGridKeyDown(codigo, mayus);
            // A code reading 0 after the host's signal swallows the key: neither the paging logic
            // nor KeyPress runs.
            if (codigo == 0) return true;
            MSFlexGrid1_KeyDown(codigo, mayus);
            // Only printable characters (32 and up) reach MSFlexGridKeyPress; a character reading
            // 0 afterwards also swallows the key.
            if (!tecla->text().isEmpty() && tecla->text().at(0).unicode() >= 32) {
                qint16 caracter = qint16(tecla->text().at(0).unicode());
                emit MSFlexGridKeyPress(caracter);
                if (caracter == 0) return true;
            }
            return false;
        }
        // A release is consumed only when the code reads 0 after MSFlexGridKeyUp.
        if (tipo == QEvent::KeyRelease) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            qint16 codigo = CodigoTecla(tecla->key());
            qint16 mayus = Mayusculas(tecla->modifiers());
            emit MSFlexGridKeyUp(codigo, mayus);
            return codigo == 0;
        }
        // Focus changes are reported and then passed on to the view.
        if (tipo == QEvent::FocusIn) emit MsFlexGridGotFocus();
        if (tipo == QEvent::FocusOut) emit MsFlexGridLostFocus();
        return false;
    }
    // Mouse events arrive on the viewport, not on the view. Coordinates are pixels times 15, so
    // x=10 is sent as 150.
    if (objeto == MSFlexGrid1->viewport()) {
        if (tipo == QEvent::MouseButtonPress) {
            auto* raton = static_cast<QMouseEvent*>(evento);
            qint16 boton = BotonRaton(raton->button());
            qint16 mayus = Mayusculas(raton->modifiers());
            float x = float(raton->position().x() * 15), y = float(raton->position().y() * 15);
            emit MSFlexGridMouseDown(boton, mayus, x, y);
        } else if (tipo == QEvent::MouseButtonDblClick) {
            emit MsFlexGridDblClick();
        }
        return false;
    }
    // On focus the edit box takes over the cell's look: the cell under it is cleared to white and
    // normal, and the box turns cyan and bold until focus leaves.
    if (objeto == txtEdit1) {
        switch (tipo) {
        case QEvent::FocusIn:
            if (Row() > 0) {
                grilla_->SetCellFontBold(Row(), Col(), false);
                grilla_->SetCellBackColor(Row(), Col(), kBlanco);
                grilla_->Refrescar();
            }
            txtEdit1->setStyleSheet(QStringLiteral("QLineEdit { background-color: #00FFFF; font-weight: bold; }"));
            emit txtEditGotFocus();
            break;
        case QEvent::FocusOut:
            txtEdit1->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFFF; font-weight: normal; }"));
            emit txtEditLostFocus();
            break;
        case QEvent::MouseButtonPress:
            emit txtEditClick();
            break;
        case QEvent::MouseButtonDblClick:
            emit txtEditDblClick();
            break;
        // A move is reported as txtEditMouseDown; Qt reports no button for moves, so boton comes
        // out 0 here.
        case QEvent::MouseMove: {
            auto* raton = static_cast<QMouseEvent*>(evento);
            qint16 boton = BotonRaton(raton->button());
            qint16 mayus = Mayusculas(raton->modifiers());
            float x = float(raton->position().x() * 15), y = float(raton->position().y() * 15);
            emit txtEditMouseDown(boton, mayus, x, y);
            break;
        }
        case QEvent::KeyPress: {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            qint16 codigo = CodigoTecla(tecla->key());
            qint16 mayus = Mayusculas(tecla->modifiers());
            emit txtEditKeyDown(codigo, mayus);
            if (codigo == 0) return true;
            // Unlike the grid branch, control characters also reach txtEditKeyPress here.
            if (!tecla->text().isEmpty()) {
                qint16 caracter = qint16(tecla->text().at(0).unicode());
                emit txtEditKeyPress(caracter);
                if (caracter == 0) return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
    // A click or a navigation key, including F4 and Space, calls SinPaginasQueMover and is
    // consumed; other keys pass.
    if (objeto == cboPagSelect && sinLectura_) {
        // The page list is empty then: opening it or stepping through it
        // says why, once.
        bool mueve = tipo == QEvent::MouseButtonPress;
        if (tipo == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(evento)->key()) {
            case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
            case Qt::Key_Home: case Qt::Key_End: case Qt::Key_F4: case Qt::Key_Space:
                mueve = true;
                break;
            default:
                break;
            }
        }
        if (mueve) {
            SinPaginasQueMover();
            return true;
        }
        return false;
    }
    // Enter in the page-size box, or in its line edit, is handed to CboRegistros_KeyDown as code
    // 13 and consumed.
    if (CboRegistros && (objeto == CboRegistros || objeto == CboRegistros->lineEdit()) && tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            qint16 codigo = 13;
            qint16 mayus = Mayusculas(tecla->modifiers());
            CboRegistros_KeyDown(codigo, mayus);
            return true;
        }
        // Only digits are typed into the page size (Backspace neither); Delete
        // is an editing key, not a typed character.
        if (tecla->key() == Qt::Key_Delete) return false;
        const QString t = tecla->text();
        // Any key with text other than a single digit is swallowed; keys with no text, such as the
        // arrows, pass.
        if (!t.isEmpty() && !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))) return true;
        return false;
    }
    // Events from unwatched objects get the base class handling.
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace grid
