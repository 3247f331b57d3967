#pragma once
// A program folder whose installation file names the SQLite ODBC driver, and
// the backend opened on a SQLite file there, as an SQL Server connection.
#include "platform/ado/odbc/odbc_backend.h"
#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ado::prueba {

class CarpetaOdbc {
public:
    explicit CarpetaOdbc(const QByteArray& instalacion = "[ODBC]\nSqlServerDriver=SQLite3\n")
        : app_(Crear(dir_)) {
        Escribir(instalacion);
    }
    void Escribir(const QByteArray& instalacion) {
        QFile f(dir_.filePath(QStringLiteral("vqauditoria.ini")));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(instalacion);
    }
    QString Ruta(const QString& nombre) const { return dir_.filePath(nombre); }

    // SQLOLEDB parameters for the SQLite file `archivo` in the folder.
    ParametrosConexion Parametros(const QString& archivo = QStringLiteral("prueba.sqlite")) const {
        ParametrosConexion p;
        p.proveedor = QStringLiteral("SQLOLEDB.1");
        p.servidor = QStringLiteral("local");
        p.base = Ruta(archivo);
        p.usuario = QStringLiteral("auditor");
        p.clave = QStringLiteral("Cl4ve-Secreta");
        return p;
    }

private:
    static std::unique_ptr<ui::Aplicacion> Crear(const QTemporaryDir& dir) {
        auto a = std::make_unique<ui::AplicacionPrueba>();
        a->carpetaPrograma = dir.path();
        return a;
    }
    QTemporaryDir dir_;
    ui::AplicacionInstalada app_;
};

// The connection string of a new SQLite file `archivo` of the installed
// program folder reached through ODBC as an SQL Server database; the
// installation file there is written to name the SQLite ODBC driver.
inline QString CadenaOdbcSqlite(const QString& archivo) {
    const QString carpeta = ui::app().CarpetaPrograma();
    QFile f(carpeta + QStringLiteral("/vqauditoria.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("[ODBC]\nSqlServerDriver=SQLite3\n");
    return QStringLiteral("Provider=SQLOLEDB.1;Server=local;Database=%1/%2;UID=auditor;PWD=Cl4ve-Secreta;")
        .arg(carpeta, archivo);
}

inline QString Textos(const Errors& e) {
    QString s;
    for (const Error& x : e.Lista())
        s += QStringLiteral("[%1 %2 %3] %4\n").arg(x.Number).arg(x.NativeError).arg(x.SQLState, x.Description);
    return s;
}

}  // namespace ado::prueba
