// The audit table: what the users of the suite did over about eighteen months,
// most rows about a voucher, with several rows in the same second.
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

#include <QMap>

#include <algorithm>
#include <iterator>
#include <vector>

namespace demo {

namespace {

// One event on the period's timeline; all of its `filas` rows get the same second.
struct Suceso {
    qint64 segundo;  // seconds since the first day of the period, 00:00
    int filas;
};

struct AccionLibre {
    const char* programa;
    const char* ventana;
    const char* accion;
    const char* descripcion;
};

// Actions not tied to any voucher, chosen uniformly per row.
constexpr AccionLibre kLibres[] = {
    {"KR517TX", "Menú principal", "Ingreso", "Ingreso al sistema"},
    {"KR517TX", "Menú principal", "Salida", "Salida del sistema"},
    {"VQAUDITORIA", "INFORME DE AUDITORIA", "Consulta", "Consulta del informe de auditoría"},
    {"CONFIGURACION", "Parámetros del sistema", "Modificación", "Cambio del parámetro CantidadDecimales"},
    {"STOCK", "Artículos", "Modificación", "Cambio de precio del artículo 0007"},
    {"FACTURACION", "Clientes", "Alta", "Alta del cliente 000009"},
    {"RECIBOS", "Caja", "Consulta", "Consulta del saldo de caja"},
};

const char* const kObservaciones[] = {
    "Precio anterior 2.750,00 - nuevo 2.950,00",
    "Se corrigió la condición de IVA del cliente",
    "Anulado a pedido del cliente por error en la cantidad facturada. Se emitió un nuevo comprobante con los "
    "precios de la lista vigente y la bonificación acordada con el vendedor. Autorizó la gerencia comercial por "
    "correo electrónico del mismo día; el original queda archivado junto con la nota de pedido del cliente.",
};

// Builds HH:MM:SS digit by digit for a second of the day below 86400, e.g. 45296 gives h=12,
// m=754%60=34, s=56, so "12:34:56".
QString Hora(qint64 segundosDelDia) {
    const int h = static_cast<int>(segundosDelDia / 3600), m = static_cast<int>(segundosDelDia / 60 % 60),
              s = static_cast<int>(segundosDelDia % 60);
    QString t(8, QLatin1Char('0'));
    t[0] = QLatin1Char(char('0' + h / 10));
    t[1] = QLatin1Char(char('0' + h % 10));
    t[2] = QLatin1Char(':');
    t[3] = QLatin1Char(char('0' + m / 10));
    t[4] = QLatin1Char(char('0' + m % 10));
    t[5] = QLatin1Char(':');
    t[6] = QLatin1Char(char('0' + s / 10));
    t[7] = QLatin1Char(char('0' + s % 10));
    return t;
}

}  // namespace

bool CargarAuditoria(ContextoDemo& c, int filas) {
    // A non-positive row count writes nothing and counts as success.
    if (filas <= 0) return true;
    const QDate primero = c.Inicio().date();
    const qint64 dias = primero.daysTo(c.ahora.date());
    // The timeline counts seconds from 00:00 of the first day; with dias=500 and now 10:00,
    // ahoraSeg is 500*86400+36000.
    const qint64 ahoraSeg = dias * 86400 + c.ahora.time().msecsSinceStartOfDay() / 1000;

    // Events and how many rows each writes (rows of one event share their second).
    std::vector<Suceso> sucesos;
    sucesos.reserve(static_cast<size_t>(filas));
    int total = 0;
    // The first max(3, filas/300) events fall on today, e.g. 3 for 100 rows and 10 for 3000.
    const int hoy = std::max(3, filas / 300);
    while (total < filas) {
        // Each event writes 1, 2 or 3 rows with weights 60/30/10, capped by the rows still
        // missing, so the total ends exactly at `filas`.
        const int n = std::min(filas - total, static_cast<int>(c.azar.Ponderado({60, 30, 10})) + 1);
        qint64 segundo = 0;
        if (static_cast<int>(sucesos.size()) < hoy) {
            // Some activity today, so the start-up window's date shows rows.
            segundo = dias * 86400 + c.azar.Entero(0, ahoraSeg - dias * 86400);
        } else {
            // Past days are drawn from 0 to dias-1 and Sundays are drawn again. Saturdays span
            // 08:00 to 12:59:59 and other days 08:00 to 19:59:59.
            for (;;) {
                const qint64 dia = c.azar.Entero(0, dias - 1);
                const int semana = primero.addDays(dia).dayOfWeek();
                if (semana == Qt::Sunday) continue;
                const qint64 fin = semana == Qt::Saturday ? 13 * 3600 : 20 * 3600;
                segundo = dia * 86400 + c.azar.Entero(8 * 3600, fin - 1);
                break;
            }
        }
        sucesos.push_back({segundo, n});
        total += n;
    }
    // Sorting by second means the first event to touch a voucher is its earliest, so its Alta row
    // comes before that voucher's later actions, and `menu` grows with time.
    std::sort(sucesos.begin(), sucesos.end(), [](const Suceso& a, const Suceso& b) { return a.segundo < b.segundo; });

    // Quoted texts prepared once: the same few values fill millions of rows.
    std::vector<qint64> segundosComprobante;
    struct TextosComprobante {
        QString tc, id, alta, modificacion, impresion, consulta, baja, programa, ventana, usuario;
        QString importe;
    };
    std::vector<TextosComprobante> textos;
    for (const ComprobanteDemo& d : c.comprobantes) {
        // The upper_bound below treats these seconds as ascending, so the vouchers are taken in
        // date order.
        segundosComprobante.push_back(primero.daysTo(d.fecha.date()) * 86400 +
                                      d.fecha.time().msecsSinceStartOfDay() / 1000);
        textos.push_back({TextoSql(d.tc), TextoSql(d.id), TextoSql(QStringLiteral("Alta de ") + d.descripcion),
                          TextoSql(QStringLiteral("Modificación de ") + d.descripcion),
                          TextoSql(QStringLiteral("Impresión de ") + d.descripcion),
                          TextoSql(QStringLiteral("Consulta de ") + d.descripcion),
                          TextoSql(QStringLiteral("Baja de ") + d.descripcion), TextoSql(d.programa),
                          TextoSql(d.ventana), TextoSql(d.usuario), DecimalSql(d.importe)});
    }
    // Marks vouchers already written as Alta; only the first event that touches one writes its
    // Alta row.
    std::vector<bool> dadoDeAlta(c.comprobantes.size(), false);
    QVector<int> pesos;
    std::vector<QString> usuarios, equipos;
    // Maps a quoted user name to its quoted workstation. A voucher's user missing here gets the
    // first user's workstation.
    QMap<QString, QString> equipoDe;
    for (const UsuarioDemo& u : c.usuarios) {
        pesos.append(u.peso);
        usuarios.push_back(TextoSql(u.nombre));
        equipos.push_back(TextoSql(u.equipo));
        equipoDe.insert(TextoSql(u.nombre), TextoSql(u.equipo));
    }
    std::vector<QString> dias_;
    dias_.reserve(static_cast<size_t>(dias + 1));
    // One "yyyy-MM-dd " prefix per day, indexed by segundo / 86400.
    for (qint64 d = 0; d <= dias; ++d) dias_.push_back(primero.addDays(d).toString(QStringLiteral("yyyy-MM-dd ")));
    const QString alta = TextoSql(QStringLiteral("Alta")), modificacion = TextoSql(QStringLiteral("Modificación")),
                  impresion = TextoSql(QStringLiteral("Impresión")), consulta = TextoSql(QStringLiteral("Consulta")),
                  baja = TextoSql(QStringLiteral("Baja")), vacio = TextoSql(QString()), nulo = NuloSql();

    Lote lote(c.cnn, QStringLiteral("ss_auditoria"),
              {QStringLiteral("fechaHora"), QStringLiteral("Usuario"), QStringLiteral("Equipo"),
               QStringLiteral("Programa"), QStringLiteral("Ventana"), QStringLiteral("Accion"), QStringLiteral("TC"),
               QStringLiteral("IdComprobante"), QStringLiteral("Descripcion"), QStringLiteral("Importe"),
               QStringLiteral("menu"), QStringLiteral("Observaciones")},
              500);
    // A running number, one per row, starting at 1.
    int menu = 0;
    for (const Suceso& s : sucesos) {
        // A voucher written shortly before the event, when there is one.
        const auto hasta = std::upper_bound(segundosComprobante.begin(), segundosComprobante.end(), s.segundo);
        // k counts the vouchers dated at or before the event; 82% of events then refer to one of
        // them.
        const qint64 k = hasta - segundosComprobante.begin();
        const bool conComprobante = k > 0 && c.azar.Probabilidad(0.82);
        qint64 segundo = s.segundo;
        // A few rows arrive late from a workstation that was offline.
        if (c.azar.Probabilidad(0.01)) segundo = std::max<qint64>(0, segundo - c.azar.Entero(600, 2 * 86400));
        const QString fecha =
            QLatin1Char('\'') + dias_[static_cast<size_t>(segundo / 86400)] + Hora(segundo % 86400) + QLatin1Char('\'');
        const QString observacion =
            c.azar.Probabilidad(0.03) ? TextoSql(QString::fromUtf8(kObservaciones[c.azar.Entero(0, 2)])) : nulo;
        if (conComprobante) {
            // Chooses among the last 30 vouchers before the event, e.g. k=100 gives indices 70 to
            // 99, and k=5 gives 0 to 4.
            const size_t i = static_cast<size_t>(c.azar.Entero(std::max<qint64>(0, k - 30), k - 1));
            const TextosComprobante& t = textos[i];
            const bool esAlta = !dadoDeAlta[i];
            dadoDeAlta[i] = true;
            // An Alta is signed by the voucher's own user; later actions come from a user drawn by
            // weight.
            const QString usuario = esAlta ? t.usuario : usuarios[static_cast<size_t>(c.azar.Ponderado(pesos))];
            const QString equipo = equipoDe.value(usuario, equipos[0]);
            for (int f = 0; f < s.filas; ++f) {
                QString accion, descripcion, importe = nulo;
                // On a first touch, row 0 is an Alta with the amount. Rows 1 and 2 are a print and
                // a query. Otherwise row 0 is a change, print, query or deletion, weighted
                // 35/45/15/5, and only a change carries the amount.
                if (f == 0 && esAlta) {
                    accion = alta, descripcion = t.alta, importe = t.importe;
                } else if (f > 0) {
                    accion = f == 1 ? impresion : consulta, descripcion = f == 1 ? t.impresion : t.consulta;
                } else {
                    switch (c.azar.Ponderado({35, 45, 15, 5})) {
                        case 0: accion = modificacion, descripcion = t.modificacion, importe = t.importe; break;
                        case 1: accion = impresion, descripcion = t.impresion; break;
                        case 2: accion = consulta, descripcion = t.consulta; break;
                        default: accion = baja, descripcion = t.baja; break;
                    }
                }
                lote.Agregar({fecha, usuario, equipo, t.programa, t.ventana, accion, t.tc, t.id, descripcion, importe,
                              EnteroSql(++menu), f == 0 ? observacion : nulo});
            }
        } else {
            const size_t u = static_cast<size_t>(c.azar.Ponderado(pesos));
            for (int f = 0; f < s.filas; ++f) {
                const AccionLibre& a = kLibres[c.azar.Entero(0, static_cast<qint64>(std::size(kLibres)) - 1)];
                // Rows about no voucher: mostly empty texts, some NULL.
                const QString sinComprobante = c.azar.Probabilidad(0.33) ? nulo : vacio;
                lote.Agregar({fecha, usuarios[u], equipos[u], TextoSql(QString::fromUtf8(a.programa)),
                              TextoSql(QString::fromUtf8(a.ventana)), TextoSql(QString::fromUtf8(a.accion)),
                              sinComprobante, sinComprobante, TextoSql(QString::fromUtf8(a.descripcion)), nulo,
                              EnteroSql(++menu), f == 0 ? observacion : nulo});
            }
        }
        // Stops generating after the first error the batch reports.
        if (!lote.Error().isEmpty()) break;
    }
    // Terminar's failure is handed to the context's error as the reason.
    if (!lote.Terminar()) {
        c.error = lote.Error();
        return false;
    }
    return true;
}

}  // namespace demo
