#pragma once
// A demo program folder (also the temporary folder) with the database object
// open on it, and helpers to read the database back.
#include "audit/apoyo_consultas.h"
#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "startup/estado_inicio.h"
#include "startup/frm_acceso.h"
#include "support/entorno_prueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace prueba {

class AuditConDemo : public PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        startup::ReiniciarEstadoInicio();
        db::ReiniciarInstanciasDB();
        db::gDB().OpenServerADODB(false, 3, EntornoPrueba::CadenaConexion(), false, true, startup::VentanaAcceso);
        ASSERT_TRUE(db::gDB().gOpenFlag);
        db::gDB().gDBName = QStringLiteral("Demo");
    }
    void TearDown() override {
        db::ReiniciarInstanciasDB();
        PruebaConDemo::TearDown();
    }
    // The first column of every row of a query.
    QStringList Columna(const QString& sql) { return ColumnaDeConsulta(sql); }
    bool ExisteObjeto(const QString& nombre) { return ExisteObjetoEnBase(nombre); }
    QString Escribir(const QString& nombre, const QByteArray& contenido) {
        const QString ruta = entorno().Ruta(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
};

}  // namespace prueba
