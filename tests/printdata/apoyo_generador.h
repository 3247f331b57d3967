#pragma once
// A demo program folder with the database object open on it and the login
// state the voucher print-data builder reads, and the builder's rows read back.
#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ui/regional.h"
#include "printdata/generador_comprobantes.h"
#include "startup/estado_inicio.h"
#include "startup/frm_acceso.h"
#include "support/entorno_prueba.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prueba {

class GeneradorConDemo : public PruebaConDemo {
protected:
    static QString Puesto() { return QStringLiteral("EQUIPO-CAJA1|ANA"); }

    void SetUp() override {
        PruebaConDemo::SetUp();
        ui::EstablecerRegional(ui::Regional());
        startup::ReiniciarEstadoInicio();
        startup::gSeccionPC = Puesto();
        startup::gCantidadDecimales = QStringLiteral("2");
        db::ReiniciarInstanciasDB();
        db::gDB().OpenServerADODB(false, 3, EntornoPrueba::CadenaConexion(), false, true, startup::VentanaAcceso);
        ASSERT_TRUE(db::gDB().gOpenFlag);
    }
    void TearDown() override {
        db::ReiniciarInstanciasDB();
        startup::ReiniciarEstadoInicio();
        PruebaConDemo::TearDown();
    }

    // The dispatcher's call for one voucher: complement "0", empty ranges and lists.
    QString Generar(const QString& tc, const QString& id, bool acumular = false, qint16 lineasTitulo = 3,
                    const QString& idTarea = QString()) {
        QString TC = tc, suc = id.left(4), num = id.mid(4, 8), letra = id.mid(12, 1), desde = QStringLiteral("0");
        QString hs, hn, hl, hc, tarea = idTarea;
        QList<qint64> ids;
        QStringList lista;
        QVariant acum(acumular);
        printdata::GeneraAuxiliarComprobantes(TC, suc, num, letra, desde, lineasTitulo, hs, hn, hl, hc, ids, lista,
                                              tarea, acum);
        return TC;
    }

    void Ejecutar(const QString& sql) {
        db::gDB().EjecutaConsultaSQL(sql);
        ASSERT_TRUE(db::gDB().gCnn->errors().Empty()) << sql.toStdString();
    }

    // Sets a setting of TA_CONFIGURACION; a null value removes the key.
    void Configurar(const QString& clave, const char* valor) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QLatin1Char('\''));
        if (valor)
            Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('") + clave +
                     QStringLiteral("', '") + QString::fromUtf8(valor) + QStringLiteral("')"));
    }

    // Each row of a query as its columns joined by "|" (Null as "~").
    QStringList Filas(const QString& sql) {
        ado::Recordset rs;
        EXPECT_TRUE(rs.Open(sql, *db::gDB().gCnn)) << sql.toStdString();
        QStringList filas;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Valor(i);
                c << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("~"));
            }
            filas << c.join(QLatin1Char('|'));
        }
        return filas;
    }

    // The workstation's rows in print order: kind, title and the printable columns.
    QStringList Renglones(const QString& puesto = Puesto()) {
        return Filas(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Tipo, Seccion, Columna1, Columna2, "
                                    "Columna3, Columna4, Columna5, Columna6, Columna7, Columna8, Columna9, Columna10, "
                                    "Columna11, Columna12, Columna13, Columna14, Columna15, Columna16, Columna17, "
                                    "PieDePagina, CANTIDAD_ORIGEN FROM AUX_MV_CPTE WHERE Usuario = '") +
                     puesto + QStringLiteral("' ORDER BY ID"));
    }
    // The voucher-wide columns, one line per distinct value set.
    QStringList ColumnasComprobante(const QString& id) {
        return Filas(QStringLiteral("SELECT DISTINCT Encabezado, FormaDePago, IMPORTEENLETRAS FROM AUX_MV_CPTE "
                                    "WHERE Usuario = '") +
                     Puesto() + QStringLiteral("' AND IdComprobante = '") + id + QLatin1Char('\''));
    }
};

}  // namespace prueba
