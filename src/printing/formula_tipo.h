#pragma once
// Which rows a voucher report prints and with which report files: the
// selection formula, the sort field and the report of each voucher type.
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace kit {
class DLL_Print;
}

namespace printing {

// The report file choice: fills `copias` (four files, positions 0 to 3 for
// copies 1 to 4) and returns the file of the first copy.
using PedirReporte = std::function<QString(const QString& nombre, const QString& textoPC, QStringList& copias,
                                           const QString& idComprobante)>;

// What the choice reads of the voucher being printed.
struct VoucherAImprimir {
    QString tc;                   // as received ("  FC" from the voucher builder, "CB" from the receipts')
    QString idComprobante;
    QString complemento;          // a number, written unquoted
    QString letra;
    bool variosComprobantes = false;
    bool esStock = false;
    QString destinoDefault;       // configured destination of the type
    QString claveEquipo;          // the key of the voucher builder's rows
    QString seccionPC;            // the key of the receipt builder's rows
};

// What the choice writes.
struct ReporteElegido {
    QString formulaSeleccion;
    QStringList camposOrden{QString()};
    QString archivoReporte;                      // starts as the report asked for
    QStringList archivosCopia{4, QString()};     // copies 1 to 4
    qint16 destino = 0;
};

// A value as a formula text literal: between apostrophes, each one inside doubled.
QString LiteralFormula(const QString& valor);

// True when the type code, trimmed and in any case, is one of `codigos`.
bool EsTipo(const QString& tc, std::initializer_list<const char*> codigos);

// True for the retention reports a payment order may be printed with.
bool EsReporteRetencion(const QString& nombre);

// Chooses formula, sort field and report files for the voucher's type; a type
// of no family changes nothing beyond the stock part. The kitchen order "PEC"
// also sets the destination of `dllPrint` (and `elegido.destino` when its
// type prints on the printer).
void ElegirFormulaYReporte(const VoucherAImprimir& v, ReporteElegido& elegido, const PedirReporte& pedir,
                           kit::DLL_Print& dllPrint);

}  // namespace printing
