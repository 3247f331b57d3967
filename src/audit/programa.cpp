#include "audit/programa.h"

#include "audit/frm_principal.h"

#include <QApplication>

namespace audit {

int EjecutarPrograma() {
    FrmPrincipal ventana;
    ventana.Form_Load();
    ventana.showMaximized();
    return QApplication::exec();
}

}  // namespace audit
