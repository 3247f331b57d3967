#include "printing/reporte_archivo.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"
#include "platform/kit/dll_print.h"
#include "platform/kit/ruta.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/report/ubicacion_reporte.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"
#include "startup/configuracion.h"
#include "startup/formato.h"
#include "startup/inicio.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <optional>

namespace printing {

namespace {

const QString kComilla = QStringLiteral("'");
const QString kRutina = QStringLiteral("NombreReporte$");

QString CarpetaPrograma() { return kit::Texto().CarpetaConBarra(ui::app().CarpetaPrograma()); }

// The file a text names on this machine, when it lies in the report folder or
// the program folder and exists.
std::optional<QString> Ubicar(const QString& archivo) {
    QString error;
    return report::UbicarReporte(archivo, startup::gDLLPrint().pPathSistema, error);
}

bool Existe(const QString& archivo) { return ExisteReporte(archivo, startup::gDLLPrint().pPathSistema); }

// A directory lookup: hidden and system files do not count.
bool ArchivoNormal(const QString& archivo) {
    const std::optional<QString> real = Ubicar(archivo);
    if (!real) return false;
    const QFileInfo info(*real);
    return info.isFile() && !info.isHidden();
}

// A report name that, put after the program folder, stays inside it.
bool NombreSeguro(const QString& nombre) {
    if (nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) || nombre.contains(QLatin1String("..")))
        return false;
    return !kit::TieneControl(nombre);
}

// The program folder, the name and ".rpt": the file found there, else the
// text as written; empty when the name would leave the folder.
QString EnCarpetaPrograma(const QString& base) {
    if (!NombreSeguro(base)) return QString();
    const QString texto = CarpetaPrograma() + base + QStringLiteral(".rpt");
    return Ubicar(texto).value_or(texto);
}

QString BuscarNombreCorto(const QString& base) {
    QString candidato;
    for (int largo = 4; largo <= 6; ++largo)
        if (base.size() == largo && base.at(largo - 2) == QLatin1Char('-'))
            candidato = CarpetaPrograma() + base.left(largo - 2) + QStringLiteral(".RPT");
    if (!candidato.isEmpty() && ArchivoNormal(candidato)) return *Ubicar(candidato);
    const qsizetype guion = base.indexOf(QLatin1Char('-'));
    const QString tipo = guion < 0 ? base : base.left(guion);
    const QString sistema = db::gDB().DatosTabla(QStringLiteral("V_TA_CPTE"), tipo.trimmed(), QStringLiteral("SISTEMA"),
                                                 QStringLiteral("Codigo"), QVariant(8), QString(), true, false);
    if (sistema.trimmed().compare(QLatin1String("Compras"), Qt::CaseInsensitive) == 0)
        return CarpetaPrograma() + QStringLiteral("CpteCompras.RPT");
    return QString();
}

QString Leer(const ado::Recordset& rs, const char* columna) {
    return kit::Texto().ValorCampo(rs.Valor(QString::fromLatin1(columna)));
}

bool AbrirPrimera(const QString& sql, ado::Recordset& rs) {
    db::gDB().AbrirRecordset(sql, rs);
    return rs.State() == ado::adStateOpen && !rs.Eof();
}

enum class Fila { Ninguna, Puesto, General, OrdenPago, SinLeer };

std::optional<QDate> FechaInicioQR() {
    QString texto = startup::Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
    if (texto.isEmpty()) texto = QStringLiteral("01/03/2021");
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(texto, QString::fromLatin1(formato));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

std::optional<QDate> FechaComprobante(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
        const QDate d = valor.toDate();
        if (d.isValid()) return d;
        return std::nullopt;
    }
    const QString texto = valor.toString().trimmed();
    for (const QString& formato : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy")}) {
        const QDate d = QDate::fromString(texto.left(10), formato);
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

bool Verdadero(const QVariant& valor) {
    if (valor.typeId() == QMetaType::Bool) return valor.toBool();
    const QString t = valor.toString().trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void ElegirTodo(const QString& archivo, QString& unico, ArchivosCopia* variante) {
    unico = archivo;
    if (variante) variante->fill(archivo);
}

QString ClaveArchivo(const QString& archivo) { return archivo.toCaseFolded(); }

}  // namespace

struct EstadoRonda {
    QStringList pendientes;      // warnings not shown yet, in order
    QSet<QString> dichos;        // warning texts already gathered
    QSet<QString> faltantes;     // layouts already told missing
};

namespace {

EstadoRonda*& RondaActual() {
    static EstadoRonda* actual = nullptr;
    return actual;
}

void MostrarAviso(const QString& texto) {
    ui::dialogos().Mensaje(texto, ui::kSoloAceptar + ui::kIconoCritico, QStringLiteral("Aviso al Operador"));
}

// A warning of the report choice: gathered when a round is open, else shown.
void AvisarArchivo(const QString& texto) {
    EstadoRonda* ronda = RondaActual();
    if (!ronda) return MostrarAviso(texto);
    if (ronda->dichos.contains(texto)) return;
    ronda->dichos.insert(texto);
    ronda->pendientes << texto;
}

}  // namespace

RondaAvisos::RondaAvisos() {
    if (RondaActual()) return;
    propio_ = std::make_unique<EstadoRonda>();
    RondaActual() = propio_.get();
}

RondaAvisos::~RondaAvisos() {
    MostrarPendientes();
    if (propio_) RondaActual() = nullptr;
}

void RondaAvisos::MostrarPendientes() {
    EstadoRonda* ronda = RondaActual();
    if (!ronda || ronda->pendientes.isEmpty()) return;
    const QString texto = ronda->pendientes.join(QStringLiteral("\r\n\r\n"));
    ronda->pendientes.clear();
    MostrarAviso(texto);
}

void RondaAvisos::Avisar(const QString& texto) { AvisarArchivo(texto); }

void RondaAvisos::AvisarFormularioFaltante(const QString& archivo) {
    if (EstadoRonda* ronda = RondaActual()) {
        if (ronda->faltantes.contains(ClaveArchivo(archivo))) return;
        ronda->faltantes.insert(ClaveArchivo(archivo));
    }
    ui::dialogos().Mensaje(QStringLiteral("No se encuentra el Formulario ") + archivo,
                           ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Atención"));
}

QString MensajeArchivoFaltante(const QString& archivo, const QString& base) {
    return QStringLiteral("No se encuentra el Archivo ") + archivo + QStringLiteral(" (") + base + QStringLiteral(")") +
           QStringLiteral(" por favor verifique la configuración de Reportes") + QStringLiteral("\r\n") +
           QStringLiteral(" Se tomara en su lugar el formulario ") + CarpetaPrograma() + base + QStringLiteral(".rpt");
}

QString VerificaArchivoReporte(const QString& Archivo, const QString& Base) {
    QString archivo = Archivo;
    if (archivo.isEmpty()) {
        archivo = CarpetaPrograma() + Base + QStringLiteral(".rpt");
        if (!ArchivoNormal(archivo)) archivo = BuscarNombreCorto(Base);
    }
    if (!archivo.trimmed().endsWith(QLatin1String(".RPT"), Qt::CaseInsensitive))
        archivo = CarpetaPrograma() + archivo + QStringLiteral(".rpt");
    if (!Existe(archivo)) {
        const QString enLugar = EnCarpetaPrograma(Base);
        QString aviso = MensajeArchivoFaltante(archivo, Base);
        // When the layout taken instead is missing too, the same box says so
        // and the printer does not tell it again.
        if (!Existe(enLugar)) {
            if (!enLugar.isEmpty()) aviso += QStringLiteral("\r\nNo se encuentra el Formulario ") + enLugar;
            if (EstadoRonda* ronda = RondaActual()) ronda->faltantes.insert(ClaveArchivo(enLugar));
        }
        AvisarArchivo(aviso);
        return enLugar;
    }
    return *Ubicar(archivo);
}

namespace {

QString Literal(const QString& v) { return db::gDB().SQLValue(v, kComilla); }

// Whether the voucher is electronic, and its date.
struct DatosElectronico {
    bool electronico = false;
    QVariant fecha;
};

DatosElectronico LeerElectronico(const QString& tipo, const QString& idComprobante) {
    DatosElectronico e;
    ado::Recordset rs;
    if (AbrirPrimera(QStringLiteral("SELECT * FROM V_MV_CPTE_ELECTRONICOS WHERE LTRIM(RTRIM(TC)) = ") +
                         Literal(tipo.trimmed()) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                         Literal(idComprobante.trimmed()),
                     rs)) {
        e.electronico = true;
        e.fecha = rs.Valor(QStringLiteral("Fecha_CPTE"));
    }
    db::gDB().CierraRecordset(rs);
    return e;
}

// The electronic credit and debit notes print with their paper name.
QString NombreBase(const QString& nombre) {
    QString base = nombre;
    for (const char* e : {"EEFC-E", "EENC-E", "EEND-E"})
        if (base.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) base = base.mid(2);
    return base;
}

// A voucher's layouts are named after its type as the user knows it:
// "FC-A.rpt" for the stored "  FC" (types are kept right-aligned).
QString BaseDeArchivo(const QString& base) {
    const qsizetype guion = base.indexOf(QLatin1Char('-'));
    return guion < 0 ? base.trimmed() : base.left(guion).trimmed() + base.mid(guion);
}

// Without a workstation text, the row of this computer and user comes first.
QString NombreDelPuesto(const QString& base, const QString& textoPC) {
    if (!textoPC.trimmed().isEmpty()) return base;
    const kit::Sistema sistema;
    return sistema.NombreEquipo() + QLatin1Char('|') + sistema.UsuarioEquipo() + QLatin1Char('|') + base;
}

// The reads of the choice. One whose failure the operator ignored found no
// row, and the choice goes on as for a missing one: it is no read given up
// for the print, and is not counted as one once the choice is made. One left
// otherwise (Abortar) is given up, and nothing is chosen.
class LecturasDeEleccion {
public:
    LecturasDeEleccion() : abandonadas_(db::gDB().LecturasAbandonadas), ignoradas_(db::gDB().LecturasIgnoradas) {}
    ~LecturasDeEleccion() {
        if (!Dejada()) db::gDB().LecturasAbandonadas -= Ignoradas();
    }
    LecturasDeEleccion(const LecturasDeEleccion&) = delete;
    LecturasDeEleccion& operator=(const LecturasDeEleccion&) = delete;
    bool Dejada() const { return db::gDB().LecturasAbandonadas - abandonadas_ > Ignoradas(); }

private:
    qint64 Ignoradas() const { return db::gDB().LecturasIgnoradas - ignoradas_; }
    const qint64 abandonadas_;
    const qint64 ignoradas_;
};

// The layout's TA_REPORTES row: the workstation's, the general one, or for
// "LiqOpg" the payment order's; SinLeer when a read was given up.
Fila AbrirFilaReporte(const QString& busqueda, const QString& base, const LecturasDeEleccion& lecturas,
                      ado::Recordset& rs) {
    const auto leida = [&] { return !lecturas.Dejada(); };
    const QString consulta = QStringLiteral("SELECT * FROM TA_REPORTES with(nolock) WHERE NOMBRE = ");
    if (AbrirPrimera(consulta + Literal(busqueda.trimmed()), rs)) return Fila::Puesto;
    if (!leida()) return Fila::SinLeer;
    if (AbrirPrimera(consulta + Literal(base.trimmed()), rs)) return Fila::General;
    if (!leida()) return Fila::SinLeer;
    if (base.compare(QLatin1String("LiqOpg"), Qt::CaseInsensitive) == 0 &&
        AbrirPrimera(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = "
                                    "'PG-X' "),
                     rs))
        return Fila::OrdenPago;
    return leida() ? Fila::Ninguna : Fila::SinLeer;
}

// The first copy and the four positions; a general row's empty position
// repeats the one before it.
void ElegirCopias(Fila fila, const ado::Recordset& rs, const QString& base, QString& unico, ArchivosCopia* variante) {
    static const char* const kColumnas[] = {"Archivo", "Archivo2", "Archivo3", "Archivo4"};
    if (fila == Fila::Ninguna) {
        unico = VerificaArchivoReporte(QString(), base);
        if (variante)
            for (QString& e : *variante) e = VerificaArchivoReporte(QString(), base);
        return;
    }
    unico = VerificaArchivoReporte(Leer(rs, kColumnas[0]), base);
    if (variante)
        for (int k = 0; k < 4; ++k) {
            const QString columna = Leer(rs, kColumnas[k]);
            (*variante)[k] = fila == Fila::General && k > 0 && columna.isEmpty()
                                 ? (*variante)[k - 1]
                                 : VerificaArchivoReporte(columna, base);
        }
}

// Delivery notes of letter R: the unit's own layout.
void ElegirRemitoDeUnidad(const QString& tipo, const QString& idComprobante, const QString& carpetaEfc,
                          QString& unico, ArchivosCopia* variante) {
    if (tipo.trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0 ||
        !idComprobante.endsWith(QLatin1Char('R'), Qt::CaseInsensitive))
        return;
    db::DB_Dll& bd = db::gDB();
    const kit::Texto texto;
    const QString unidad = bd.DatosTabla(
        QStringLiteral("V_MV_CPTE"), idComprobante.trimmed(), QStringLiteral("UNEGOCIO"),
        QStringLiteral("IDCOMPROBANTE"), QVariant(8),
        QStringLiteral("LTRIM(RTRIM(TC)) = 'RM' AND IDCOMPROBANTE = ") + Literal(idComprobante), true, false);
    if (unidad.trimmed().isEmpty()) return;
    QString carpeta;
    ado::Recordset rs;
    if (AbrirPrimera(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO = ") +
                         Literal(texto.FormatoCodigo(unidad, 4)),
                     rs))
        carpeta = Leer(rs, "ruta_reporte").trimmed();
    bd.CierraRecordset(rs);
    const QString desde = carpeta.isEmpty() ? carpetaEfc : carpeta;
    if (!desde.isEmpty()) {
        const QString candidato = texto.CarpetaConBarra(desde) + QStringLiteral("RM-R.rpt");
        if (Existe(candidato)) ElegirTodo(*Ubicar(candidato), unico, variante);
    }
}

// The folder of an electronic voucher's layout: its unit's when the unit
// uses its own, else the configured one.
std::optional<QString> CarpetaElectronica(const QString& idComprobante, const QString& carpetaEfc,
                                          bool puestoConVariantes) {
    std::optional<QString> carpeta;
    const std::optional<QString> carpetaConfigurada =
        carpetaEfc.isEmpty() ? std::nullopt : std::optional<QString>(carpetaEfc);
    ado::Recordset rs;
    if (idComprobante.trimmed().isEmpty()) {
        carpeta = carpetaConfigurada;
    } else if (AbrirPrimera(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV) = ") +
                                Literal(idComprobante.left(4).trimmed()),
                            rs)) {
        const QString ruta = Leer(rs, "ruta_reporte").trimmed();
        carpeta = Verdadero(rs.Valor(QStringLiteral("usaefc"))) && !ruta.isEmpty() ? std::optional<QString>(ruta)
                                                                                   : carpetaConfigurada;
    } else if (!puestoConVariantes) {
        carpeta = carpetaConfigurada;
    }
    db::gDB().CierraRecordset(rs);
    return carpeta;
}

// The "e" layout of the folder, the one without QR for a voucher older than
// the QR; nothing is chosen when the operator gives up on the dates.
void ElegirElectronico(const QString& carpeta, const QString& base, const QVariant& fechaComprobante, QString& unico,
                       ArchivosCopia* variante) {
    QString archivo = kit::Texto().CarpetaConBarra(carpeta) + QStringLiteral("e") + base + QStringLiteral(".RPT");
    for (;;) {
        const std::optional<QDate> inicio = FechaInicioQR();
        const std::optional<QDate> fecha = FechaComprobante(fechaComprobante);
        if (inicio && fecha) {
            if (*inicio > *fecha)
                archivo.replace(QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), Qt::CaseInsensitive);
            break;
        }
        const int respuesta = startup::AvisoError(
            startup::ErrorRutina{13, QStringLiteral("No coinciden los tipos"), ui::app().NombreEjecutable()},
            startup::kBotonesAviso, kRutina);
        if (respuesta == ui::kReintentar) continue;
        if (respuesta == ui::kIgnorar) break;
        return;
    }
    ElegirTodo(VerificaArchivoReporte(archivo, base), unico, variante);
}

}  // namespace

QString NombreReporte(const QString& Nombre, const QString& TextoPC, ArchivosCopia* Variante,
                      const QString& IdComprobante) {
    QString unico;
    // Each copy's check may find the same file missing: one box at the end.
    const RondaAvisos ronda;
    const EstadoRonda avisosAntes = *RondaActual();
    const LecturasDeEleccion lecturas;
    // A read given up has already told the operator what failed; a row it did
    // not read is no missing file, so nothing is chosen and nothing more said.
    const auto sinLeer = [&] {
        if (!lecturas.Dejada()) return false;
        *RondaActual() = avisosAntes;
        unico.clear();
        if (Variante) Variante->fill(QString());
        return true;
    };

    const qsizetype guion = Nombre.indexOf(QLatin1Char('-'));
    const QString tipo = guion < 0 ? QString() : Nombre.left(guion);
    const DatosElectronico electronico = LeerElectronico(tipo, IdComprobante);
    const QString base = NombreBase(Nombre);
    if (sinLeer()) return unico;

    ado::Recordset rs;
    const Fila fila = AbrirFilaReporte(NombreDelPuesto(base, TextoPC), base, lecturas, rs);
    const QString baseArchivo = BaseDeArchivo(base);
    if (fila != Fila::SinLeer) ElegirCopias(fila, rs, baseArchivo, unico, Variante);
    db::gDB().CierraRecordset(rs);
    if (sinLeer()) return unico;

    const QString carpetaEfc = startup::Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
    if (sinLeer()) return unico;
    ElegirRemitoDeUnidad(tipo, IdComprobante, carpetaEfc, unico, Variante);
    if (sinLeer()) return unico;
    if (electronico.electronico) {
        const std::optional<QString> carpeta =
            CarpetaElectronica(IdComprobante, carpetaEfc, fila == Fila::Puesto && Variante);
        if (sinLeer()) return unico;
        if (carpeta) ElegirElectronico(*carpeta, baseArchivo, electronico.fecha, unico, Variante);
    }
    return unico;
}

bool ExisteReporte(const QString& archivo, const QString& carpeta) {
    QString error;
    const std::optional<QString> real = report::UbicarReporte(archivo, carpeta, error);
    return real && startup::ExisteArchivo(*real);
}

}  // namespace printing
