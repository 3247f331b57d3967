/*
 * Chooses the record selection formula, the first sort field and the report files for printing a
 * voucher, according to its type code. ElegirFormulaYReporte wraps the voucher and the result in
 * an Eleccion, which appends conditions joined by AND, sets the first sort field and asks the
 * caller's PedirReporte callback for file names. A chain of type tests then runs at most one
 * branch. Every stored value enters a formula as a quoted literal through LiteralFormula, except
 * complements that parse as integers. A stock voucher adds its stock conditions first, and the
 * type branch may then add to them or replace them.
 */
#include "printing/formula_tipo.h"

#include "platform/kit/dll_print.h"
#include "platform/kit/texto.h"

namespace printing {

namespace {

// A complement is a number; anything else goes in quoted, so it can never add
// conditions of its own.
QString ValorComplemento(const QString& complemento) {
    bool numero = false;
    // Integers go in bare and anything else is quoted whole: " 7 " becomes 7, while "7A" becomes
    // '7A'.
    complemento.trimmed().toLongLong(&numero);
    return numero ? complemento.trimmed() : LiteralFormula(complemento);
}

class Eleccion {
public:
    Eleccion(const VoucherAImprimir& v, ReporteElegido& e, const PedirReporte& pedir)
        : v_(v), e_(e), pedir_(pedir) {
        const kit::Texto t;
        tipo_ = v.tc.trimmed();
        // tc4_ is the type passed through FormatoCodigo with 4, the form compared against the TC
        // fields; tipo_ is the trimmed type used by the branch tests.
        tc4_ = t.FormatoCodigo(v.tc, 4);
        id_ = v.idComprobante.trimmed();
    }

    const QString& tipo() const { return tipo_; }

    void Agregar(const QString& parte) {
        // A blank or all-space formula gets no leading AND, so the first condition stands alone; a
        // formula already set by the caller is extended.
        if (!e_.formulaSeleccion.trimmed().isEmpty()) e_.formulaSeleccion += QStringLiteral(" AND ");
        e_.formulaSeleccion += parte;
    }
    void AgregarSiUno(const QString& parte) {
        // When several vouchers print together, conditions on a single voucher are dropped and
        // only the type filter remains.
        if (!v_.variosComprobantes) Agregar(parte);
    }
    void Orden(const QString& campo) {
        // Only the first sort field is set; any later entries the caller put in the list stay.
        if (e_.camposOrden.isEmpty()) e_.camposOrden.append(QString());
        e_.camposOrden[0] = campo;
    }
    QString Pedir(const QString& nombre, const QString& textoPC = QString(), const QString& id = QString()) {
        // The callback always gets at least four copy slots to fill.
        if (e_.archivosCopia.size() < 4) e_.archivosCopia.resize(4);
        // Without a callback, every requested file name comes back empty.
        return pedir_ ? pedir_(nombre, textoPC, e_.archivosCopia, id) : QString();
    }
    void PedirArchivo(const QString& nombre, const QString& textoPC = QString(), const QString& id = QString()) {
        e_.archivoReporte = Pedir(nombre, textoPC, id);
    }
    // Uses the untrimmed type and letter, for example "FC-A".
    QString TipoYLetra() const { return v_.tc + QLatin1Char('-') + v_.letra; }

    QString Lit(const QString& valor) const { return LiteralFormula(valor); }
    QString Id() const { return Lit(id_); }
    QString Tc4() const { return Lit(tc4_); }
    QString Complemento() const { return ValorComplemento(v_.complemento); }

    const VoucherAImprimir& v_;
    ReporteElegido& e_;

private:
    const PedirReporte& pedir_;
    QString tipo_, tc4_, id_;
};

// Copies whose layout takes the "2" variant keep the folder and name of the
// file asked for.
QString VarianteDos(const QString& archivo) {
    // Replaces the last four characters, so "FC-A.rpt" becomes "FC-A2.rpt"; names shorter than
    // four characters, empty ones included, are kept as they are.
    return archivo.size() >= 4 ? archivo.left(archivo.size() - 4) + QStringLiteral("2.rpt") : archivo;
}

void Ventas(Eleccion& x) {
    x.Agregar(QStringLiteral(" {V_MV_CPTE.TC} = ") + x.Tc4());
    x.AgregarSiUno(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() +
                   QStringLiteral(" AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + x.Complemento() +
                   QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = ") + x.Lit(x.v_.claveEquipo));
    // Tested before Pedir overwrites archivoReporte: an incoming report named OT2 makes the chosen
    // file and every copy take the "2" variant.
    const bool ot2 = x.e_.archivoReporte.trimmed().compare(QLatin1String("OT2"), Qt::CaseInsensitive) == 0;
    const QString archivo = x.Pedir(x.TipoYLetra(), QString(), x.v_.idComprobante.trimmed());
    if (!ot2) {
        x.e_.archivoReporte = archivo;
        return;
    }
    x.e_.archivoReporte = VarianteDos(archivo);
    for (QString& copia : x.e_.archivosCopia) copia = VarianteDos(copia);
}

// Every kitchen or bar type selects the PE voucher by id, and this condition is kept even when
// several vouchers print.
void Comanda(Eleccion& x) {
    x.Agregar(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() +
              QStringLiteral(" AND Trim({V_MV_CPTE.TC}) = 'PE'"));
}

void OrdenPagoOPG(Eleccion& x) {
    // Replaces any formula the caller or the stock part set, instead of appending to it.
    x.e_.formulaSeleccion = QStringLiteral("{V_MV_CPTE.TC} = ") + x.Tc4();
    // A retention report keeps the file the caller set and only narrows the selection to the
    // voucher.
    if (!EsReporteRetencion(x.e_.archivoReporte)) {
        x.PedirArchivo(x.TipoYLetra());
        x.AgregarSiUno(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() +
                       QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = ") + x.Lit(x.v_.seccionPC));
        return;
    }
    x.AgregarSiUno(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + x.Id());
}

void OrdenPagoPG(Eleccion& x) {
    // Starts from an empty formula, so the first Agregar below adds no AND.
    x.e_.formulaSeleccion.clear();
    if (!EsReporteRetencion(x.e_.archivoReporte)) {
        x.Agregar(QStringLiteral("{AUX_MV_CPTE.TC} = ") + x.Tc4());
        x.Agregar(QStringLiteral("{AUX_MV_CPTE.USUARIO} = ") + x.Lit(x.v_.seccionPC));
        x.AgregarSiUno(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() +
                       QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + x.Complemento());
        x.PedirArchivo(QStringLiteral("LiqOPG"));
        return;
    }
    x.Agregar(QStringLiteral("{V_MV_CPTE.TC} = ") + x.Tc4());
    x.AgregarSiUno(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = ") + x.Id());
    // The callback is asked using the retention report's own name.
    x.PedirArchivo(x.e_.archivoReporte);
}

}  // namespace

// A trimmed, case-insensitive exact match: " pe " matches "PE", but "PEC" does not.
bool EsTipo(const QString& tc, std::initializer_list<const char*> codigos) {
    const QString tipo = tc.trimmed();
    for (const char* c : codigos)
        if (tipo.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString LiteralFormula(const QString& valor) {
    QString doblado = valor;
    // Doubling the quotes keeps the value a single literal, so O'Hara becomes 'O''Hara'.
    doblado.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doblado + QLatin1Char('\'');
}

bool EsReporteRetencion(const QString& nombre) {
    return EsTipo(nombre.trimmed(), {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"});
}

void ElegirFormulaYReporte(const VoucherAImprimir& v, ReporteElegido& elegido, const PedirReporte& pedir,
                           kit::DLL_Print& dllPrint) {
    Eleccion x(v, elegido, pedir);
    const QString& tipo = x.tipo();

    // This does not exclude the type branches. A stock voucher whose type also matches a branch
    // gets both sets of conditions, and a later file request there replaces STK5.
    if (v.esStock) {
        x.Agregar(QStringLiteral(" {V_MV_STOCK.TC} = ") + x.Lit(v.tc));
        x.AgregarSiUno(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + x.Id() + QLatin1Char(' '));
        x.Orden(QString());
        x.PedirArchivo(QStringLiteral("STK5"));
    }

    // Types are tested in this order and at most one branch runs; an unlisted type changes nothing
    // beyond the stock part.
    if (EsTipo(tipo, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "REC",
                  "EEFC", "EENC", "EEND"})) {
        Ventas(x);
    } else if (EsTipo(tipo, {"OP"})) {
        x.Agregar(QStringLiteral(" {V_MV_CPTE.TC} = ") + x.Tc4());
        x.AgregarSiUno(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() + QLatin1Char(' '));
        x.Orden(QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
        x.PedirArchivo(x.TipoYLetra());
    } else if (EsTipo(tipo, {"PE"})) {
        x.Orden(QString());
        x.PedirArchivo(QStringLiteral("ParteConsumoPE"));
    } else if (EsTipo(tipo, {"IR"})) {
        x.Agregar(QStringLiteral(" Trim({V_MV_STOCK.TC}) = 'IR'"));
        x.AgregarSiUno(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = ") + x.Id() + QLatin1Char(' '));
        x.Orden(QString());
        x.PedirArchivo(QStringLiteral("IR-OC"));
    } else if (EsTipo(tipo, {"PEC"})) {
        Comanda(x);
        x.PedirArchivo(QStringLiteral("COMANDA"));
        // Only "Impresora", in any case, sends both the result and the print object to the
        // printer. Any other default, blank included, goes to the screen and leaves
        // elegido.destino as it was.
        if (v.destinoDefault.compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0) {
            elegido.destino = kit::DLL_Print::DestinoImpresora;
            dllPrint.Destino = kit::DLL_Print::DestinoImpresora;
        } else {
            dllPrint.Destino = kit::DLL_Print::DestinoPantalla;
        }
    } else if (EsTipo(tipo, {"PECO"})) {
        Comanda(x);
        x.PedirArchivo(QStringLiteral("COMANDA_COCINA"));
    } else if (EsTipo(tipo, {"PEBA"})) {
        Comanda(x);
        x.PedirArchivo(QStringLiteral("COMANDA_BAR"));
    } else if (EsTipo(tipo, {"PEBR"})) {
        Comanda(x);
        x.PedirArchivo(QStringLiteral("COMANDA_BAR2"));
    } else if (EsTipo(tipo, {"T3"})) {
        // With several vouchers the formula is left as it was, stock conditions included;
        // otherwise it is replaced.
        if (!v.variosComprobantes)
            elegido.formulaSeleccion = QStringLiteral("(Trim({v_mv_cpte.tc}) = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = ") +
                                       x.Id() + QStringLiteral(" )");
        x.PedirArchivo(QStringLiteral("RP_MV_3ros"), v.seccionPC);
    } else if (EsTipo(tipo, {"LQ"})) {
        elegido.formulaSeleccion =
            QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() + QStringLiteral(" AND Trim({V_MV_CPTE.TC}) = 'OT'");
        x.PedirArchivo(QStringLiteral("RP_Liq_Com"), v.seccionPC);
    } else if (EsTipo(tipo, {"STK5", "STK7"})) {
        // A caller that already chose STK5CLIENTE keeps it; any other file is asked for by type
        // and letter.
        if (elegido.archivoReporte.compare(QLatin1String("STK5CLIENTE"), Qt::CaseInsensitive) != 0)
            x.PedirArchivo(x.TipoYLetra());
    } else if (EsTipo(tipo, {"OPG"})) {
        OrdenPagoOPG(x);
    } else if (EsTipo(tipo, {"PG", "PGFP"})) {
        OrdenPagoPG(x);
    } else if (EsTipo(tipo, {"CB", "CBCT", "CBFP"})) {
        x.Agregar(QStringLiteral(" {AUX_MV_CPTE.TC} = ") + x.Tc4());
        x.Agregar(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() +
                  QStringLiteral(" AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + x.Complemento());
        x.Agregar(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = ") + x.Lit(v.seccionPC));
        // Replaces the whole sort list with one empty field, whereas Orden touches only the first
        // entry.
        elegido.camposOrden = QStringList{QString()};
        x.PedirArchivo(x.TipoYLetra());
    } else if (EsTipo(tipo, {"AutOt"})) {
        const kit::Texto t;
        // Selects OT vouchers, with the code passed through FormatoCodigo with 4 like the other TC
        // comparisons.
        x.Agregar(QStringLiteral(" {V_MV_CPTE.TC} = ") + x.Lit(t.FormatoCodigo(QStringLiteral("OT"), 4)));
        x.AgregarSiUno(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() +
                       QStringLiteral(" AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + x.Complemento() +
                       QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = ") + x.Lit(v.claveEquipo));
        x.Orden(QStringLiteral("+{Aux_Mv_Cpte.ID}"));
        x.PedirArchivo(QStringLiteral("AutOT"));
        // Every copy prints the same AutOT file as the original.
        for (QString& copia : elegido.archivosCopia) copia = elegido.archivoReporte;
    } else if (EsTipo(tipo, {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
        x.PedirArchivo(x.TipoYLetra());
        // Purchase vouchers compare the trimmed stored type against the trimmed type as a quoted
        // literal.
        x.Agregar(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = ") + x.Id() +
                  QStringLiteral(" AND Trim({C_MV_CPTE.TC}) = ") + x.Lit(tipo));
    }
}

}  // namespace printing
