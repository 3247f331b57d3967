#pragma once
// What every print of a voucher shares: the configured printer text put into
// the report-printing object, and one report print whose failure becomes the
// printer's error, so the step runner offers Retry and Ignore.
#include <QString>
#include <QStringList>
#include <array>

namespace kit {
class DLL_Print;
}

namespace printing {

// Formula texts F1 to F5 (a null text is left out) and sub-report names SR1
// to SR3 (empty: none) that travel with one print.
struct ExtrasReporte {
    std::array<QString, 5> formulas;
    std::array<QString, 3> subreportes;
};

// The plain print of a copy: its label in the "Encabezado" formula.
ExtrasReporte ExtrasLeyenda(const QString& leyenda);

// Prints `archivo` with the report connect text of the login; an engine
// failure is thrown as FalloImpresion.
void ImprimirArchivo(kit::DLL_Print& dllPrint, const QString& archivo, const QStringList& camposOrden,
                     const QString& formulaSeleccion, const ExtrasReporte& extras = {});

// Prints as ImprimirArchivo does only when the report selects some row: one
// that selects none prints nothing, throws nothing and sets `sinFilas`
// (an empty form would pass for a printed one).
void ImprimirSiHayFilas(kit::DLL_Print& dllPrint, bool& sinFilas, const QString& archivo,
                        const QStringList& camposOrden, const QString& formulaSeleccion,
                        const ExtrasReporte& extras = {});

// A printer text "name|detail": both parts trimmed; a text without "|" is all
// name; a blank text clears both.
void AsignarImpresora(kit::DLL_Print& dllPrint, const QString& texto);

}  // namespace printing
