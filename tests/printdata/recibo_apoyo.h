#pragma once
// The receipt print-data builder over the demo database: the dispatcher's
// call for one receipt or payment order, and its rows read back.
#include "printdata/apoyo_generador.h"
#include "printdata/recibo_generador.h"

namespace prueba {

class RecibosConDemo : public GeneradorConDemo {
protected:
    // The builder's call; returns the formula list it left.
    QStringList Recibo(const QString& tc, const QString& id, const QString& cuenta = QString(), qint32 copias = 1,
                       qint32 items = -1, QStringList formulas = QStringList{QString()}) {
        QString TC = tc, suc = id.left(4), num = id.mid(4, 8), letra = id.mid(12, 1), c = cuenta;
        printdata::GeneraAuxiliarRecibo_PagoCobranza(TC, suc, num, letra, c, formulas, copias, items);
        EXPECT_EQ(TC, tc);
        return formulas;
    }

    // The receipt rows in print order: TC, Tipo and COLUMNA1 to COLUMNA13.
    QStringList FilasRecibo(const QString& puesto = Puesto()) {
        return Filas(QStringLiteral("SELECT TC, Tipo, Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, "
                                    "Columna7, Columna8, Columna9, Columna10, Columna11, Columna12, Columna13 "
                                    "FROM AUX_MV_CPTE WHERE Usuario = '") +
                     puesto + QStringLiteral("' ORDER BY ID"));
    }
};

}  // namespace prueba

namespace prueba {

// A receipt of the test's own (branch 0008) built line by line.
class ReciboPropio : public RecibosConDemo {
protected:
    static QString Id() { return QStringLiteral("000800000001X"); }

    // Removes the lines and applications of earlier cases.
    void Vaciar() {
        Ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE SUCURSAL = '0008'"));
        Ejecutar(QStringLiteral("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE_PRINT = '000800000001X'"));
    }
    // One journal line; the values are SQL literals.
    void Linea(const QString& tc, const QString& cuenta, const QString& lado, const QString& importe,
               const QString& moneda = QStringLiteral("'1'"), const QString& cotizacion = QStringLiteral("1"),
               const QString& detalle = QStringLiteral("'Detalle'")) {
        Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, Detalle, "
                                "[DEBE-HABER], IMPORTE, Moneda, Cotizacion) VALUES ('%1', '0008', '00000001', 'X', "
                                "'2025-03-10 00:00:00', %2, %3, %4, %5, %6, %7)")
                     .arg(tc.rightJustified(4), cuenta, detalle, lado, importe, moneda, cotizacion));
    }
    // One application of the demo invoice FC 0007-00000001A (or of `origen`).
    void Aplicacion(const QString& tc, const QString& origen = QStringLiteral("000700000001A")) {
        Ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, CUENTA, TCO_ORIGEN, "
                                "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, "
                                "TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('%1', '000800000001X', '000002', '  FC', '%2', "
                                "'%3', '%4', '%5', 500, '%1', '000800000001X')")
                     .arg(tc.rightJustified(4), origen, origen.left(4), origen.mid(4, 8), origen.right(1)));
    }
    // The first row's columns named, separated by "|".
    QString Primera(const QString& columnas) {
        const QStringList f = Filas(QStringLiteral("SELECT ") + columnas +
                                    QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = '") + Puesto() +
                                    QStringLiteral("' ORDER BY ID LIMIT 1"));
        return f.value(0);
    }
};

}  // namespace prueba
