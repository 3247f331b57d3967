#pragma once
// Records of the kitchen-printer table for tests: this workstation's key and
// a Comanderas.cfg written byte for byte into the test's program folder.
#include "platform/kit/sistema.h"
#include "printing/comanderas.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace prueba {

inline QString EstacionActual() {
    const kit::Sistema s;
    return s.NombreEquipo() + QLatin1Char('|') + s.UsuarioEquipo();
}

// A record with every switch off unless given.
inline printing::RegistroComandera Comandera(const QString& clave, const QString& nombre,
                                             const QString& puerto = QStringLiteral("COM1")) {
    printing::RegistroComandera r;
    r.Clave = clave;
    r.Nombre = nombre;
    r.Puerto = puerto;
    r.FinLinea = QStringLiteral("\r\n");
    return r;
}

inline QByteArray Bytes(const QList<printing::RegistroComandera>& registros) {
    QByteArray b;
    for (const printing::RegistroComandera& r : registros) b += r.Bytes();
    return b;
}

inline void EscribirArchivo(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(ruta);
    ASSERT_EQ(f.write(contenido), contenido.size());
}

}  // namespace prueba
