#pragma once
// What one build of a receipt or payment order carries from step to step:
// the values fixed at its start, the running totals and the concept.
#include "printdata/recibo_cuentas.h"

#include <QString>
#include <cmath>

namespace printdata {

// A currency amount in exact fixed point (ten-thousandths), as the totals
// add up without drift.
class Importe {
public:
    constexpr Importe() = default;
    static Importe De(double v) { return Importe(std::llround(v * 10000.0)); }
    double Valor() const { return static_cast<double>(diez_milesimos_) / 10000.0; }
    Importe operator+(Importe o) const { return Importe(diez_milesimos_ + o.diez_milesimos_); }
    Importe operator-(Importe o) const { return Importe(diez_milesimos_ - o.diez_milesimos_); }
    Importe& operator+=(Importe o) { diez_milesimos_ += o.diez_milesimos_; return *this; }
    bool operator==(const Importe&) const = default;
    bool EsCero() const { return diez_milesimos_ == 0; }
    bool Positivo() const { return diez_milesimos_ > 0; }

private:
    constexpr explicit Importe(qint64 v) : diez_milesimos_(v) {}
    qint64 diez_milesimos_ = 0;
};

struct TotalesRecibo {
    Importe importeCpte, importeAplicado, importeSaldo, importeMP;
    Importe retIVA, retOtras, retIBrtos, retGanancias, retSUSS, descuentos;
};

// The receipt families: collection receipts (CB, CBCT, CBFP) and payment
// orders (PG, PGFP, OPG), by the trimmed type without regard to case.
bool EsFamiliaCobranza(const QString& tc);
bool EsFamiliaPago(const QString& tc);

struct EstadoRecibo {
    QString tc;                  // trimmed type as received
    QString tcAncho;             // the same in its width-4 form: rows, formula and lookups
    QString cuenta;              // account filter as received
    bool incluirCuitLibrador = false;
    CuentasIVA cuentas;          // the discount account may be cleared by a line
    TotalesRecibo totales;
    QString concepto;
};

}  // namespace printdata
