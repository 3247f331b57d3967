#pragma once
// A private CUPS scheduler for a test: its own configuration, spool and unix
// socket under a temporary folder, a queue (more when asked) that keeps every
// job's PDF as the printer received it (its title and options beside it; the
// scheduler keeps the document the program sent), and the process's CUPS
// client pointing at it (without a default printer). It stops when the object
// goes, also after a failed check, and the client points back where it did.
#include "support/cliente_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cups/cups.h>
#include <utility>

namespace prueba {

class PlanificadorCups {
public:
    // The queue's name; cups-filters' generic PDF printer: the job reaches the
    // printer as PDF, copies made by the filter chain.
    static constexpr const char* kCola = "VQPDF";
    // The second queue: the same printer with the page cups-filters ships: A4 printable but for
    // 6,35 mm at the sides and 12,7 mm at the top and bottom, as a real
    // printer has edges it cannot print on.
    static constexpr const char* kColaConBordes = "VQPDF_Bordes";
    // The same printer as cups-filters ships it, Letter by default, as a
    // workstation that never chose its paper has it.
    static constexpr const char* kColaCarta = "VQPDF_Carta";

    // `conBordes`, `conCarta`: with those queues too.
    explicit PlanificadorCups(bool conBordes = false, bool conCarta = false)
        : conBordes_(conBordes),
          conCarta_(conCarta),
          anterior_(qEnvironmentVariableIsSet("CUPS_SERVER") ? qgetenv("CUPS_SERVER") : QByteArray()) {
        motivo_ = Iniciar();
    }
    ~PlanificadorCups() {
        Apagar();
        ApuntarCups(anterior_);
    }
    PlanificadorCups(const PlanificadorCups&) = delete;
    PlanificadorCups& operator=(const PlanificadorCups&) = delete;

    // Empty when the scheduler runs with its queue; else why it could not.
    const QString& Motivo() const { return motivo_; }
    QString Socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }

    // Forgets the jobs received so far.
    void VaciarSalida() const {
        for (const QString& t : Trabajos()) QFile::remove(t);
    }

    // The PDFs the queue received, in job order.
    QStringList Trabajos() const {
        QStringList r;
        const QDir salida(dir_.filePath(QStringLiteral("salida")));
        QStringList nombres = salida.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
        std::sort(nombres.begin(), nombres.end(), [](const QString& a, const QString& b) {
            return a.mid(4).chopped(4).toInt() < b.mid(4).chopped(4).toInt();
        });
        for (const QString& n : nombres) r << salida.filePath(n);
        return r;
    }

    // Waits, up to the deadline, until the queue holds no pending job and has
    // handed `cantidad` jobs to the printer. Empty on success, else what is
    // pending or what the scheduler logged.
    QString EsperarTrabajos(int cantidad, int segundos = 120) const {
        QDeadlineTimer limite(std::chrono::seconds{segundos});
        for (;;) {
            QProcess lpstat;
            lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), Socket(), QStringLiteral("-o")});
            lpstat.waitForFinished(30000);
            const QString pendientes = QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
            if (pendientes.isEmpty() && Trabajos().size() >= cantidad) return {};
            if (limite.hasExpired())
                return QStringLiteral("trabajos recibidos: %1 de %2; pendientes: %3; registro: %4")
                    .arg(Trabajos().size())
                    .arg(cantidad)
                    .arg(pendientes, Registro());
            QThread::msleep(200);   // an outside process: poll its state
        }
    }

    // The title the spooler had for the job whose PDF is `trabajo`.
    static QString TituloDe(const QString& trabajo) {
        QFile f(trabajo.chopped(4) + QStringLiteral(".titulo"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The options the job reached the printer with ("media=A4 ...").
    static QString OpcionesDe(const QString& trabajo) {
        QFile f(trabajo.chopped(4) + QStringLiteral(".opciones"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The document of the job as the scheduler received it from the program,
    // before its filters fitted it to the printer's paper.
    QString DocumentoRecibido(const QString& trabajo) const {
        const int id = QFileInfo(trabajo).completeBaseName().mid(4).toInt();
        return dir_.filePath(QStringLiteral("spool/d%1-001").arg(id, 5, 10, QLatin1Char('0')));
    }
    // The value of one of them ("media"); empty when the job has none.
    static QString OpcionDe(const QString& trabajo, const QString& nombre) {
        for (const QString& o : OpcionesDe(trabajo).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (o.startsWith(nombre + QLatin1Char('='))) return o.mid(nombre.size() + 1);
        return {};
    }

    // Makes `cola` the spooler's default printer. Empty on success.
    QString Predeterminar(const char* cola) const {
        QProcess lpadmin;
        lpadmin.setProcessChannelMode(QProcess::MergedChannels);
        lpadmin.start(QStringLiteral("lpadmin"), {QStringLiteral("-h"), Socket(), QStringLiteral("-d"), QString::fromLatin1(cola)});
        if (lpadmin.waitForFinished(60000) && lpadmin.exitCode() == 0) return {};
        return QStringLiteral("lpadmin -d %1: %2").arg(QLatin1String(cola), QString::fromUtf8(lpadmin.readAll()));
    }

    // Makes `cola` refuse every job from now on, with `motivo` as its
    // administrator's reason (cupsreject); Aceptar takes jobs again. Empty on
    // success.
    QString Rechazar(const char* cola, const QString& motivo) const {
        return Operar(IPP_OP_CUPS_REJECT_JOBS, cola, motivo);
    }
    QString Aceptar(const char* cola) const { return Operar(IPP_OP_CUPS_ACCEPT_JOBS, cola); }

    // Stops `cola` ("cupsdisable"), with `motivo` as its administrator's
    // reason: it still takes jobs and keeps them; Reanudar prints them. Empty
    // on success.
    QString Parar(const char* cola, const QString& motivo) const { return Operar(IPP_OP_PAUSE_PRINTER, cola, motivo); }
    QString Reanudar(const char* cola) const { return Operar(IPP_OP_RESUME_PRINTER, cola); }
    // Removes `cola` from the spooler. Empty on success.
    QString Quitar(const char* cola) const { return Operar(IPP_OP_CUPS_DELETE_PRINTER, cola); }
    // Ends the scheduler, as a spooler that went down: the client keeps
    // pointing at its socket, where nothing answers now.
    void Apagar() {
        if (cupsd_.state() == QProcess::NotRunning) return;
        Senal(SIGCONT);   // a stopped one ends too
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }
    // Stops the scheduler as a stuck one is (SIGSTOP): its socket still takes
    // connections and requests, and nothing answers; Continuar lets it go on.
    void Suspender() const { Senal(SIGSTOP); }
    void Continuar() const { Senal(SIGCONT); }
    // Kills the scheduler at once (SIGKILL), as a crash does (from any
    // thread: its process is reaped where it was started).
    void Matar() const { Senal(SIGKILL); }

    // Sends a job of this same user to `cola`, as another program would, on a
    // connection of its own (from any thread): its id, 0 when it was not
    // taken. `retenido`: the job is held until released.
    int OtroTrabajo(const char* cola, bool retenido = false) const {
        const QString texto = dir_.filePath(QStringLiteral("otro.txt"));
        if (!Escribir(texto, "Otro programa del mismo usuario\n")) return 0;
        http_t* http = Conectar();
        if (!http) return 0;
        cups_option_t* opciones = nullptr;
        const int cantidad = retenido ? cupsAddOption("job-hold-until", "indefinite", 0, &opciones) : 0;
        const int id = cupsPrintFile2(http, cola, QFile::encodeName(texto).constData(), "Otro programa", cantidad,
                                      opciones);
        cupsFreeOptions(cantidad, opciones);
        httpClose(http);
        return id;
    }
    // Cancels job `id` of `cola` (from any thread). True when done.
    bool Cancelar(const char* cola, int id) const {
        http_t* http = Conectar();
        if (!http) return false;
        const bool hecho = cupsCancelJob2(http, cola, id, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        httpClose(http);
        return hecho;
    }
    // The state of job `id` as the scheduler keeps it (IPP_JSTATE_*), 0 when
    // it does not say.
    int EstadoTrabajo(int id) const {
        http_t* http = Conectar();
        if (!http) return 0;
        ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(id);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ipp_t* respuesta = cupsDoRequest(http, pedido, "/");
        ipp_attribute_t* a = respuesta ? ippFindAttribute(respuesta, "job-state", IPP_TAG_ENUM) : nullptr;
        const int estado = a ? ippGetInteger(a, 0) : 0;
        ippDelete(respuesta);
        httpClose(http);
        return estado;
    }

    // The ids of the jobs the queues keep, not yet handed to the printer
    // ("VQPDF-3"...).
    QStringList Pendientes() const {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), Socket(), QStringLiteral("-o")});
        lpstat.waitForFinished(30000);
        QStringList ids;
        for (const QString& linea : QString::fromUtf8(lpstat.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!linea.trimmed().isEmpty()) ids << linea.section(QLatin1Char(' '), 0, 0);
        return ids;
    }

    QString Registro() const {
        QFile f(dir_.filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).right(2000) : QString();
    }

private:
    void Senal(int senal) const {
        if (cupsd_.state() != QProcess::NotRunning) ::kill(pid_t(cupsd_.processId()), senal);
    }
    // An administrator's operation on `cola`, as cupsreject, cupsaccept,
    // cupsdisable, cupsenable and lpadmin -x make it, on a connection of its
    // own (from any thread). Empty on success.
    QString Operar(ipp_op_t operacion, const char* cola, const QString& motivo = QString()) const {
        http_t* http = Conectar();
        if (!http) return QStringLiteral("sin conexión con el planificador");
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", cola);
        ipp_t* pedido = ippNewRequest(operacion);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        if (!motivo.isEmpty())
            ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_TEXT, "printer-state-message", nullptr,
                         motivo.toUtf8().constData());
        ippDelete(cupsDoRequest(http, pedido, "/admin/"));
        const QString error =
            cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE ? QString() : QString::fromUtf8(cupsLastErrorString());
        httpClose(http);
        return error;
    }
    http_t* Conectar() const {
        return httpConnect2(Socket().toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                            10000, nullptr);
    }

    static bool Escribir(const QString& ruta, const QByteArray& texto, QFile::Permissions permisos = {}) {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size()) return false;
        f.close();
        return permisos == QFile::Permissions() || f.setPermissions(permisos);
    }

    QString Iniciar() {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"),
                                                                                   QStringLiteral("/sbin")});
        if (cupsd.isEmpty()) return QStringLiteral("cupsd no está instalado (paquete cups)");
        const QString ppd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");
        if (!QFile::exists(ppd)) return QStringLiteral("falta %1 (paquete cups-filters)").arg(ppd);
        if (QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
            return QStringLiteral("lpadmin no está instalado (paquete cups-client)");
        if (!dir_.isValid()) return QStringLiteral("no se pudo crear la carpeta temporal");
        // The filters run as the scheduler's unprivileged user: they must reach
        // the folder (only the backend writes in it).
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        // A unix socket path is short: the temporary folder must be too.
        if (Socket().toUtf8().size() >= 100) return QStringLiteral("la ruta del socket es demasiado larga");
        const QDir d(dir_.path());
        for (const char* sub : {"conf", "spool", "cache", "state", "log", "salida", "bin/backend"})
            if (!d.mkpath(QString::fromLatin1(sub))) return QStringLiteral("no se pudo crear %1").arg(QLatin1String(sub));
        // The system's filters, and a backend of our own that keeps each job
        // in the queue's folder (cups-pdf reads its settings from /etc/cups only).
        for (const char* sub : {"filter", "daemon", "cgi-bin", "monitor", "notifier"}) {
            const QString destino = QStringLiteral("/usr/lib/cups/") + QLatin1String(sub);
            if (QFileInfo::exists(destino)) QFile::link(destino, d.filePath(QStringLiteral("bin/") + QLatin1String(sub)));
        }
        const QByteArray backend =
            "#!/bin/sh\n"
            "# Keeps each job's document as job-<id>.pdf in the folder of the device URI,\n"
            "# its title as job-<id>.titulo and its options as job-<id>.opciones.\n"
            "if [ $# -eq 0 ]; then echo 'direct vqpdf \"Unknown\" \"VQ PDF\"'; exit 0; fi\n"
            "dir=\"${DEVICE_URI#vqpdf:}\"\n"
            "printf '%s' \"$3\" > \"$dir/job-$1.titulo\" || exit 1\n"
            "printf '%s' \"$5\" > \"$dir/job-$1.opciones\" || exit 1\n"
            "if [ -n \"$6\" ]; then cp \"$6\" \"$dir/job-$1.tmp\"; else cat > \"$dir/job-$1.tmp\"; fi || exit 1\n"
            "mv \"$dir/job-$1.tmp\" \"$dir/job-$1.pdf\"\n";
        // Only its owner may run it: the scheduler then runs it as its own user.
        if (!Escribir(d.filePath(QStringLiteral("bin/backend/vqpdf")), backend,
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QStringLiteral("no se pudo escribir el backend de la cola");
        const QByteArray p = dir_.path().toUtf8();
        const QByteArray conf = "Listen " + Socket().toUtf8() +
                                "\nLogLevel warn\nWebInterface No\nBrowsing No\nPreserveJobFiles Yes\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        const QByteArray archivos = "ServerRoot " + p + "/conf\nServerBin " + p + "/bin\nRequestRoot " + p +
                                    "/spool\nTempDir " + p + "/spool\nCacheDir " + p + "/cache\nStateDir " + p +
                                    "/state\nAccessLog " + p + "/log/access_log\nErrorLog " + p +
                                    "/log/error_log\nPageLog " + p +
                                    "/log/page_log\nDataDir /usr/share/cups\nFileDevice No\n";
        if (!Escribir(d.filePath(QStringLiteral("conf/cupsd.conf")), conf) ||
            !Escribir(d.filePath(QStringLiteral("conf/cups-files.conf")), archivos))
            return QStringLiteral("no se pudo escribir la configuración de cupsd");

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("conf/cupsd.conf")),
                             QStringLiteral("-s"), d.filePath(QStringLiteral("conf/cups-files.conf"))});
        if (!cupsd_.waitForStarted(10000)) return QStringLiteral("cupsd no arrancó: %1").arg(cupsd_.errorString());
        QDeadlineTimer limite(std::chrono::seconds{30});
        while (!QFileInfo::exists(Socket())) {
            if (cupsd_.state() == QProcess::NotRunning || limite.hasExpired())
                return QStringLiteral("cupsd no abrió su socket: %1 %2")
                    .arg(QString::fromUtf8(cupsd_.readAll()), Registro());
            QThread::msleep(50);
        }
        // A PDF printer has no unprintable edge: A4 printable to the paper's
        // edge, so the report keeps the margins it was drawn with.
        QFile generico(ppd);
        if (!generico.open(QIODevice::ReadOnly)) return QStringLiteral("no se pudo leer %1").arg(ppd);
        QByteArray textoPpd = generico.readAll();
        textoPpd.replace("*ImageableArea A4/A4: \"18 36 577 806\"", "*ImageableArea A4/A4: \"0 0 595 842\"");
        const QString ppdCola = d.filePath(QStringLiteral("conf/vqpdf.ppd"));
        if (!Escribir(ppdCola, textoPpd)) return QStringLiteral("no se pudo escribir el PPD de la cola");
        for (const auto& [cola, ppdDe] :
             {std::pair{kCola, ppdCola}, std::pair{kColaConBordes, ppd}, std::pair{kColaCarta, ppd}}) {
            if ((cola == kColaConBordes && !conBordes_) || (cola == kColaCarta && !conCarta_)) continue;
            QStringList argumentos = {QStringLiteral("-h"), Socket(), QStringLiteral("-p"), QString::fromLatin1(cola),
                                      QStringLiteral("-E"), QStringLiteral("-v"),
                                      QStringLiteral("vqpdf:") + d.filePath(QStringLiteral("salida")),
                                      QStringLiteral("-P"), ppdDe};
            if (cola != kColaCarta) argumentos << QStringLiteral("-o") << QStringLiteral("PageSize=A4");
            QProcess lpadmin;
            lpadmin.setProcessChannelMode(QProcess::MergedChannels);
            lpadmin.start(QStringLiteral("lpadmin"), argumentos);
            if (!lpadmin.waitForFinished(60000) || lpadmin.exitCode() != 0)
                return QStringLiteral("lpadmin no creó la cola %1: %2 %3")
                    .arg(QLatin1String(cola), QString::fromUtf8(lpadmin.readAll()), Registro());
        }
        ApuntarCups(Socket().toUtf8());
        return {};
    }

    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/vqcups-XXXXXX")};
    QProcess cupsd_;
    bool conBordes_ = false;
    bool conCarta_ = false;
    QString motivo_;
    QByteArray anterior_;   // null: CUPS_SERVER was not set
};

}  // namespace prueba
