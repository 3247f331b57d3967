/*
 * Tests for the scripted dialogs: `Responder` queues answers, and each call takes the next one in
 * order and records a `Pregunta` (kind, text, title, style, data, seconds). An empty queue makes
 * every kind return its cancel value and adds one to `sinRespuesta`. A `Calculada` answer is
 * worked out from the question it meets. `DialogosInstalados` puts a set of dialogs behind
 * `ui::dialogos()` for one scope, and `FiltroArchivosQt` turns the suite's "description|pattern"
 * filters into Qt's form.
 */
#include "platform/ui/dialogos.h"
#include "support/dialogos_guionados.h"

#include <gtest/gtest.h>

namespace {

using ui::DialogosGuionados;

TEST(DialogosGuionados, AnswersInQueueOrderAndRecordsEveryQuestion) {
    DialogosGuionados d;
    d.Responder(ui::kReintentar);
    d.Responder(QStringLiteral("clave"));
    d.Responder(QStringLiteral("/tmp/a.txt"));
    d.Responder(QDate(2024, 2, 29));
    // This answer gives no page, so `Impresora` hands back the layout it was asked with, as
    // checked below.
    d.Responder(QVariantMap{{"impresora", "PDF"}, {"copias", 3}, {"desde", 2}, {"hasta", 5}});
    d.Responder(42);
    bool mostrada = false;
    const ui::ManejadorVentana real = [&mostrada](const QVariantMap&) {
        mostrada = true;
        return QVariant();
    };

    // The style is recorded as the sum passed, 2 + 16 = 18, as checked further down.
    EXPECT_EQ(d.Mensaje("¿Reintentar?", ui::kAbortarReintentarIgnorar + ui::kIconoCritico, "Error"),
              ui::kReintentar);
    EXPECT_EQ(d.Entrada("Clave", "Acceso", "x", true), QStringLiteral("clave"));
    EXPECT_EQ(d.ArchivoAbrir("Abrir", "Texto|*.txt", "/tmp"), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(d.Fecha(QDate(2024, 1, 1), "Fecha"), QDate(2024, 2, 29));
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    const ui::RespuestaImpresora imp = d.Impresora("Imprimir", a4);
    EXPECT_FALSE(imp.cancelado);
    EXPECT_EQ(imp.impresora, "PDF");
    EXPECT_EQ(imp.copias, 3);
    EXPECT_EQ(imp.paginaDesde, 2);
    EXPECT_EQ(imp.paginaHasta, 5);
    EXPECT_TRUE(imp.pagina.isEquivalentTo(a4));   // the answer gave none: the page asked with
    // The queued 42 answers in the window's place, so `real` is never called.
    EXPECT_EQ(d.Ventana("frmAcceso", {{"intento", 1}}, real).toInt(), 42);
    EXPECT_FALSE(mostrada);   // the script answers in the window's place

    // The six answers are used up, one per question, in the order they were asked.
    EXPECT_TRUE(d.respuestas.isEmpty());
    EXPECT_EQ(d.sinRespuesta, 0);
    ASSERT_EQ(d.preguntas.size(), 6);
    const QStringList tipos = {"Mensaje", "Entrada", "ArchivoAbrir", "Fecha", "Impresora", "frmAcceso"};
    for (int i = 0; i < tipos.size(); ++i) EXPECT_EQ(d.preguntas[i].tipo, tipos[i]) << i;
    EXPECT_EQ(d.preguntas[0].texto, "¿Reintentar?");
    EXPECT_EQ(d.preguntas[0].titulo, "Error");
    EXPECT_EQ(d.preguntas[0].estilo, 2 + 16);
    EXPECT_TRUE(d.preguntas[1].datos.value("enmascarado").toBool());
    EXPECT_EQ(d.preguntas[1].datos.value("defecto").toString(), "x");
    EXPECT_EQ(d.preguntas[2].datos.value("filtro").toString(), "Texto|*.txt");
    EXPECT_EQ(d.preguntas[3].datos.value("inicial").toDate(), QDate(2024, 1, 1));
    EXPECT_TRUE(d.preguntas[4].datos.value("pagina").value<QPageLayout>().isEquivalentTo(a4));
    EXPECT_EQ(d.preguntas[5].datos.value("intento").toInt(), 1);
}

TEST(DialogosGuionados, EmptyQueueCancelsEveryKindAndCountsIt) {
    DialogosGuionados d;
    // Each of the seven kinds still records its question. Each also counts toward `sinRespuesta`,
    // so both come to 7.
    EXPECT_EQ(d.Mensaje("m", ui::kSiNo, "t"), ui::kCancelar);
    EXPECT_FALSE(d.Entrada("e", "t", "defecto", false).has_value());
    EXPECT_FALSE(d.ArchivoAbrir("t", "", "").has_value());
    EXPECT_FALSE(d.ArchivoGuardar("t", "", "n").has_value());
    EXPECT_TRUE(d.Impresora("t", QPageLayout()).cancelado);
    EXPECT_FALSE(d.Fecha(QDate(2024, 1, 1), "t").has_value());
    EXPECT_FALSE(d.Ventana("frmX", {}, [](const QVariantMap&) { return QVariant(true); }).isValid());
    EXPECT_EQ(d.sinRespuesta, 7);
    EXPECT_EQ(d.preguntas.size(), 7);
}

TEST(DialogosGuionados, InvalidAnswerCancelsTextQuestionsAndEmptyTextDoesNot) {
    DialogosGuionados d;
    // An invalid QVariant cancels a text question, while an empty string is a real answer. Neither
    // counts toward `sinRespuesta`, because an answer was queued for each.
    d.Responder(QVariant());
    d.Responder(QString(""));
    EXPECT_FALSE(d.Entrada("e", "t", "", false).has_value());
    const auto vacio = d.Entrada("e", "t", "", false);
    ASSERT_TRUE(vacio.has_value());
    EXPECT_TRUE(vacio->isEmpty());
    EXPECT_EQ(d.sinRespuesta, 0);
}

TEST(DialogosGuionados, TimedMessageIsRecordedWithoutTakingAnAnswer) {
    DialogosGuionados d;
    d.Responder(ui::kSi);
    // A timed message records its seconds and icon but leaves the queued `kSi` in place, so `kSi`
    // answers the `Mensaje` at the end.
    d.MensajeTemporizado("No se puede ver el Comprobante", "Aviso al operador", ui::kIconoExclamacion, 3);
    ASSERT_EQ(d.preguntas.size(), 1);
    EXPECT_EQ(d.preguntas[0].tipo, "MensajeTemporizado");
    EXPECT_EQ(d.preguntas[0].segundos, 3);
    EXPECT_EQ(d.preguntas[0].estilo, ui::kIconoExclamacion);
    EXPECT_EQ(d.sinRespuesta, 0);
    EXPECT_EQ(d.Mensaje("m", ui::kSiNo, "t"), ui::kSi);
}

TEST(DialogosGuionados, CalculatedAnswerSeesTheQuestion) {
    DialogosGuionados d;
    // "¿Desea borrar la vista?" contains "borrar", so this answer gives `kNo`.
    d.Responder(DialogosGuionados::Calculada([](const ui::Pregunta& p) {
        return QVariant(p.texto.contains("borrar") ? int(ui::kNo) : int(ui::kSi));
    }));
    // `ArchivoGuardar` files its third argument under "nombre`, so "auditoria" becomes
    // "auditoria.xlsx".
    d.Responder(DialogosGuionados::Calculada(
        [](const ui::Pregunta& p) { return QVariant(p.datos.value("nombre").toString() + ".xlsx"); }));
    EXPECT_EQ(d.Mensaje("¿Desea borrar la vista?", ui::kSiNo, "t"), ui::kNo);
    EXPECT_EQ(d.ArchivoGuardar("Exportar", "Excel|*.xlsx", "auditoria"), QStringLiteral("auditoria.xlsx"));
}

TEST(DialogosInstalados, InstallsForOneScopeAndRestoresThePrevious) {
    auto primeros = std::make_unique<DialogosGuionados>();
    DialogosGuionados* p1 = primeros.get();
    // Installs nest: the inner one answers inside its block, and destroying it puts the outer one
    // back, which has seen no question.
    ui::DialogosInstalados externo(std::move(primeros));
    EXPECT_EQ(&ui::dialogos(), p1);
    {
        auto segundos = std::make_unique<DialogosGuionados>();
        DialogosGuionados* p2 = segundos.get();
        ui::DialogosInstalados interno(std::move(segundos));
        EXPECT_EQ(&ui::dialogos(), p2);
        ui::dialogos().Mensaje("dentro", ui::kSoloAceptar, "");
        EXPECT_EQ(p2->preguntas.size(), 1);
    }
    EXPECT_EQ(&ui::dialogos(), p1);
    EXPECT_TRUE(p1->preguntas.isEmpty());
}

TEST(FiltroArchivosQt, ConvertsTheSuitesFilterForm) {
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    // A '|' separates descriptions from patterns, a ';' inside a pattern becomes a space, and
    // pairs are joined by ";;". A description that already holds "(...)" is kept as it is. An
    // empty pattern becomes "*", an empty description takes the pattern, and text with no '|'
    // passes through unchanged.
    const Caso casos[] = {
        {"", ""},
        {"Texto|*.txt", "Texto (*.txt)"},
        {"Planillas Excel|*.xls;*.xlsx|Todos|*.*", "Planillas Excel (*.xls *.xlsx);;Todos (*.*)"},
        {"Texto (*.txt)|*.txt", "Texto (*.txt)"},
        {"Reportes|", "Reportes (*)"},
        {"|*.rpt", "*.rpt (*.rpt)"},
        {"Imágenes (*.png *.jpg)", "Imágenes (*.png *.jpg)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ui::FiltroArchivosQt(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado))
            << c.entrada;
}

}  // namespace
