// The logs other programs of the suite leave: log-ins, actions on vouchers and
// failed statements.
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

#include <QMap>
#include <algorithm>
#include <iterator>

namespace demo {

namespace {

// The program each user opens and the menu entry of that task.
struct Ingreso {
    const char* usuario;
    const char* formulario;
    const char* tarea;
};

// Log-in rows pick an entry at random from these ten, so a user listed more often logs in more
// often. The empty task and the task equal to its form name are written as they stand.
constexpr Ingreso kIngresos[] = {
    {"ADMINISTRADOR", "VQAUDITORIA", "Informe de Auditoría"},
    {"ADMINISTRADOR", "CONTABILIDAD", "Asientos contables"},
    {"ANA", "FACTURACION", "Facturación"},
    {"ANA", "PEDIDOS", "Notas de pedido"},
    {"ANA", "VQAUDITORIA", "Informe de Auditoría"},
    {"O'BRIEN", "RECIBOS", "Cobranzas"},
    {"O'BRIEN", "PAGOS", "Órdenes de pago"},
    {"MARTA", "FACTURACION", "Facturación"},
    {"CARLOS", "STOCK", ""},
    {"SUPERVISOR QUORVEX JQ", "VQAUDITORIA", "VQAUDITORIA"},
};

}  // namespace

// Fills three log tables in order: log-ins in Control_Acceso, voucher actions in
// V_MV_CPTEACCIONES, and fixed failed statements in AUX_ERR. The first batch that fails to finish
// copies its error into c.error and returns false, so the tables after it are not written.
// filasAuditoria only sizes the number of log-ins.
bool CargarRegistros(ContextoDemo& c, int filasAuditoria) {
    // Maps each name to its machine, taken from the users loaded earlier. A name missing here is
    // written with PC-ADMIN.
    QMap<QString, QString> equipos;
    for (const UsuarioDemo& u : c.usuarios) equipos.insert(u.nombre, u.equipo);

    // Log-ins, with minutes and no seconds as the start-up writes them; the
    // user written without apostrophes, as the statement builder leaves it.
    {
        // One log-in per twenty audit rows, kept between 30 and 5000: 10000 rows give 500, 100
        // give 30 and 200000 give 5000.
        const int filas = std::clamp(filasAuditoria / 20, 30, 5000);
        QVector<QPair<QDateTime, int>> ingresos;
        for (int i = 0; i < filas; ++i) {
            const QDateTime t = c.MomentoHabil(c.Inicio(), c.ahora);
            // Seconds are dropped, so 09:15:42 is stored as 09:15:00. The second member is an
            // index into kIngresos, since the draw runs from 0 to one less than the table size.
            ingresos.append({QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())),
                             static_cast<int>(c.azar.Entero(0, static_cast<qint64>(std::size(kIngresos)) - 1))});
        }
        // Rows go in by time. Stable sorting keeps the draw order among log-ins that fall in the
        // same minute.
        std::stable_sort(ingresos.begin(), ingresos.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The column order here must match the order of the values in each Agregar below.
        Lote lote(c.cnn, QStringLiteral("Control_Acceso"),
                  {QStringLiteral("Maquina"), QStringLiteral("Usuario"), QStringLiteral("Formulario"),
                   QStringLiteral("Tarea"), QStringLiteral("Ingreso"), QStringLiteral("NombreUsuario")});
        for (const auto& [momento, i] : ingresos) {
            const QString usuario = QString::fromUtf8(kIngresos[i].usuario);
            // The apostrophe is removed for both user columns, so O'BRIEN is written OBRIEN. The
            // task is upper-cased, so "Informe de Auditoría" becomes "INFORME DE AUDITORÍA", and
            // an empty task stays empty.
            const QString escrito = QString(usuario).remove(QLatin1Char('\''));
            lote.Agregar({TextoSql(equipos.value(usuario, QStringLiteral("PC-ADMIN"))), TextoSql(escrito.toUpper()),
                          TextoSql(QString::fromUtf8(kIngresos[i].formulario)),
                          TextoSql(QString::fromUtf8(kIngresos[i].tarea).toUpper()), FechaSql(momento),
                          TextoSql(escrito)});
        }
        if (!lote.Terminar()) {
            c.error = lote.Error();
            return false;
        }
    }

    // Actions on vouchers: every voucher's creation, some changes, removals
    // and authorisations, and a few failed log-in attempts.
    Lote acciones(c.cnn, QStringLiteral("V_MV_CPTEACCIONES"),
                  {QStringLiteral("TC"), QStringLiteral("IdComprobante"), QStringLiteral("IdComplemento"),
                   QStringLiteral("Tipo_accion"), QStringLiteral("FECHAHORA"), QStringLiteral("Usuario"),
                   QStringLiteral("PC"), QStringLiteral("SYSTEMUSER"), QStringLiteral("Proceso"),
                   QStringLiteral("ProcesoLote"), QStringLiteral("Cuenta")});
    // Proceso gets the action's text ahead of the voucher's description, for example "Alta de "
    // followed by d.descripcion. Cuenta keeps only its first 15 characters, and IdComplemento is
    // always 0.
    const auto accion = [&](const ComprobanteDemo& d, const char* tipo, const QString& texto, const QDateTime& cuando,
                            const QString& usuario) {
        acciones.Agregar({TextoSql(d.tc), TextoSql(d.id), EnteroSql(0), TextoSql(QString::fromLatin1(tipo)),
                          FechaSql(cuando), TextoSql(usuario),
                          TextoSql(equipos.value(usuario, QStringLiteral("PC-ADMIN"))), TextoSql(texto + d.descripcion),
                          TextoSql(d.programa), TextoSql(QString()), TextoSql(d.cuenta.left(15))});
    };
    for (const ComprobanteDemo& d : c.comprobantes) {
        accion(d, "A", QStringLiteral("Alta de "), d.fecha, d.usuario);
        // A follow-up falls between ten minutes and five days after creation. When it lands after
        // c.ahora, the voucher keeps only its creation row and no further draws are made for it.
        const QDateTime despues = d.fecha.addSecs(c.azar.Entero(600, 5 * 86400));
        if (despues > c.ahora) continue;
        // At most one follow-up per voucher, and each branch is drawn only when the ones before it
        // fail. Changes come to 20%, removals to 0.8 × 0.05 = 4%, and deletions to about 2.3%.
        // Authorisations are tried only for the right-aligned "  NP" type.
        if (c.azar.Probabilidad(0.2))
            accion(d, "M", QStringLiteral("Modificación de "), despues, d.usuario);
        else if (c.azar.Probabilidad(0.05))
            accion(d, "B", QStringLiteral("Baja de "), despues, QStringLiteral("ADMINISTRADOR"));
        else if (c.azar.Probabilidad(0.03))
            accion(d, "E", QStringLiteral("Eliminación de "), despues, QStringLiteral("ADMINISTRADOR"));
        else if (d.tc == QLatin1String("  NP") && c.azar.Probabilidad(0.1))
            accion(d, "AO", QStringLiteral("Autorización de "), despues, QStringLiteral("ADMINISTRADOR"));
    }
    // Adds three rows with no voucher, dated within the last 60 days and coming from PC-CAJA01.
    // The first is under one user and the other two under the name that keeps its apostrophe here,
    // unlike in the log-in table.
    for (int i = 0; i < 3; ++i) {
        acciones.Agregar({TextoSql(QString()), TextoSql(QString()), EnteroSql(0), TextoSql(QStringLiteral("A")),
                          FechaSql(c.MomentoHabil(c.ahora.addDays(-60), c.ahora)),
                          TextoSql(i == 0 ? QStringLiteral("ANA") : QStringLiteral("O'BRIEN")),
                          TextoSql(QStringLiteral("PC-CAJA01")),
                          TextoSql(QStringLiteral("Intento de inicio de sesion fallido")), TextoSql(QString()),
                          TextoSql(QString()), TextoSql(QString())});
    }
    if (!acciones.Terminar()) {
        c.error = acciones.Error();
        return false;
    }

    Lote errores(
        c.cnn, QStringLiteral("AUX_ERR"),
        {QStringLiteral("Proceso"), QStringLiteral("Fecha"), QStringLiteral("Error"), QStringLiteral("Descripcion"),
         QStringLiteral("SQL"), QStringLiteral("PC"), QStringLiteral("Usuario")});
    // Error 2627, a duplicate key in Control_Acceso, dated 40 days back, with the failing INSERT
    // kept as its SQL text.
    errores.Agregar(
        {TextoSql(QStringLiteral("VQAUDITORIA")), FechaSql(c.ahora.addDays(-40)), EnteroSql(2627),
         TextoSql(QStringLiteral("Infracción de la restricción PRIMARY KEY. No se puede insertar una clave duplicada "
                                 "en el objeto 'dbo.Control_Acceso'.")),
         TextoSql(QStringLiteral(
             "INSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) "
             "VALUES ('PC-VENTAS01','ANA','VQAUDITORIA','INFORME DE AUDITORÍA','02/05/25 09:15','ANA')")),
         TextoSql(QStringLiteral("PC-VENTAS01")), TextoSql(QStringLiteral("ANA"))});
    // Error 8152, a string truncation on an update, dated 12 days back.
    errores.Agregar({TextoSql(QStringLiteral("FACTURACION")), FechaSql(c.ahora.addDays(-12)), EnteroSql(8152),
                     TextoSql(QStringLiteral("Los datos de cadena o binarios se truncarían.")),
                     TextoSql(QStringLiteral("UPDATE V_MV_CPTE SET Observaciones = '...' WHERE ID = 15")),
                     TextoSql(QStringLiteral("PC-VENTAS02")), TextoSql(QStringLiteral("MARTA"))});
    if (!errores.Terminar()) {
        c.error = errores.Error();
        return false;
    }
    return true;
}

}  // namespace demo
