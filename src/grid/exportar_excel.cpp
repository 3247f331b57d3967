#include "grid/exportar_excel.h"

#include "db/db_dll.h"
#include "grid/solo_cancelar.h"
#include "grid/texto_paginado.h"
#include "platform/ui/trabajo_aparte.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/cursor.h"
#include "platform/ado/recordset.h"
#include "platform/kit/sistema.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/operacion_en_curso.h"
#include "startup/formato.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace grid {

QString TextoProgreso(const QString& mensaje, double porcentaje) {
    const long redondeado = std::lround(porcentaje);
    return mensaje + QLatin1Char(' ') + (redondeado == 0 ? QString() : QString::number(redondeado)) +
           QLatin1Char('%');
}

QString MensajeAvance(const QString& titulo, qint64 posicion, qint64 total) {
    return titulo + QStringLiteral(" Leidos: ") + QString::number(posicion) + QStringLiteral(" DE ") +
           QString::number(total) + QStringLiteral(" Avance: ");
}

QString MensajeGrabando(const QString& titulo, qint64 segundos) {
    return titulo + QStringLiteral(" Grabando el libro (%1 s)").arg(segundos);
}

QString MensajeCancelando(const QString& titulo) { return titulo + QStringLiteral(" Cancelando..."); }

// ---- the control's export --------------------------------------------------------------------

namespace {

// The export's buffers go back to the system, not only to the heap.
void DevolverMemoria() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The rows the progress counts to: the grid's own count when it exports its
// counting statement, else the server's count of `sql` (0 when it cannot tell).
qint64 ContarParaExportar(const VqDbGrid& grilla, const QString& sql) {
    if (sql == grilla.SQLConteo() && grilla.TotalRegistros() > 0) return grilla.TotalRegistros();
    const QString cuenta = ConsultaCuenta(sql);
    if (cuenta.isEmpty()) return 0;
    ado::Recordset rs;
    db::gDB().AbrirRecordset(cuenta, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    const qint64 n = rs.State() == ado::adStateOpen && !rs.Eof() ? rs.Valor(0).toLongLong() : 0;
    db::gDB().CierraRecordset(rs);
    return n;
}

}  // namespace

void VqDbGrid::ProgressBar(QLabel* picture, double Percent, qint32 Color, const QString& Mensaje) {
    if (!picture) return;
    const QSize tam = picture->size().expandedTo(QSize(1, 1));
    QImage imagen(tam, QImage::Format_RGB32);
    imagen.fill(picture->palette().color(QPalette::Window));
    QPainter p(&imagen);
    const QString t = TextoProgreso(Mensaje, Percent);
    p.setFont(picture->font());
    const QPalette& paleta = picture->palette();
    const bool propio = Color == kColorProgreso;
    const QColor color = propio ? paleta.color(QPalette::Highlight)
                                : QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    const int ancho = qRound(tam.width() * qBound(0.0, Percent, 100.0) / 100.0);
    const QRect barra(0, 0, ancho, tam.height()), resto(ancho, 0, tam.width() - ancho, tam.height());
    p.fillRect(barra, color);
    // The text reads the same across the bar: in the window's text colour
    // beside it; on it in the look's text for that colour, or in white or
    // black (whichever stands out).
    p.setClipRect(resto);
    p.setPen(paleta.color(QPalette::WindowText));
    p.drawText(imagen.rect(), Qt::AlignCenter, t);
    p.setClipRect(barra);
    p.setPen(propio ? paleta.color(QPalette::HighlightedText)
                    : QColor(color.lightnessF() < 0.6 ? Qt::white : Qt::black));
    p.drawText(imagen.rect(), Qt::AlignCenter, t);
    p.end();
    picture->setPixmap(QPixmap::fromImage(imagen));
    // What it shows, for whoever cannot see the picture.
    picture->setAccessibleName(t);
    picture->repaint();
}

void VqDbGrid::ExportarExcelPorRsOSCX(const QString& SQL, bool Preview, const QString& ElTitulo,
                                      const QString& ElTitulo1, const QString& ElNombre, QLabel* PicMsg,
                                      qint16 cantHojas, const QString& CamposTotaliza) {
    // Closing the window meanwhile is "Cancelar carga..."; one that comes
    // once the workbook is whole has nothing to stop, and its press is not
    // kept for the next load.
    const ui::OperacionEnCurso operacion([this] { cmdCancel_Click(); });
    const auto sinPulsacion = qScopeGuard([this] { cancelarCarga_ = false; });
    const QString kTitulo = QStringLiteral("Exportar a Excel");
    // The rows go from the database to the workbook one at a time: a million
    // of them take the memory of one.
    const qint64 total = ContarParaExportar(*this, SQL);
    ado::Cursor rs;
    db::gDB().AbrirCursor(SQL, rs);
    if (rs.State() != ado::adStateOpen || rs.Eof()) return;

    // The workbook is written where it is asked for, or to a private file the
    // desktop's spreadsheet program then opens.
    OpcionesLibro o;
    o.titulo = ElTitulo;
    o.titulo1 = ElTitulo1;
    o.cantHojas = cantHojas;
    o.camposTotaliza = CamposTotaliza;
    if (!ElTitulo.isEmpty()) o.fechaTitulo = startup::FechaServidor().toString(QStringLiteral("dd/MM"));
    const bool mostrar = Preview || ElNombre.isEmpty();
    if (mostrar) {
        // A name of its own in the temporary folder, taken only once the
        // workbook is whole; it stays for the program that shows it.
        const QDir temporal = QDir::temp();
        o.archivo = temporal.filePath(QStringLiteral("vqauditoria.xlsx"));
        o.nombreLibre = [temporal](int intento) {
            if (intento > 100) return QString();
            return temporal.filePath(QStringLiteral("vqauditoria-%1.xlsx")
                                         .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        };
    } else {
        o.archivo = ElNombre;
    }

    CmdCancel->show();
    Pbar->hide();
    if (PicMsg) PicMsg->show();
    ui::Aplicacion& app = ui::app();
    qint64 siguienteMs = 0;
    double ultimo = -1;
    // The bar says at once that the export stops, once.
    bool dicho = false;
    const auto cancelando = [&](double porcentaje) {
        if (dicho) return;
        ProgressBar(PicMsg, porcentaje, kColorProgreso, MensajeCancelando(ElTitulo));
        dicho = true;
    };
    const AvanceLibro avance = [&](qint64 posicion, qint64 totalFilas) {
        // Events and the painter run a few times a second, not per cell; the
        // clock is read every few records. The last record is shown too, and
        // a press pending then is taken before the workbook is packed.
        constexpr qint64 kMsEntreEventos = 100, kFilasEntreRelojes = 64;
        const double porcentaje = totalFilas > 0 ? double(posicion) * 100.0 / double(totalFilas) : 0;
        qint64 ms = 0;
        if (posicion == 1 || posicion == totalFilas ||
            (posicion % kFilasEntreRelojes == 0 && (ms = app.Ahora().toMSecsSinceEpoch()) >= siguienteMs)) {
            siguienteMs = (ms ? ms : app.Ahora().toMSecsSinceEpoch()) + kMsEntreEventos;
            app.ProcesarEventos();
            if (std::lround(porcentaje) != std::lround(ultimo)) {
                ProgressBar(PicMsg, porcentaje, kColorProgreso, MensajeAvance(ElTitulo, posicion, totalFilas));
                ultimo = porcentaje;
            }
        }
        if (cancelarCarga_) {
            cancelando(porcentaje);
            return true;
        }
        return false;
    };
    // The packing takes seconds for a large workbook: it runs beside the
    // window, which repaints and shows the time it takes. A cancel is answered
    // at once: the packing, which cannot be stopped, is left to end by itself
    // and its workbook is dropped.
    CierreLibro cierre;
    cierre.cancelado = [this] { return cancelarCarga_; };
    cierre.soltar = ui::SoltarAparte;
    cierre.esperar = [&](std::function<void()> empaquetar) {
        const QDateTime desde = app.Ahora();
        const auto pintar = [&] {
            if (cancelarCarga_) cancelando(100);
            else ProgressBar(PicMsg, 100, kColorProgreso, MensajeGrabando(ElTitulo, desde.secsTo(app.Ahora())));
        };
        pintar();
        return ui::AparteMientrasSigueLaVentana(std::move(empaquetar), pintar, [&] {
            if (cancelarCarga_) cancelando(100);
            return cancelarCarga_;
        });
    };
    ResultadoLibro r;
    {
        const SoloCancelar soloCancelar(CmdCancel);
        r = EscribirLibro(rs, total, o, avance, cierre);
    }
    if (r.cancelado) cancelando(100);
    rs.Close();
    DevolverMemoria();
    // A press once the workbook was in place came too late to stop it; it is
    // not kept for the next export either.
    const bool tarde = cancelarCarga_ && !r.cancelado;
    cancelarCarga_ = false;
    // The progress area is cleared however the pass ended: a cancel is told
    // in words below.
    if (PicMsg) {
        PicMsg->clear();
        PicMsg->hide();
    }
    CmdCancel->hide();

    const QString anterior = !mostrar && QFile::exists(o.archivo)
                                 ? QStringLiteral(" El archivo anterior quedó como estaba.")
                                 : QString();
    if (!r.error.isEmpty()) {
        const QString texto = (mostrar ? QStringLiteral("No se pudo escribir el libro en ") + QDir::tempPath()
                                       : QStringLiteral("No se pudo escribir el libro ") + o.archivo) +
                              QStringLiteral(": ") + r.error + QLatin1Char('.') + anterior;
        ui::dialogos().Mensaje(texto, ui::kSoloAceptar + ui::kIconoExclamacion, kTitulo);
        return;
    }
    if (r.cancelado) {
        ui::dialogos().Mensaje(MensajeCancelado(r) + anterior, ui::kSoloAceptar + ui::kIconoInformacion, kTitulo);
        return;
    }
    // With the preview a file of the given name is not kept.
    if (mostrar && !ElNombre.isEmpty()) QFile::remove(ElNombre);
    for (const QString& aviso : {MensajeLecturaInterrumpida(r, o), MensajeHojaLlena(r, o)})
        if (!aviso.isEmpty()) ui::dialogos().Mensaje(aviso, ui::kSoloAceptar + ui::kIconoExclamacion, kTitulo);
    if (r.celdasCortadas > 0)
        ui::dialogos().Mensaje(MensajeCortes(r), ui::kSoloAceptar + ui::kIconoInformacion, kTitulo);
    // Without a program for the workbook the user must still learn where it
    // went; so must one who pressed "Cancelar carga..." too late.
    const bool sinPrograma = mostrar && !kit::Sistema().EjecutarShell(this, QStringLiteral("open"), r.archivo);
    if (!sinPrograma && !tarde) return;
    QString texto = tarde ? QStringLiteral("El libro se grabó entero en ") + r.archivo +
                                QStringLiteral(": la cancelación llegó cuando ya estaba en su lugar.")
                          : QStringLiteral("El libro se grabó en ") + r.archivo;
    if (sinPrograma)
        texto += tarde ? QStringLiteral(" No hay un programa para abrirlo.")
                       : QStringLiteral(", pero no hay un programa para abrirlo.");
    ui::dialogos().Mensaje(texto, ui::kSoloAceptar + ui::kIconoInformacion, kTitulo);
}

}  // namespace grid
