#pragma once
// What the sections of the voucher print-data builder share: the values fixed
// once per call and the voucher being built.
#include "printdata/pasos.h"
#include "printdata/tabla_trabajo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

namespace printdata {

// The work table the voucher reports print from.
inline QString TablaTrabajo() { return QStringLiteral("AUX_MV_CPTE"); }

// The voucher being built, from its row of V_MV_CPTE.
struct Comprobante {
    QString tc;              // width-4 type
    QString sucursal;        // 4 characters
    QString numero;          // 8 characters
    QString letra;           // 1 character
    QString id;              // branch, number and letter
    qint64 complemento = 0;
    QString filtro;          // " WHERE TC = .. AND IDCOMPROBANTE = .. AND IDCOMPLEMENTO = n"
    QString cae;             // electronic vouchers FC, NC, ND
    bool facturaCredito = false;
    QString moneda;          // "1" when blank
    QHash<QString, QVariant> fila;   // the voucher row, by upper-case column name

    QVariant Campo(const QString& nombre) const { return fila.value(nombre.toUpper()); }
};

struct Contexto {
    explicit Contexto(const QString& rutina) : pasos(rutina) {}

    // Fixed once per call.
    QString usuario;               // workstation key
    QString idTarea;
    qint16 lineasTitulo = 3;
    bool sinImportes = false;      // "NoMostrarImportesEnOT"
    QString ubicacionLogo;         // "NO", "IZ" or "CE"
    AnchosColumnas anchos;
    Pasos pasos;
    QSet<QString> rutasAvisadas;   // refused image paths already told

    Comprobante cpte;

    // A new row of the current voucher with its first four columns set.
    FilaTrabajo Fila() const;
    // The condition of the current voucher's rows of the work table.
    QString CondicionFilas() const;
    // Writes a row into the work table; false when it was not written.
    bool Insertar(const FilaTrabajo& fila) { return pasos.Ejecutar(fila.Insert(TablaTrabajo())); }
    bool Abortado() const { return pasos.Abortado(); }
};

}  // namespace printdata
