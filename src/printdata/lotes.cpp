/*
 * Splits the "|"-separated batch and serial lists of an item line and keeps the batches with an
 * amount above zero. It also writes the two extra work-table rows: the "XX" row with a batch's
 * dispatch record and the "ZZ" row with the voucher's batch summary. Dispatch records come from
 * stk_despachos through AbrirDespacho, both for the printed text in ArmarTextoDespacho and for the
 * row in GrabaDespacho. Both writers go through the build's Pasos and cut values to the Usuario
 * and Seccion column widths.
 */
#include "printdata/lotes.h"

#include "printdata/contexto.h"
#include "printdata/lecturas.h"

#include "platform/kit/texto.h"

namespace printdata {

namespace {

// Removed from the batch list before it is split.
constexpr QChar kRelleno{char16_t(0xFF)};

// The dispatch record of a batch text: its trimmed number against the
// trimmed NroLote.
bool AbrirDespacho(const QString& texto, ado::Recordset& rs) {
    // The text is trimmed and given one trailing blank before it becomes the SQL literal.
    return AbrirLectura(QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = ") +
                            LiteralTexto(texto.trimmed() + QLatin1Char(' ')),
                        rs);
}

}  // namespace

void Cuenta_Series_Y_Lotes(const QString& Lista, QStringList& Arreglo) {
    // Starts with one empty element, so an empty list gives a single empty element.
    Arreglo = QStringList{QString()};
    QString resto = Lista.trimmed();
    // e.g. "|A||B" loses its leading bar and gives "A", "", "B" and a final empty element.
    if (resto.startsWith(QLatin1Char('|'))) resto.remove(0, 1);
    qsizetype pos = resto.indexOf(QLatin1Char('|'));
    if (pos >= 0) {
        for (;;) {
            Arreglo.last() = resto.left(pos).trimmed();
            Arreglo.append(QString());
            resto = resto.mid(pos + 1);
            // A trailing bar, or only blanks left after one, ends the loop with the empty element
            // already appended last.
            if (resto.trimmed().isEmpty()) break;
            pos = resto.indexOf(QLatin1Char('|'));
            // The last entry has no closing bar, so it runs to the end of the text.
            if (pos < 0) pos = resto.size();
        }
    } else if (!resto.isEmpty()) {
        // Without any bar the whole text is the one entry.
        Arreglo.last() = resto;
        Arreglo.append(QString());
    }
}

QString Cuenta_Series_Lotes(QString Lista, QString Cantidades) {
    kit::Texto texto;
    Lista = texto.QuitarCaracter(Lista, kRelleno);
    QStringList lotes, cantidades;
    Cuenta_Series_Y_Lotes(Cantidades, cantidades);
    Cuenta_Series_Y_Lotes(Lista, lotes);
    // With no amounts at all, each batch is paired with an empty amount text.
    if (Cantidades.isEmpty() && !Lista.isEmpty()) cantidades = QStringList(lotes.size(), QString());
    QString resultado;
    for (qsizetype i = 0; i < lotes.size(); ++i) {
        // Batches beyond the end of the amount list are skipped.
        if (i >= cantidades.size()) continue;
        if (texto.TextoAMoneda(cantidades[i]) > 0) resultado += lotes[i] + QLatin1Char(' ');
    }
    return resultado;
}

QString ArmarTextoDespacho(const QString& texto) {
    ado::Recordset rs;
    // Without a dispatch record the text comes back as given, untrimmed.
    if (!AbrirDespacho(texto, rs)) return texto;
    kit::Texto t;
    QString resultado = texto.trimmed();
    const QString controlado = TextoCampo(rs, QStringLiteral("ControladoPor")).trimmed();
    // e.g. "L1" with ControladoPor "X" and a description gives "L1 /X/Orig.<description>", then
    // cleaned by TextoLimpio.
    if (!controlado.isEmpty()) resultado = resultado.trimmed() + QStringLiteral(" /") + controlado;
    const QString descripcion = TextoCampo(rs, QStringLiteral("Descripcion"));
    if (!descripcion.trimmed().isEmpty())
        resultado = resultado.trimmed() + QStringLiteral("/Orig.") + t.TransformarTexto(descripcion).trimmed();
    return t.TextoLimpio(resultado);
}

void GrabaDespacho(Contexto& c, const QString& texto) {
    ado::Recordset rs;
    if (!AbrirDespacho(texto, rs)) return;
    kit::Texto t;
    const QVariant controlado = rs.Valor(QStringLiteral("ControladoPor"));
    QString despacho = texto;
    // When ControladoPor is not Null, the row text gains " - ", the controller and " Orig." with
    // the description, and is then cut to the Seccion width.
    if (controlado.isValid() && !controlado.isNull())
        despacho += QStringLiteral(" - ") + t.TransformarTexto(t.ValorCampo(controlado)).trimmed() +
                    QStringLiteral(" Orig.") + TextoCampo(rs, QStringLiteral("Descripcion")).trimmed();
    despacho = c.anchos.Cortar(QStringLiteral("Seccion"), t.TextoLimpio(despacho));
    rs.Close();

    const QString usuario = LiteralTexto(c.anchos.Cortar(QStringLiteral("Usuario"), c.usuario));
    const QString tc = LiteralTexto(c.cpte.tc);
    const QString id = LiteralTexto(c.cpte.id);
    const QString complemento = LiteralTexto(QString::number(c.cpte.complemento));
    const QString seccion = LiteralTexto(despacho);
    // The if-not-exists guard keeps one XX row per user, voucher and text, however many lines
    // share the batch.
    c.pasos.Ejecutar(
        QStringLiteral("if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from Aux_MV_Cpte "
                       "where Usuario = ") +
        usuario + QStringLiteral(" and TC = ") + tc + QStringLiteral(" and IdComprobante = ") + id +
        QStringLiteral(" and IdComplemento = ") + complemento + QStringLiteral(" and Tipo = 'XX' and SECCION = ") +
        seccion + QStringLiteral(") ") +
        QStringLiteral(" INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (") +
        usuario + QLatin1Char(',') + tc + QLatin1Char(',') + id + QLatin1Char(',') + complemento +
        QStringLiteral(",'XX',") + seccion + QLatin1Char(')'));
}

void GrabaResumenLotes(Contexto& c, const QString& resumen) {
    // This row has no guard: each call inserts one ZZ row, with the summary cut to the Seccion
    // width.
    c.pasos.Ejecutar(
        QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (") +
        LiteralTexto(c.anchos.Cortar(QStringLiteral("Usuario"), c.usuario)) + QLatin1Char(',') +
        LiteralTexto(c.cpte.tc) + QLatin1Char(',') + LiteralTexto(c.cpte.id) + QLatin1Char(',') +
        LiteralTexto(QString::number(c.cpte.complemento)) + QStringLiteral(",'ZZ',") +
        LiteralTexto(c.anchos.Cortar(QStringLiteral("Seccion"), resumen)) + QLatin1Char(')'));
}

}  // namespace printdata
