/*
 * Builds the print rows of vouchers. GeneraAuxiliarComprobantes turns its by-reference arguments
 * into a selection and opens the matching rows of V_MV_CPTE. Inside one Pasos build it turns each
 * row into a Comprobante with LeerComprobante and runs the section writers over it through
 * Secciones. The Contexto carries the shared state: workstation user, task, title lines, column
 * widths and the current voucher. Every step checks its abort state, so one failure stops the
 * rest. GeneraAuxiliarUnComprobante splits a joined voucher id at fixed widths and calls the
 * general builder for that one voucher.
 */
#include "printdata/generador_comprobantes.h"

#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/secciones.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/sentencias.h"
#include "platform/ui/textos.h"

namespace printdata {

namespace {

// Workstation names are cut to 50 characters here; each write cuts them again to the Usuario
// column's width through anchos.
constexpr int kAnchoUsuario = 50;

// Trimmed and compared without regard to case, so " si " also counts as on.
bool EsSi(const QString& valor) { return ui::IgualSinMayusculas(valor.trimmed(), QStringLiteral("SI")); }

// "NO" unless the logo setting of the voucher's family is on; then "IZ" or "CE".
QString UbicacionLogo(const QString& tipo) {
    // Types not named in the two lists fall to PrintLogo_Otros; e.g. "NCFP" matches the second
    // list and reads PrintLogo_Proforma instead.
    QString clave = QStringLiteral("PrintLogo_Otros");
    for (const char* t : {"FC", "NC", "ND", "FCE"})
        if (ui::IgualSinMayusculas(tipo, QLatin1String(t))) clave = QStringLiteral("PrintLogo_FC_NC_ND");
    for (const char* t : {"FP", "NCFP"})
        if (ui::IgualSinMayusculas(tipo, QLatin1String(t))) clave = QStringLiteral("PrintLogo_Proforma");
    if (!EsSi(startup::Cfg(clave))) return QStringLiteral("NO");
    return EsSi(startup::Cfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"))) ? QStringLiteral("IZ")
                                                                          : QStringLiteral("CE");
}

// The per-voucher values, from the voucher's row.
Comprobante LeerComprobante(const ado::Recordset& rs, const QString& tc) {
    // Every column of the row is copied into fila under its upper-cased name; a null field pointer
    // is skipped.
    kit::Texto t;
    Comprobante c;
    c.tc = tc;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ado::Field* f = rs.Fields(i);
        if (f) c.fila.insert(f->Name().toUpper(), f->Value());
    }
    // IdComprobante is read at fixed widths: 4 characters of branch, 8 of number, 1 of letter;
    // e.g. "000100001234A" gives "0001", "00001234" and "A".
    const QString id = t.ValorCampo(c.Campo(QStringLiteral("IdComprobante"))).trimmed();
    c.sucursal = id.mid(0, 4);
    c.numero = id.mid(4, 8);
    c.letra = id.mid(12, 1);
    // id is rebuilt from the three parts, so characters past the thirteenth never reach the filter
    // or the rows.
    c.id = c.sucursal + c.numero + c.letra;
    c.complemento = c.Campo(QStringLiteral("IdComplemento")).toLongLong();
    // filtro is the WHERE clause the section readers append to their own queries, with type and id
    // as SQL literals.
    c.filtro = QStringLiteral(" WHERE TC = ") + LiteralTexto(c.tc) + QStringLiteral(" AND IDCOMPROBANTE = ") +
               LiteralTexto(c.id.trimmed()) + QStringLiteral(" AND IDCOMPLEMENTO = ") +
               QString::number(c.complemento);
    const QString tipo = c.tc.trimmed();
    // Only FC, NC and ND look up a CAE in V_MV_CPTE_ELECTRONICOS; other types leave cae unset
    // here.
    if (ui::IgualSinMayusculas(tipo, QStringLiteral("FC")) || ui::IgualSinMayusculas(tipo, QStringLiteral("NC")) || ui::IgualSinMayusculas(tipo, QStringLiteral("ND")))
        c.cae = db::gDB().DatosTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), c.id.trimmed(), QStringLiteral("CAE"),
                                     QStringLiteral("IDCOMPROBANTE"), QVariant(8),
                                     QStringLiteral("TC = ") + LiteralTexto(c.tc) +
                                         QStringLiteral(" AND IDCOMPROBANTE = ") + LiteralTexto(c.id.trimmed()),
                                     true, false);
    // A CodCpteAfip equal to any code of the list sets facturaCredito; any other value leaves it
    // as it was.
    const qint64 afip = t.TextoAEntero(t.ValorCampo(c.Campo(QStringLiteral("CodCpteAfip"))));
    for (qint64 codigo : {201, 202, 203, 206, 207, 208, 211, 212, 213})
        if (afip == codigo) c.facturaCredito = true;
    c.moneda = t.ValorCampo(c.Campo(QStringLiteral("Moneda")));
    if (c.moneda.trimmed().isEmpty()) c.moneda = QStringLiteral("1");
    return c;
}

// Runs the section writers in print order and checks the abort state before each one, so a failed
// step stops the remaining sections.
void Secciones(Contexto& c) {
    using Seccion = void (*)(Contexto&);
    // The origin order's pending supplies are added only for an RM voucher with the RETAIL setting
    // at SI.
    const bool conOrigen = ui::IgualSinMayusculas(c.cpte.tc.trimmed(), QStringLiteral("RM")) &&
                           ui::IgualSinMayusculas(startup::Cfg(QStringLiteral("RETAIL")), QStringLiteral("SI"));
    const Seccion antes[] = {SeccionEncabezado, SeccionQR, SeccionTareas, SeccionInsumos};
    const Seccion despues[] = {SeccionOtrosConceptos, SeccionPie, SeccionImporteEnLetras, SeccionTextoEncabezado,
                               SeccionFormaDePago};
    for (Seccion s : antes) {
        if (c.Abortado()) return;
        s(c);
    }
    if (conOrigen && !c.Abortado()) SeccionInsumosOrigen(c);
    for (Seccion s : despues) {
        if (c.Abortado()) return;
        s(c);
    }
}

}  // namespace

void GeneraAuxiliarComprobantes(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                QString& DesdeComplemento, qint16& LineasTitulo, QString& HastaSucursal,
                                QString& HastaNumero, QString& HastaLetra, QString& HastaComplemento,
                                QList<qint64>& ListaIds, QStringList& ListaComprobantes, QString& IdTarea,
                                QVariant& Acumular) {
    kit::Texto t;
    Contexto c(QStringLiteral("GeneraAuxiliarComprobantes"));
    c.usuario = startup::gSeccionPC.left(kAnchoUsuario);
    c.idTarea = IdTarea;
    c.lineasTitulo = LineasTitulo;
    const bool todo = ui::IgualSinMayusculas(TC.trimmed(), QStringLiteral("Todo")) && !ListaIds.isEmpty();
    // logoDe keeps the trimmed type before FormatoCodigo pads it, because UbicacionLogo compares
    // bare type names.
    const QString logoDe = TC.trimmed();
    TC = t.FormatoCodigo(TC, 4);
    // From the first setting read to the last row, one build: a build that
    // fails or is left keeps the previous rows and prints nothing.
    c.pasos.Construir([&] {
        c.sinImportes =
            ui::IgualSinMayusculas(startup::Cfg(QStringLiteral("NoMostrarImportesEnOT")), QStringLiteral("SI"));
        c.ubicacionLogo = UbicacionLogo(logoDe);
        // Each abort check stops the build before the next read, so nothing more is written after
        // a failed step.
        if (c.Abortado()) return;
        c.anchos.Leer(TablaTrabajo(), c.pasos);
        if (c.Abortado()) return;

        SeleccionComprobantes s;
        s.todo = todo;
        s.tc = TC;
        s.ids = ListaIds;
        s.comprobantes = ListaComprobantes;
        // Range ends are joined and trimmed, e.g. "0001" + "00001234" + "A" gives "000100001234A".
        s.desdeId = (Sucursal + Numero + Letra).trimmed();
        s.hastaId = (HastaSucursal + HastaNumero + HastaLetra).trimmed();
        s.desdeComplemento = t.TextoAEntero(DesdeComplemento);
        s.hastaComplemento = t.TextoAEntero(HastaComplemento);

        ado::Recordset rs;
        // The delete runs whether or not the query found rows, so an empty selection still clears
        // this workstation's old rows unless Acumular is set.
        const bool hay = AbrirLectura(QStringLiteral("SELECT * FROM V_MV_CPTE ") + CondicionSeleccion(s), rs);
        if (!Acumular.toBool())
            c.pasos.Ejecutar(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ") +
                             LiteralTexto(c.anchos.Cortar(QStringLiteral("Usuario"), c.usuario)));
        if (s.todo) TC.clear();
        // primero is true only on the first row; the loop ends at the last row or on abort.
        for (bool primero = true; hay && !rs.Eof() && !c.Abortado(); rs.MoveNext(), primero = false) {
            // Each voucher of a "Todo" list is built under its own type.
            const QString tipo = s.todo ? t.FormatoCodigo(TextoCampo(rs, QStringLiteral("TC")), 4) : TC;
            if (s.todo && primero) TC = tipo;
            c.cpte = LeerComprobante(rs, tipo);
            Secciones(c);
        }
    });
    // gCampos is cleared after the build, whether it committed or not.
    startup::gCampos().clear();
}

// The id is split at widths 4, 8 and 1. The complement starts at "0", the ranges and lists stay
// empty, and there are three title lines. Acumular is false, so the previous rows are deleted
// first.
void GeneraAuxiliarUnComprobante(const QString& TC, const QString& IdComprobante) {
    QString tc = TC, sucursal = IdComprobante.left(4), numero = IdComprobante.mid(4, 8),
            letra = IdComprobante.mid(12, 1), desde = QStringLiteral("0");
    QString hastaSucursal, hastaNumero, hastaLetra, hastaComplemento, tarea;
    qint16 titulo = 3;
    QList<qint64> ids;
    QStringList lista;
    QVariant acumular(false);
    GeneraAuxiliarComprobantes(tc, sucursal, numero, letra, desde, titulo, hastaSucursal, hastaNumero, hastaLetra,
                               hastaComplemento, ids, lista, tarea, acumular);
}

}  // namespace printdata
