/*
 * Runs a SQL script file on the shared database connection and returns a ResultadoScript. Ejecutar
 * reads the whole file and names an append-only log in the temporary folder. It then hands the
 * lines to a Corrida, which either groups them into IF NOT EXISTS blocks run one by one or splits
 * them into batches repeated in cycles. Before anything runs, every runnable text passes
 * PasaGuardia, which may ask for the installation's key and stops the run when the key is refused.
 * The global gSinAvisos, set by ScriptSinAvisos, silences the first-error box and the closing
 * notice with its log opening.
 */
#include "audit/ejecutor_script.h"

#include "audit/definicion_vista.h"
#include "audit/texto_script.h"
#include "db/db_dll.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/instalacion.h"
#include "platform/ui/reemplazable.h"
#include "startup/aviso_error.h"
#include "startup/barra_estado.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/menu_exes.h"
#include "startup/mostrar_mensaje.h"
#include "platform/ui/textos.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace audit {

namespace {

// Upper bound on the batch cycles of PorLotes; another cycle starts only when the previous one met
// native error 208.
constexpr int kCiclos = 20;

// The run's log: opened for appending at the start, never through a link.
class LogScript {
public:
    // O_NOFOLLOW makes a path whose last component is a symbolic link fail, leaving fd_ at -1;
    // O_APPEND keeps earlier entries, and 0600 applies only when the file is created.
    explicit LogScript(const QString& ruta) : ruta_(ruta) {
        const QByteArray nativa = QFile::encodeName(ruta);
        fd_ = ::open(nativa.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    ~LogScript() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LogScript(const LogScript&) = delete;
    LogScript& operator=(const LogScript&) = delete;
    bool Abierto() const { return fd_ >= 0; }
    // The text is converted to Windows-1252 and written in a loop because write may take fewer
    // bytes than asked; an error or a zero-byte write silently drops the rest of the entry.
    void Escribir(const QString& texto) {
        if (fd_ < 0)
            return;
        const QByteArray b = ui::AWindows1252(texto);
        qsizetype hecho = 0;
        while (hecho < b.size()) {
            const ssize_t n = ::write(fd_, b.constData() + hecho, static_cast<size_t>(b.size() - hecho));
            if (n <= 0)
                return;
            hecho += n;
        }
    }
private:
    QString ruta_;
    int fd_ = -1;
};

// Set while a ScriptSinAvisos lives; each one restores the value it found, so nested ones unwind
// in order.
bool gSinAvisos = false;

// State of one Ejecutar call. autorizado refers to the caller's BorradoAutorizado, so a key
// accepted here stays accepted for later runs that pass the same variable.
struct Corrida {
    Corrida(const QString& r, QWidget* f, const QString& fl, bool& a) : ruta(r), forma(f), filtro(fl), autorizado(a) {}
    QString ruta;
    QWidget* forma = nullptr;
    QString filtro;
    bool& autorizado;
    bool confidencial = false;
    bool mostrarErrores = true;
    QDateTime inicio;
    ResultadoScript resultado;

    db::DB_Dll& DB() { return db::gDB(); }
    ado::Errors& Errores() { return DB().gCnn->errors(); }

    void Progreso(const QString& texto) {
        if (forma)
            startup::MostrarProgreso(0, texto, QVariant(), forma);
    }
    // The connection's errors are cleared first so Errores() afterwards holds only this
    // statement's failures.
    void Correr(const QString& sentencia) {
        Errores().Clear();
        DB().EjecutaConsultaSQL(sentencia, nullptr, nullptr);
    }
    QString Marcadores(const QString& t) {
        return ReemplazarMarcadores(t, ui::app().Ahora(), DB().gDBName);
    }
    // The guard on one text about to run; false when the run must stop.
    bool PasaGuardia(const QString& texto) {
        if (autorizado)
            return true;
        // SentenciaVigilada yields the line that needs the key, or empty when the text needs none.
        const QString linea = SentenciaVigilada(texto);
        if (linea.isEmpty())
            return true;
        const QString clave = ClaveAutorizacionScript();
        const auto respuesta = ui::dialogos().Entrada(
            QStringLiteral("Ingresa la Clave para permitir ejecutar este comando..") + QLatin1Char('\n') + linea,
            QStringLiteral("Atencion"), QString(), true);
        // An empty installation key never matches, not even an empty answer; the comparison
        // ignores case, and a dialog left without an answer fails.
        if (!clave.isEmpty() && respuesta && respuesta->compare(clave, Qt::CaseInsensitive) == 0) {
            autorizado = true;
            return true;
        }
        startup::MostrarMensaje(
            QStringLiteral("SE HA DETECTADO UN COMANDO DE ELIMINACION DE TABLA... NO ESTA PERMITIDO LA "
                           "EJECUCION DE ESTOS COMANDOS...") +
                QLatin1Char('\n') + QStringLiteral("OPERACION ABORTADA!!!"),
            16, QStringLiteral("ATENCION!"), 0);
        // A refusal marks the whole run aborted; both modes return before running anything.
        resultado.abortado = true;
        return false;
    }
    // Failure report of the statement-by-statement mode.
    void InformarFallo() {
        if (Errores().Count() > 0) {
            // Answering No stops the dialogs for the rest of the run, but failures are still
            // counted and shown in the progress text.
            if (mostrarErrores) {
                const int r = ui::dialogos().Mensaje(
                    QStringLiteral("Ocurrio el siguiente error ") + Errores().Item(0).Description +
                        QLatin1Char('\n') + QStringLiteral("- De continuar los errores, desea seguir visualizandolos?"),
                    ui::kSiNo, QStringLiteral("Atencion"));
                if (r == ui::kNo)
                    mostrarErrores = false;
            }
            Progreso(QStringLiteral("Ejecutando... ERROR"));
            ++resultado.fallidosUltimoCiclo;
        }
        Errores().Clear();
    }
    void MostrarPrimerError() {
        if (Errores().Count() > 0) {
            // Only the first description of the run is kept; the box is skipped while gSinAvisos
            // is set.
            if (resultado.primerError.isEmpty())
                resultado.primerError = Errores().Item(0).Description;
            if (!gSinAvisos)
                startup::MostrarMensaje(Errores().Item(0).Description, 0, QStringLiteral("ATENCION"), 0);
            ++resultado.fallidosUltimoCiclo;
        }
        Errores().Clear();
    }

    void PorSentencia(const QStringList& lineas);
    void PorLotes(const QStringList& lineas, LogScript& log);
};

void Corrida::PorSentencia(const QStringList& lineas) {
    // Everything is read and guarded first: a refused key runs nothing.
    struct Paso {
        bool correr = false;     // false: a handled line (progress text only)
        QString texto;           // the statement, or the progress text
        bool ultimo = false;     // the closing block
    };
    QList<Paso> pasos;
    QStringList bloque;
    bool primera = true;
    // Example: the lines "IF NOT EXISTS A", "x", "IF NOT EXISTS B" give the steps progress A,
    // progress x, run "IF NOT EXISTS A\nx", progress B, and after the loop the closing run of
    // block B.
    for (qsizetype n = 0; n < lineas.size(); ++n) {
        const QString linea = QuitarMarcaUtf8(lineas[n]);
        Progreso(QStringLiteral("Analizando Script ") + QString::number(0));
        // A line InsercionDeLinea recognises runs as its own step, with its markers replaced,
        // outside any block.
        const QString insercion = InsercionDeLinea(linea);
        if (!insercion.isEmpty()) {
            pasos.append({true, Marcadores(insercion)});
            continue;
        }
        // Lines beginning with go after trimming are dropped: here blocks are delimited by IF NOT
        // EXISTS, not by batch separators.
        if (Recortar(linea).startsWith(QLatin1String("go"), Qt::CaseInsensitive))
            continue;
        // An IF NOT EXISTS line closes the block collected so far and starts a new one; blank
        // lines join no block but still get a progress step.
        if (linea.left(13).compare(QLatin1String("IF NOT EXISTS"), Qt::CaseInsensitive) == 0) {
            if (!primera)
                pasos.append({true, bloque.join(QLatin1Char('\n'))});
            bloque = {linea};
        } else if (!EsBlanco(linea)) {
            bloque.append(linea);
        }
        pasos.append({false, QStringLiteral("Ejecutando... ") + kit::Texto().Cortar(linea, 100)});
        primera = false;
    }
    // Whatever remains is the closing block; it reports through MostrarPrimerError instead of
    // InformarFallo.
    if (!EsBlanco(bloque.join(QString())))
        pasos.append({true, bloque.join(QLatin1Char('\n')), true});
    // A guard pass over every runnable step happens before the first one runs.
    for (const Paso& p : pasos)
        if (p.correr && !PasaGuardia(p.texto))
            return;
    for (const Paso& p : pasos) {
        if (!p.correr) {
            ui::app().ProcesarEventos();
            Progreso(p.texto);
            continue;
        }
        Correr(p.texto);
        if (p.ultimo)
            MostrarPrimerError();
        else
            InformarFallo();
    }
}

void Corrida::PorLotes(const QStringList& lineasLeidas, LogScript& log) {
    QStringList lineas;
    qint32 lote = 0;
    // Separator lines only advance the progress counter; DividirLotes does the actual split of the
    // collected lines.
    for (qsizetype n = 0; n < lineasLeidas.size(); ++n) {
        const QString linea = QuitarMarcaUtf8(lineasLeidas[n]);
        Progreso(QStringLiteral("Analizando Script ") + QString::number(lote));
        if (EsSeparadorLote(linea))
            ++lote;
        lineas.append(linea);
        ui::app().ProcesarEventos();
    }
    const QStringList lotes = DividirLotes(lineas);
    const qsizetype ultimo = lotes.size() - 1;
    // Each batch is guarded whole, as the server will read it, before any runs.
    for (const QString& l : lotes)
        if (!PasaGuardia(Marcadores(l)))
            return;

    // Errors of SET NOCOUNT ON are shown and may become primerError, but the failure counter is
    // reset so they do not count as a batch.
    Correr(QStringLiteral("SET NOCOUNT ON"));
    MostrarPrimerError();
    resultado.fallidosUltimoCiclo = 0;

    // Each cycle reruns every batch and resets fallidosUltimoCiclo, so the result counts only the
    // last cycle's failures, while primerError keeps the first of all cycles.
    for (int ciclo = 1; ciclo <= kCiclos; ++ciclo) {
        bool otroCiclo = false;
        resultado.fallidosUltimoCiclo = 0;
        for (qsizetype i = 0; i <= ultimo; ++i) {
            QString lote = Marcadores(lotes[i]);
            ui::app().ProcesarEventos();
            // A non-empty FiltroLote restricts the run to batches containing it, ignoring case.
            if (!filtro.isEmpty() && !lote.contains(filtro, Qt::CaseInsensitive))
                continue;
            lote = ReescribirSsMaCuentas(lote, ruta, confidencial);
            // Progress counts from zero against the last index: five batches show 0 de 4 up to 4
            // de 4.
            Progreso(QStringLiteral("Ciclo: %1(%2 de %3)").arg(ciclo).arg(i).arg(ultimo));
            // Batches containing this marker, and blank ones, are never run.
            const bool utf16 = lote.contains(QString::fromUtf8("\xC3\xBF\xC3\xBE"));   // "ÿþ"
            bool correr = !utf16 && !EsBlanco(lote);
            // Batches mentioning FMT_ESTADISTICAFH wait for a second cycle, and batches
            // LoteConDrop flags run only in the first, so a repeated cycle does not run them
            // again.
            if (ciclo == 1 && lote.contains(QLatin1String("FMT_ESTADISTICAFH"), Qt::CaseInsensitive))
                correr = false;
            if (ciclo > 1 && LoteConDrop(lote))
                correr = false;
            if (correr) {
                Correr(lote);
                if (Errores().Count() > 0) {
                    const ado::Error e = Errores().Item(0);
                    ++resultado.fallidosUltimoCiclo;
                    if (resultado.primerError.isEmpty())
                        resultado.primerError = e.Description;
                    // Exempt native errors still count as failures and can become primerError, but
                    // they are not logged and do not raise registrados.
                    if (!NativoExento(e.NativeError)) {
                        log.Escribir(EntradaLogScript(ui::app().Ahora(), e.NativeError, e.Description, lote));
                        ++resultado.registrados;
                    }
                    // Native error 208 in any batch asks for another cycle; without one the loop
                    // ends after this cycle.
                    if (e.NativeError == 208)
                        otroCiclo = true;
                }
            }
            Errores().Clear();
            ui::app().ProcesarEventos();
        }
        if (!otroCiclo)
            break;
    }
}

class AbridorLogShell : public AbridorLog {
public:
    void Abrir(const QString& ruta) override { startup::AbrirConShell(ruta, true); }
};

}  // namespace

ScriptSinAvisos::ScriptSinAvisos() : anterior_(gSinAvisos) { gSinAvisos = true; }
ScriptSinAvisos::~ScriptSinAvisos() { gSinAvisos = anterior_; }

QString ClaveAutorizacionScript() {
    return ui::Instalacion().Valor(QStringLiteral("Seguridad"), QStringLiteral("ClaveAutorizacion"), QString());
}

ResultadoScript Ejecutar(const QString& RutaScript, QWidget* FormEstado, const QString& FiltroLote,
                         bool& BorradoAutorizado, bool PorSentencia) {
    Corrida c(RutaScript, FormEstado, FiltroLote, BorradoAutorizado);
    // An empty path returns the default result: not aborted, nothing logged, no log name.
    if (RutaScript.isEmpty())
        return c.resultado;
    c.inicio = ui::app().Ahora();
    // TEMP is used when set and not blank, otherwise the system's temporary folder; the file name
    // comes from the run's start time.
    QString temporal = qEnvironmentVariable("TEMP");
    if (EsBlanco(temporal))
        temporal = kit::Sistema().CarpetaTemporal();
    c.resultado.archivoLog = kit::Texto().CarpetaConBarra(temporal) + NombreLogScript(c.inicio);
    // Read for every path the account rewrite applies to.
    if (RutaScript.contains(QLatin1String("VISTAS"), Qt::CaseInsensitive) ||
        RutaScript.contains(QLatin1String("COMPLETO"), Qt::CaseInsensitive))
        c.confidencial = startup::Cfg(QStringLiteral("SS_Confidencialidad")).trimmed().compare(
                             QLatin1String("SI"), Qt::CaseInsensitive) == 0;

    // The log is opened before the script is read; the loop needs both, and its message names the
    // log first when both fail.
    LogScript log(c.resultado.archivoLog);
    QByteArray contenido;
    for (;;) {
        QFile archivo(RutaScript);
        if (log.Abierto() && archivo.open(QIODevice::ReadOnly)) {
            contenido = archivo.readAll();
            break;
        }
        const QString que = log.Abierto() ? QStringLiteral("No se puede leer el script ") + RutaScript
                                          : QStringLiteral("No se puede crear el archivo ") + c.resultado.archivoLog;
        const int r = startup::AvisoError(startup::ErrorRutina{53, que, QStringLiteral("Ejecutar")}, startup::kBotonesAviso,
                                          QStringLiteral("Ejecutar"));
        // Retry repeats both opens; Ignore goes on with empty content; any other answer aborts the
        // run.
        if (r == ui::kReintentar)
            continue;
        if (r == ui::kIgnorar)
            break;
        c.resultado.abortado = true;
        return c.resultado;
    }
    const QStringList lineas = LineasDelArchivo(contenido);
    // Statement mode returns here, so the closing notice and the log opening belong to batch mode
    // only.
    if (PorSentencia) {
        c.PorSentencia(lineas);
        return c.resultado;
    }
    c.PorLotes(lineas, log);
    // The notice needs logged failures, no live ScriptSinAvisos, and a startup parameter other
    // than Automatica.
    if (c.resultado.registrados > 0 && !gSinAvisos &&
        startup::gParametroAdicional.trimmed().compare(QLatin1String("Automatica"), Qt::CaseInsensitive) != 0) {
        startup::MostrarMensaje(QStringLiteral("Se detectaron errores, consulte el archivo ") + c.resultado.archivoLog,
                                0, QStringLiteral("ATENCION"), 2);
        // The log opens through the AbridorLog in force: a test's replacement, or the shell opener
        // by default.
        ui::Vigente<AbridorLog, AbridorLogShell>().Abrir(c.resultado.archivoLog);
    }
    return c.resultado;
}

}  // namespace audit
