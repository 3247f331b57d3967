// vqdemo: creates the demo program folder (databases and installation files).
#include "demo/generador.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

namespace {

// The program prints this text for help, for an unknown option and when --carpeta is missing.
constexpr const char* kUso =
    "Uso: vqdemo --carpeta CARPETA [--audit-rows N] [--semilla S] [--vigente]\n"
    "Crea en CARPETA las bases DEMO.sqlite y VQ_ESTADISTICAS.sqlite (reemplazándolas)\n"
    "y copia vqauditoria.ini y Kr517tx.INI.\n"
    "  --carpeta CARPETA   carpeta del programa donde se crea la demo\n"
    "  --audit-rows N      filas de ss_auditoria (por defecto 50000)\n"
    "  --semilla S         semilla de los datos generados (por defecto 20261214)\n"
    "  --vigente           no crea nada: sale con 0 si la demo de CARPETA se creó con los\n"
    "                      archivos de la demo actuales, con 1 si falta o es de otra versión\n";

// The text is converted to the local 8-bit encoding for the console; no newline is added.
void Escribir(std::FILE* destino, const QString& texto) {
    const QByteArray bytes = texto.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), destino);
}

// Returning the code lets callers write `return Error(...)`. Usage errors use 2, failed creation
// uses 1.
int Error(const QString& mensaje, int codigo) {
    Escribir(stderr, QStringLiteral("vqdemo: ") + mensaje + QLatin1Char('\n'));
    return codigo;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Removes the program's own name, leaving only the options.
    args.removeFirst();

    // Options not given keep their defaults. `referencia` stays invalid, so the generated dates
    // follow the application's clock.
    demo::OpcionesDemo opciones;
    bool soloComprobar = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Options are handled in order: help exits 0 unless an earlier option already failed.
        if (a == QLatin1String("--ayuda") || a == QLatin1String("--help") || a == QLatin1String("-h")) {
            Escribir(stdout, QString::fromUtf8(kUso));
            return 0;
        }
        if (a == QLatin1String("--vigente")) {
            soloComprobar = true;
            continue;
        }
        const bool conValor =
            a == QLatin1String("--carpeta") || a == QLatin1String("--audit-rows") || a == QLatin1String("--semilla");
        if (!conValor) return Error(QStringLiteral("opción desconocida: %1\n").arg(a) + QString::fromUtf8(kUso), 2);
        // A value option that comes last has no value. Otherwise the next argument is taken as its
        // value, even if it begins with "--".
        if (i + 1 >= args.size()) return Error(QStringLiteral("falta el valor de %1").arg(a), 2);
        const QString valor = args[++i];
        if (a == QLatin1String("--carpeta")) {
            opciones.carpeta = valor;
        } else if (a == QLatin1String("--audit-rows")) {
            bool ok = false;
            // toInt fails on non-numeric text and on overflow; 0 is accepted.
            opciones.filasAuditoria = valor.toInt(&ok);
            if (!ok || opciones.filasAuditoria < 0)
                return Error(QStringLiteral("--audit-rows necesita un número entero no negativo: %1").arg(valor), 2);
        } else {
            bool ok = false;
            // toUInt rejects "-5" and anything above 4294967295.
            opciones.semilla = valor.toUInt(&ok);
            if (!ok) return Error(QStringLiteral("--semilla necesita un número entero no negativo: %1").arg(valor), 2);
        }
    }
    // Checked after the loop, so --carpeta may appear anywhere on the line.
    if (opciones.carpeta.isEmpty()) return Error(QStringLiteral("falta --carpeta\n") + QString::fromUtf8(kUso), 2);
    // Only checks, creates nothing: exit 0 when the folder is current, 1 otherwise.
    if (soloComprobar) return demo::DemoVigente(opciones.carpeta) ? 0 : 1;

    QElapsedTimer reloj;
    reloj.start();
    QString error;
    if (!demo::CrearBasesDemo(opciones, &error)) return Error(error, 1);
    // The elapsed milliseconds are shown in seconds with one decimal; for example, 12345 ms prints
    // as "12.3".
    Escribir(stdout, QStringLiteral("Demo creada en %1: DEMO.sqlite con %2 filas de auditoría y VQ_ESTADISTICAS.sqlite "
                                    "(%3 s)\n")
                         .arg(QDir(opciones.carpeta).absolutePath())
                         .arg(opciones.filasAuditoria)
                         .arg(QString::number(reloj.elapsed() / 1000.0, 'f', 1)));
    return 0;
}
