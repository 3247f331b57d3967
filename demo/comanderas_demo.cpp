// The demo workstation's records of the kitchen-printer table: 910 bytes
// each, Windows-1252 texts filled with blanks to their widths.
#include "demo/comandas_demo.h"

#include "platform/kit/sistema.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

namespace demo {

namespace {

// Field widths in stored order; a record is their texts filled out.
QByteArray Registro(const QStringList& campos) {
    static constexpr int kAnchos[] = {254, 150, 5, 2, 1, 150, 1, 150, 1, 1, 1, 150, 1, 20, 20, 1, 2};
    QStringEncoder ansi("windows-1252");
    QByteArray r;
    for (int i = 0; i < int(std::size(kAnchos)); ++i) {
        const QString texto = i < campos.size() ? campos[i] : QString();
        QByteArray campo = ansi.isValid() ? QByteArray(ansi.encode(texto)) : texto.toLatin1();
        campo = campo.left(kAnchos[i]);
        campo.append(kAnchos[i] - campo.size(), ' ');
        r.append(campo);
    }
    return r;
}

}  // namespace

bool EscribirComanderasDemo(const QString& carpeta, QString* error) {
    const kit::Sistema sistema;
    const QString estacion = sistema.NombreEquipo() + QLatin1Char('|') + sistema.UsuarioEquipo();
    const QString fin = QStringLiteral("\r\n");
    // Key, name, port, -, header 1 (blank: the company), header 2, voucher
    // line, name line, footer, -, price on its own line, end.
    const QByteArray contenido =
        Registro({estacion, QStringLiteral("COCINA"), QStringLiteral("COM9"), QString(), QStringLiteral("S"), QString(),
                  QStringLiteral("S"), QStringLiteral("Cocina"), QStringLiteral("S"), QStringLiteral("S"),
                  QStringLiteral("S"), QStringLiteral("¡Gracias por su visita!"), QString(), QString(), QString(),
                  QStringLiteral("S"), fin}) +
        Registro({estacion, QStringLiteral("BARRA"), QStringLiteral("COM9"), QString(), QStringLiteral("S"), QString(),
                  QStringLiteral("S"), QStringLiteral("Barra"), QStringLiteral("S"), QStringLiteral("N"),
                  QStringLiteral("N"), QString(), QString(), QString(), QString(), QStringLiteral("N"), fin});
    QSaveFile archivo(QDir(carpeta).filePath(QStringLiteral("Comanderas.cfg")));
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() || !archivo.commit()) {
        if (error) *error = QStringLiteral("No se pudo escribir %1").arg(archivo.fileName());
        return false;
    }
    return true;
}

}  // namespace demo
