#include "printing/comandera_impresion.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"
#include "platform/kit/desbordamiento.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "printing/comandera_ticket.h"
#include "printing/comanderas.h"
#include "printing/puerto_serie.h"
#include "startup/aviso_error.h"
#include "startup/configuracion.h"

#include <functional>
#include <memory>
#include <optional>

namespace printing {

namespace {

const QString kSinComandera =
    QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!");
const QString kTituloSinComandera = QStringLiteral("Aviso al operador!!! - 7");
const QString kTituloPuerto = QStringLiteral("Aviso al operador!!");

const QString kConsultaItems = QStringLiteral(
    "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
    "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, V_MV_CpteInsumos.IMPORTE_S_IVA, "
    "V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS LEFT OUTER "
    "JOIN dbo.V_MA_ARTICULOS ON dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO");

enum class Tras { Repetir, Seguir, Salir };

Tras Avisar(const startup::ErrorRutina& error) {
    switch (startup::AvisoError(error, startup::kBotonesAviso, kRutinaComandera)) {
        case ui::kReintentar: return Tras::Repetir;
        case ui::kIgnorar: return Tras::Seguir;
        default: return Tras::Salir;
    }
}

startup::ErrorRutina ErrorPropio(qint32 numero, const QString& descripcion) {
    return {numero, descripcion, ui::app().NombreEjecutable()};
}

startup::ErrorRutina ErrorRegistro(qint32 numero, const QString& descripcion) {
    return {numero, descripcion, QStringLiteral("ADODB.Recordset")};
}

// The voucher's rows of a view: the stored type compared trimmed, so the
// order "PE" finds "  PE".
QString CondicionComprobante(db::DB_Dll& base, const QString& tabla, const QString& tc, const QString& id) {
    const QString comilla = QStringLiteral("'");
    return QStringLiteral(" WHERE LTRIM(RTRIM(%1.TC)) = ").arg(tabla) + base.SQLValue(tc.trimmed(), comilla) +
           QStringLiteral(" AND %1.IDCOMPROBANTE = ").arg(tabla) + base.SQLValue(id, comilla);
}

// The values of `columnas` in the current row, each through the text tools;
// an error when the recordset is closed, past its end or lacks a column.
std::optional<startup::ErrorRutina> LeerFila(const ado::Recordset& rs, const QStringList& columnas,
                                             QStringList& valores) {
    valores.clear();
    if (rs.State() != ado::adStateOpen)
        return ErrorRegistro(ado::kErrObjetoCerrado, QStringLiteral("No se permite la operación si el objeto está cerrado."));
    if (rs.Bof() || rs.Eof())
        return ErrorRegistro(ado::kErrBofEof, QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. "
                                                             "La operación solicitada requiere un registro actual."));
    const kit::Texto texto;
    for (const QString& c : columnas) {
        if (!rs.Existe(c))
            return ErrorRegistro(ado::kErrElementoNoEncontrado,
                                 QStringLiteral("No se encontró el elemento en la colección que corresponde al "
                                                "nombre o al ordinal solicitado: ") + c);
        valores.append(texto.ValorCampo(rs.Valor(c)));
    }
    return std::nullopt;
}

// Header of the voucher: table, waiter, name and total. False when the
// operator left the routine.
bool LeerCabecera(TicketComandera& t) {
    db::DB_Dll& base = db::gDB();
    const kit::Texto texto;
    const QStringList columnas = {QStringLiteral("transporte"), QStringLiteral("IdVendedor"),
                                  QStringLiteral("Nombre"), QStringLiteral("Importe")};
    QStringList valores;
    for (;;) {
        ado::Recordset rs;
        base.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK)") +
                                CondicionComprobante(base, QStringLiteral("V_MV_CPTE"), t.tc, t.idComprobante),
                            rs);
        const std::optional<startup::ErrorRutina> error = LeerFila(rs, columnas, valores);
        base.CierraRecordset(rs);
        if (!error) break;
        const Tras tras = Avisar(*error);
        if (tras == Tras::Salir) return false;
        if (tras == Tras::Seguir) {
            valores = QStringList(columnas.size(), QString());
            break;
        }
    }
    t.mesa = valores[0].trimmed();
    const QString mozo = base.DatosTabla(QStringLiteral("V_TA_VENDEDORES"), valores[1].trimmed(),
                                         QStringLiteral("NOMBRE"), QStringLiteral("IdVendedor"), QVariant(8),
                                         QString(), true, false);
    // Cut where the printed characters are, not inside a decomposed letter.
    t.mozo = texto.Cortar(TextoImprimible(mozo), 15).trimmed();
    t.nombre = valores[2];
    t.total = texto.TextoAMoneda(valores[3]);
    return true;
}

// The item lines in the voucher's order; weighable articles carry their
// quantity like any other. False when the operator left the routine.
bool LeerItems(TicketComandera& t) {
    db::DB_Dll& base = db::gDB();
    const kit::Texto texto;
    const QStringList columnas = {QStringLiteral("DESCRIPCION"), QStringLiteral("CANTIDAD"),
                                  QStringLiteral("Cantidadpreparada"), QStringLiteral("CANTIDADAFACTURAR"),
                                  QStringLiteral("IMPORTE"), QStringLiteral("talledefault")};
    for (;;) {
        t.items.clear();
        ado::Recordset rs;
        base.AbrirRecordset(kConsultaItems +
                                CondicionComprobante(base, QStringLiteral("V_MV_CpteInsumos"), t.tc, t.idComprobante) +
                                QStringLiteral(" ORDER BY V_MV_CpteInsumos.ID"),
                            rs);
        std::optional<startup::ErrorRutina> error;
        QStringList v;
        if (rs.State() != ado::adStateOpen) error = LeerFila(rs, columnas, v);
        for (; !error && !rs.Eof(); rs.MoveNext()) {
            error = LeerFila(rs, columnas, v);
            if (error) break;
            // Quantities as stored: the ticket rounds each once, when it prints it.
            const auto cantidad = [&](const QString& valor) { return texto.Numero(valor).value_or(0.0); };
            t.items.append({v[0], cantidad(v[1]), cantidad(v[2]), cantidad(v[3]), texto.TextoAMoneda(v[4]), v[5]});
        }
        base.CierraRecordset(rs);
        if (!error) return true;
        const Tras tras = Avisar(*error);
        if (tras == Tras::Salir) return false;
        if (tras == Tras::Seguir) return true;   // the rows read so far print
    }
}

QString Encabezado(const QString& campo, const std::function<QString()>& defecto) {
    const QString propio = kit::Texto().QuitarRelleno(campo).trimmed();
    return propio.isEmpty() ? defecto() : propio;
}

// The device of the record's port; nothing when the operator left, or went
// on past a port that names none.
std::optional<QString> DispositivoDelRegistro(bool& salir) {
    for (;;) {
        const std::optional<qint64> numero = NumeroPuerto(gComandera().Puerto);
        std::optional<startup::ErrorRutina> error;
        if (!numero)
            error = ErrorPropio(13, QStringLiteral("No coinciden los tipos"));
        else if (const std::optional<QString> d = DispositivoPuerto(*numero))
            return d;
        else
            error = ErrorPropio(8002, QStringLiteral("Número de puerto no válido"));
        const Tras tras = Avisar(*error);
        if (tras == Tras::Repetir) continue;
        salir = tras == Tras::Salir;
        return std::nullopt;
    }
}

// Sends the ticket. A failed write closes the port: a device that went away
// and came back answers only on a new handle, and the printer may have lost
// what it held. Retry opens the port again and sends the ticket from its
// start; Ignore or anything else abandons the ticket, after one question.
void Enviar(const QString& dispositivo, std::unique_ptr<SalidaComandera>& salida,
            const QList<QByteArray>& escrituras) {
    bool abierta = true;
    for (;;) {
        bool enviado = abierta;
        for (qsizetype i = 0; enviado && i < escrituras.size(); ++i) enviado = salida->Escribir(escrituras.at(i));
        if (enviado) return;
        const QString motivo = salida->Error();
        salida->Cerrar();
        if (Avisar(ErrorPropio(57, QStringLiteral("Error de E/S en el dispositivo: ") + motivo)) != Tras::Repetir)
            return;
        salida = CrearSalida(dispositivo);
        abierta = salida->Abrir();
    }
}

}  // namespace

QString NombreComanderaDeDestino(const QString& Dispositivo) {
    QString nombre = Dispositivo;
    nombre.remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive);
    return nombre.trimmed();
}

bool EsDestinoComandera(const QString& destino) {
    return destino.contains(QStringLiteral("Comandera"), Qt::CaseInsensitive);
}

ComandaDeTipo ComandaDelTipo(const QString& tc) {
    const QString tipo = tc.trimmed();
    if (!tipo.startsWith(QStringLiteral("PE"), Qt::CaseInsensitive)) return {tc, false, false};
    const auto es = [&](const char* codigo) { return tipo.compare(QLatin1String(codigo), Qt::CaseInsensitive) == 0; };
    return {QStringLiteral("PE"), es("PECO"), es("PEBA") || es("PEBR")};
}

void ImprimirComanda(const QString& tc, const QString& IdComprobante, const QString& destino) {
    const ComandaDeTipo comanda = ComandaDelTipo(tc);
    ImprimeEnComandera(comanda.tc, IdComprobante, destino, comanda.cocina, comanda.barra);
}

void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Dispositivo, bool Cocina,
                        bool Barra) {
    bool encontrada = false;
    ExisteComandera(encontrada, NombreComanderaDeDestino(Dispositivo));
    if (!encontrada) {
        ui::dialogos().Mensaje(kSinComandera, ui::kSoloAceptar + ui::kIconoCritico, kTituloSinComandera);
        return;
    }
    const RegistroComandera comandera = gComandera();

    bool salir = false;
    const std::optional<QString> dispositivo = DispositivoDelRegistro(salir);
    if (salir) return;
    std::unique_ptr<SalidaComandera> salida = dispositivo ? CrearSalida(*dispositivo) : nullptr;
    if (!salida || !salida->Abrir()) {
        ui::dialogos().Mensaje(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") +
                                   comandera.Puerto +
                                   QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                               ui::kSoloAceptar + ui::kIconoCritico, kTituloPuerto);
        return;
    }

    // Everything is read before the first byte goes out, so a failed read
    // never leaves half a ticket on the printer.
    TicketComandera t;
    t.comandera = comandera;
    t.tc = TC;
    t.idComprobante = IdComprobante;
    t.cocina = Cocina;
    t.barra = Barra;
    if (!LeerCabecera(t) || !LeerItems(t)) {
        salida->Cerrar();
        return;
    }
    if (InterruptorActivo(comandera.ImprimeEncabezado1))
        t.encabezado1 = Encabezado(comandera.Encabezado1, [] { return startup::Cfg(QStringLiteral("NOMBRE")); });
    if (InterruptorActivo(comandera.ImprimeEncabezado2))
        t.encabezado2 = Encabezado(comandera.Encabezado2, [] {
            return startup::Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + startup::Cfg(QStringLiteral("NUMERO")) +
                   QStringLiteral(" - ") + startup::Cfg(QStringLiteral("LOCALIDAD"));
        });
    t.momento = ui::app().Ahora();

    // An amount beyond the currency's range prints no ticket: Retry composes
    // it again, any other answer leaves it unprinted.
    std::optional<QList<QByteArray>> escrituras;
    while (!escrituras) {
        try {
            escrituras = EscriturasTicket(t);
        } catch (const kit::Desbordamiento&) {
            if (Avisar(ErrorPropio(kit::Desbordamiento::kNumero, kit::Desbordamiento::Descripcion())) != Tras::Repetir)
                break;
        }
    }
    if (escrituras) Enviar(*dispositivo, salida, *escrituras);
    salida->Cerrar();
}

}  // namespace printing
