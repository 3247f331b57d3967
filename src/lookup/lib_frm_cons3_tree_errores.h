#pragma once
// The run-time errors the lookup dialogs report through the general error
// dialog, numbered as the tree control and the runtime number them, and the
// refusal of a search, which nothing can retry.
#include "db/db_dll.h"
#include "platform/ado/sql/condicion.h"
#include "platform/ado/tipos.h"
#include "platform/ui/dialogos.h"

namespace lookup {

inline db::ErrorEjecucion ErrorTreeV(qint32 numero, const char* descripcion) {
    db::ErrorEjecucion e;
    e.Number = numero;
    e.Description = QString::fromUtf8(descripcion);
    e.Source = QStringLiteral("Lib_FrmCons3Tree");
    return e;
}
// Two rows with the same code.
inline db::ErrorEjecucion ErrorClaveRepetida() { return ErrorTreeV(35602, "La clave no es única en la colección"); }
// A parent that has no node.
inline db::ErrorEjecucion ErrorElementoNoEncontrado() { return ErrorTreeV(35601, "No se encontró el elemento"); }
// A row without the description column.
inline db::ErrorEjecucion ErrorSubindice() { return ErrorTreeV(9, "Subíndice fuera del intervalo"); }
// Anything else a step runs into, with its own text.
inline db::ErrorEjecucion ErrorInterno(const char* descripcion) { return ErrorTreeV(51, descripcion); }
// Accept with no node chosen.
inline db::ErrorEjecucion ErrorSinNodo() {
    return ErrorTreeV(91, "Variable de objeto o bloque With no establecido");
}
// A key of the list dialog that acts on the selected row, with none selected.
inline db::ErrorEjecucion ErrorSinFila() {
    db::ErrorEjecucion e = ErrorSinNodo();
    e.Source = QStringLiteral("Lib_FrmCons3");
    return e;
}

// F5 with a search the dialog's statement cannot take whole in parentheses:
// the rows listed stay, and the operator can only take note.
inline void AvisarBusquedaRechazada(ado::sql::Encierro motivo) {
    ui::dialogos().Mensaje(ado::sql::CondicionNoAplicable(QString::fromUtf8("La búsqueda"), motivo),
                           ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Aviso al operador"));
}

}  // namespace lookup
