/*
 * Registers a handler for the BuscarEnTabla window. It takes the table, the displayed fields, the
 * returned field, the extra field, the condition and the no-mask flag from the request map, runs
 * BuscarEnTabla with them, and answers with a map holding the five strings as they stand after
 * that call.
 */
#include "lookup/ventana_buscar_en_tabla.h"

#include "audit/tramvel_consulta.h"
#include "lookup/buscar_en_tabla.h"
#include "platform/ui/dialogos.h"

#include <QVariantMap>

namespace lookup {

void RegistrarVentanaBuscarEnTabla() {
    ui::RegistrarVentana(audit::kVentanaBuscarEnTabla, [](const QVariantMap& datos) -> QVariant {
        QString tabla = datos.value(audit::kBuscarTabla).toString();
        QString mostrar = datos.value(audit::kBuscarCamposMostrar).toString();
        QString devuelto = datos.value(audit::kBuscarCampoDevuelto).toString();
        QString extra = datos.value(audit::kBuscarCampoExtra).toString();
        QString where = datos.value(audit::kBuscarWhere).toString();
        BuscarEnTabla(tabla, mostrar, devuelto, extra, datos.value(audit::kBuscarSinMascara).toBool(), where);
        // The no-mask flag is read from the request but not sent back in the answer.
        return QVariantMap{{audit::kBuscarTabla, tabla},
                           {audit::kBuscarCamposMostrar, mostrar},
                           {audit::kBuscarCampoDevuelto, devuelto},
                           {audit::kBuscarCampoExtra, extra},
                           {audit::kBuscarWhere, where}};
    });
}

}  // namespace lookup
