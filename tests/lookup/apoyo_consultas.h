#pragma once
// A demo program folder with the database object open on it, a fresh shared
// lookup object and helpers to make small tables and mask files.
#include "db/db_dll.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/ado/recordset.h"
#include "startup/estado_inicio.h"
#include "startup/mascaras_consultas.h"
#include "support/entorno_prueba.h"

#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prueba {

class ConsultasConDemo : public PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        startup::ReiniciarEstadoInicio();
        db::ReiniciarInstanciasDB();
        startup::ReemplazarConsultas(nullptr);
        db::gDB().OpenServerADODB(false, 3, EntornoPrueba::CadenaConexion(), false, true);
        ASSERT_TRUE(db::gDB().gOpenFlag);
        db::gDB().gDBName = QStringLiteral("Demo");
    }
    void TearDown() override {
        startup::ReemplazarConsultas(nullptr);
        db::ReiniciarInstanciasDB();
        PruebaConDemo::TearDown();
    }
    void Ejecutar(const QString& sql) {
        QString s = sql;
        db::gDB().EjecutaConsultaSQL(s);
        ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(sql);
    }
    // Every row of a query, its cells joined by "|".
    QStringList Filas(const QString& sql) {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(sql, rs);
        QStringList r;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.FieldCount(); ++i) celdas << rs.Valor(i).toString().trimmed();
            r << celdas.join(QLatin1Char('|'));
        }
        return r;
    }
    // The mask file of the folder: the defaults, then `extra` records.
    QString Mascaras(const QList<startup::RegistroMascaraConsulta>& extra = {}) {
        const QString ruta = entorno().Ruta(QStringLiteral("consultas.qxv"));
        EXPECT_TRUE(startup::CrearMascaraConsultas(ruta));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::Append));
        for (const auto& r : extra) f.write(startup::CodificarMascara(r));
        return ruta;
    }
    void Configurar(const QString& clave, const QString& valor) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QStringLiteral("'"));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('") + clave +
                 QStringLiteral("', '") + valor + QStringLiteral("')"));
    }
};

}  // namespace prueba
