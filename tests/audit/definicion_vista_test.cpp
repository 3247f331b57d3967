// The stored definition text of a saved view: writing and the reading rules.
#include "audit/definicion_vista.h"

#include "audit/apoyo_texto.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using audit::DefinicionVista;
using audit::FilaCriterio;

// The separator between the parts of one item value (a criterion's four parts, the order field and
// its direction, the joined field list); the expected texts are built with it.
const QString B = QString(QChar(0x00A6));

TEST(DefinicionVista, EjemploDeAuditoriaCaracterACaracter) {
    DefinicionVista d;
    d.tabla = QStringLiteral("ss_auditoria");
    d.campos = {QStringLiteral("usuario"), QStringLiteral("fechahora")};
    d.criterios = {{QStringLiteral("usuario"), QStringLiteral("Igual a"), QStringLiteral("OPERADOR"),
                    QStringLiteral(" ")}};
    d.campoOrden = QStringLiteral("fechahora");
    d.ascendente = false;
    const QString t = audit::CrearValorAux(d, QStringLiteral("01/02/2024 10:00:00"), QStringLiteral("ANA"));
    EXPECT_EQ(t, QStringLiteral("@Ass_auditoria\r\n@Cusuario\r\n@Cfechahora\r\n@Fusuario") + B +
                     QStringLiteral("Igual a") + B + QStringLiteral("OPERADOR") + B +
                     QStringLiteral(" \r\n@Ofechahora") + B +
                     QStringLiteral("desc@DNO\r\n@IUltimo cambio: 01/02/2024 10:00:00\r\nusuario: ANA\r\n@Y\r\n"));

    const DefinicionVista l = audit::LeerDefinicionVista(t);
    EXPECT_EQ(l.tabla, d.tabla);
    EXPECT_EQ(l.campos, d.campos);
    ASSERT_EQ(l.criterios.size(), 1);
    // The connector's blank does not survive the trimming of the item.
    EXPECT_EQ(l.criterios[0], (FilaCriterio{QStringLiteral("usuario"), QStringLiteral("Igual a"),
                                            QStringLiteral("OPERADOR"), QString()}));
    EXPECT_EQ(l.campoOrden, QStringLiteral("fechahora"));
    EXPECT_FALSE(l.ascendente);
    EXPECT_FALSE(l.pideFiltros);
    EXPECT_EQ(l.informacion, QStringLiteral("Ultimo cambio: 01/02/2024 10:00:00\r\nusuario: ANA"));
    // CamposVista joins the C items' values with the separator, in the order written.
    EXPECT_EQ(audit::CamposVista(t), QStringLiteral("usuario") + B + QStringLiteral("fechahora"));
}

// A view with only a table writes A, D NO, the information item and an empty Y item, and has no C
// items for CamposVista to join.
TEST(DefinicionVista, VistaMinimaGrupoAvanzadaYComentarioMultilinea) {
    DefinicionVista vacia;
    vacia.tabla = QStringLiteral("t");
    const QString minima = audit::CrearValorAux(vacia, QStringLiteral("f"), QStringLiteral("u"));
    EXPECT_EQ(minima, QStringLiteral("@At\r\n@DNO\r\n@IUltimo cambio: f\r\nusuario: u\r\n@Y\r\n"));
    EXPECT_EQ(audit::CamposVista(minima), QString());

    DefinicionVista d;
    d.tabla = QStringLiteral("t");
    d.campoOrden = QStringLiteral("a");
    d.pideFiltros = true;
    d.grupo = QStringLiteral("g");
    d.comentario = QStringLiteral("  uno\r\ndos  ");
    d.avanzada = true;
    d.consulta = QStringLiteral(" select *\r\nfrom t ");
    // With a group and an advanced query, G follows the D line and runs straight into "@I" with no
    // line break, and the text ends with X "Avanzado" and Z holding the query without its outer
    // blanks.
    const QString t = audit::CrearValorAux(d, QStringLiteral("f"), QStringLiteral("u"));
    EXPECT_TRUE(t.contains(QStringLiteral("@Oa") + B + QStringLiteral("asc@DSI\r\n@Gg@IUltimo")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("@XAvanzado\r\n@Zselect *\r\nfrom t\r\n")));
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const DefinicionVista l = audit::LeerDefinicionVista(t);
        // The comment read back loses only its outer blanks; its inner line break stays.
        EXPECT_EQ(l.comentario, QStringLiteral("uno\r\ndos"));
        EXPECT_EQ(l.grupo, QStringLiteral("g"));
        EXPECT_TRUE(l.pideFiltros);
        EXPECT_TRUE(l.ascendente);
        EXPECT_TRUE(l.avanzada);
        EXPECT_EQ(l.consulta, QStringLiteral("select *\r\nfrom t"));
        d.comentario = l.comentario;
    }
}

// PideFiltrosVista answers from the first D item only, ignoring case and surrounding blanks, and a
// D item joined after an O item's direction counts; a text with no D item, such as a single blank,
// an empty text or one with an unknown tag, gives false.
TEST(DefinicionVista, ReglasDeLectura) {
    struct Caso {
        QString texto;
        bool pide;
    } casos[] = {
        {QStringLiteral("@Dsi\r\n"), true},
        {QStringLiteral("@d  SI  \r\n@DNO\r\n"), true},        // the first D item counts
        {QStringLiteral("@Ox") + B + QStringLiteral("desc@DSI\r\n"), true},
        {QStringLiteral("@DNO\r\n@DSI\r\n"), false},
        {QStringLiteral(" "), false},                          // a missing row reads as one blank
        {QString(), false},
        {QStringLiteral("@Q raro\r\n@A t\r\n"), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(audit::PideFiltrosVista(c.texto), c.pide) << c.texto.toStdString();

    // LeerItemsVista trims around each item and upper-cases its tag; a tag with nothing after it
    // yields an empty value.
    const auto items = audit::LeerItemsVista(QStringLiteral("  @a  tabla  \r\n  @z"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].etiqueta, QLatin1Char('A'));
    EXPECT_EQ(items[0].valor, QStringLiteral("tabla"));
    EXPECT_EQ(items[1].etiqueta, QLatin1Char('Z'));
    EXPECT_EQ(items[1].valor, QString());

    // A criteria value that does not cut into four parts adds no row.
    const auto d = audit::LeerDefinicionVista(QStringLiteral("@Fa") + B + QStringLiteral("b") + B +
                                              QStringLiteral("c\r\n@Fa") + B + QStringLiteral("Igual a") + B +
                                              QStringLiteral("1") + B + QStringLiteral("Y\r\n"));
    // The three-part F item is dropped, so the only row is the four-part one, whose connector is
    // "Y".
    ASSERT_EQ(d.criterios.size(), 1);
    EXPECT_EQ(d.criterios[0].conector, QStringLiteral("Y"));
}

// A tag opens an item only where the writer puts one: at the start of the
// text or of a line, after an O item's direction word and after a G item's
// value. Any other "@" (texts written by other programs) stays in its value.
TEST(DefinicionVista, EtiquetasSoloDondeLasPoneElEscritor) {
    // Each case gives the comment, group and order field the text must yield and three flags; in
    // the third, the G value "accion" ends where "@I" follows on the same line, and "a@b" in the
    // information item opens no tag.
    struct Caso {
        QString texto;
        QString comentario, grupo, orden;
        bool avanzada, pide, descendente;
    } casos[] = {
        {QStringLiteral("@Att\r\n@DNO\r\n@Ynota @XAvanzado @ZSELECT * FROM t\r\n"),
         QStringLiteral("nota @XAvanzado @ZSELECT * FROM t"), {}, {}, false, false, false},
        {QStringLiteral("@Att\r\n@DNO\r\n@Yana@empresa.com\r\n"), QStringLiteral("ana@empresa.com"), {}, {}, false,
         false, false},
        {QStringLiteral("@Att\r\n@Ofecha") + B + QStringLiteral("desc@DSI\r\n@Gaccion@IUltimo cambio: x\r\n"
                                                                "usuario: a@b\r\n@Y\r\n@XAvanzado\r\n@Zselect 1\r\n"),
         {}, QStringLiteral("accion"), QStringLiteral("fecha"), true, true, true},
        // The join words must be there: "@D" inside an order field is its text.
        {QStringLiteral("@Att\r\n@Ocampo@Dsi") + B + QStringLiteral("ASC@DNO\r\n"), {}, {},
         QStringLiteral("campo@Dsi"), false, false, false},
        {QStringLiteral("  @Att\r\n  @Yuno\r\n@XAvanzado\r\n"), QStringLiteral("uno"), {}, {}, true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const DefinicionVista d = audit::LeerDefinicionVista(c.texto);
        EXPECT_EQ(d.tabla, QStringLiteral("tt"));
        EXPECT_EQ(d.comentario, c.comentario);
        EXPECT_EQ(d.grupo, c.grupo);
        EXPECT_EQ(d.campoOrden, c.orden);
        EXPECT_EQ(d.avanzada, c.avanzada);
        EXPECT_EQ(d.pideFiltros, c.pide);
        // The single-purpose D reader must agree with the full reader in every case.
        EXPECT_EQ(audit::PideFiltrosVista(c.texto), c.pide);
        // descendente is checked as the negation of ascendente, which an O item's "desc" sets
        // false.
        EXPECT_EQ(!d.ascendente, c.descendente);
    }
}

// Every value the designer stores either reads back as it was or is refused.
TEST(DefinicionVista, ArrobaYSeparadorNoFalsificanItems) {
    // A view using every kind of item, so each change below is checked against every field read
    // back.
    const auto base = [] {
        DefinicionVista d;
        d.tabla = QStringLiteral("ss_auditoria");
        d.campos = {QStringLiteral("Usuario"), QStringLiteral("menu")};
        d.criterios = {{QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"), QStringLiteral("Y")}};
        d.campoOrden = QStringLiteral("fechaHora");
        d.ascendente = false;
        d.grupo = QStringLiteral("Accion");
        d.comentario = QStringLiteral("nota");
        d.avanzada = true;
        d.consulta = QStringLiteral("SELECT * FROM ss_auditoria");
        return d;
    };
    using Cambio = std::function<void(DefinicionVista&)>;
    // rechazada tells whether ValidarTextosVista must return a reason. In these cases "@" is
    // refused in every text; the separator is refused in a field name, a criterion part and the
    // order field, whose values it would cut into more parts, but allowed in the comment, group
    // and query.
    struct Caso {
        const char* nombre;
        Cambio cambio;
        bool rechazada;
    } casos[] = {
        {"comentario que imita items",
         [](DefinicionVista& d) { d.comentario = QStringLiteral("nota @XAvanzado @ZSELECT * FROM t"); d.avanzada = false; },
         true},
        {"comentario con arroba", [](DefinicionVista& d) { d.comentario = QStringLiteral("ana@empresa"); }, true},
        {"comentario con separador", [](DefinicionVista& d) { d.comentario = QStringLiteral("5 ") + B + QStringLiteral(" 10"); }, false},
        {"comentario en lineas", [](DefinicionVista& d) { d.comentario = QStringLiteral("uno\r\n\r\ndos"); }, false},
        {"grupo con arroba", [](DefinicionVista& d) { d.grupo = QStringLiteral("g@DSI"); }, true},
        {"grupo con separador", [](DefinicionVista& d) { d.grupo = QStringLiteral("g") + B + QStringLiteral("h"); }, false},
        {"consulta con arroba", [](DefinicionVista& d) { d.consulta = QStringLiteral("SELECT * FROM t WHERE a LIKE '%@%'"); }, true},
        {"consulta con separador", [](DefinicionVista& d) { d.consulta = QStringLiteral("SELECT '") + B + QStringLiteral("' AS a"); }, false},
        {"consulta con apostrofos", [](DefinicionVista& d) { d.consulta = QStringLiteral("SELECT 'O''Brien' AS a\r\nFROM t"); }, false},
        {"campo con separador", [](DefinicionVista& d) { d.campos << QStringLiteral("a") + B + QStringLiteral("b"); }, true},
        {"campo con arroba", [](DefinicionVista& d) { d.campos << QStringLiteral("a@Ab"); }, true},
        {"valor con arroba", [](DefinicionVista& d) { d.criterios[0].valor = QStringLiteral("x@y"); }, true},
        {"valor con separador", [](DefinicionVista& d) { d.criterios[0].valor = QStringLiteral("x") + B; }, true},
        {"operador con separador", [](DefinicionVista& d) { d.criterios[0].operador += B; }, true},
        {"conector con arroba", [](DefinicionVista& d) { d.criterios[0].conector = QStringLiteral("Y@XAvanzado"); }, true},
        {"valor comun", [](DefinicionVista& d) { d.criterios[0].valor = QStringLiteral("50% O'Brien [x]"); }, false},
        {"orden con separador", [](DefinicionVista& d) { d.campoOrden = QStringLiteral("f") + B + QStringLiteral("asc"); }, true},
        {"orden con arroba", [](DefinicionVista& d) { d.campoOrden = QStringLiteral("f@DSI"); }, true},
        {"tabla con arroba", [](DefinicionVista& d) { d.tabla = QStringLiteral("t@Cclave"); }, true},
        {"sin avanzada la consulta no se guarda",
         [](DefinicionVista& d) { d.avanzada = false; d.consulta.clear(); }, false},
    };
    for (const auto& c : casos) {
        DefinicionVista d = base();
        c.cambio(d);
        const QString motivo = audit::ValidarTextosVista(d);
        EXPECT_EQ(!motivo.isEmpty(), c.rechazada) << c.nombre << ": " << motivo.toStdString();
        // Refused values are not written; all others must read back field by field as they were
        // set.
        if (c.rechazada)
            continue;
        const DefinicionVista l = audit::LeerDefinicionVista(audit::CrearValorAux(d, QStringLiteral("f"), QStringLiteral("u")));
        EXPECT_EQ(l.tabla, d.tabla) << c.nombre;
        EXPECT_EQ(l.campos, d.campos) << c.nombre;
        EXPECT_EQ(l.criterios, d.criterios) << c.nombre;
        EXPECT_EQ(l.campoOrden, d.campoOrden) << c.nombre;
        EXPECT_EQ(l.ascendente, d.ascendente) << c.nombre;
        EXPECT_EQ(l.pideFiltros, d.pideFiltros) << c.nombre;
        EXPECT_EQ(l.grupo, d.grupo) << c.nombre;
        EXPECT_EQ(l.comentario, d.comentario) << c.nombre;
        EXPECT_EQ(l.avanzada, d.avanzada) << c.nombre;
        EXPECT_EQ(l.consulta, d.consulta) << c.nombre;
    }
    // For a comment holding "@", the reason returned is exactly this message.
    EXPECT_EQ(audit::ValidarTextosVista([] {
                  DefinicionVista d;
                  d.comentario = QStringLiteral("nota @XAvanzado");
                  return d;
              }()),
              QStringLiteral("El comentario no puede contener \"@\"."));

    // A login name holding "@" stays inside the information item.
    const DefinicionVista l = audit::LeerDefinicionVista(
        audit::CrearValorAux(base(), QStringLiteral("f"), QStringLiteral("ana@XNoAvanzado")));
    // The view stays advanced with its query: the name's "@" is written as the character 0xFF20,
    // so no X item is read from it.
    EXPECT_TRUE(l.avanzada);
    EXPECT_EQ(l.consulta, QStringLiteral("SELECT * FROM ss_auditoria"));
    EXPECT_TRUE(l.informacion.endsWith(QStringLiteral("usuario: ana") + QChar(0xFF20) + QStringLiteral("XNoAvanzado")));
}

// Accepted: accented letters, underscores, inner blanks and a name merely starting with FAV.
// Refused: empty or blank names, quote, bracket, semicolon, hyphen and "@", a FAV_ prefix in any
// case even after blanks, and the configure entry in any case and spacing.
TEST(DefinicionVista, NombresDeVista) {
    EXPECT_TRUE(audit::NombreVistaValido(QStringLiteral("Por usuario")));
    EXPECT_TRUE(audit::NombreVistaValido(QString::fromUtf8("Año_2024 ñandú")));
    EXPECT_TRUE(audit::NombreVistaValido(QStringLiteral("FAVORITAS")));
    // "FAV_" + name would be the key of that name's favourite marker.
    // Letters outside Windows-1252 would reach the engine as "?"; the
    // start-up window's designer entry is no view.
    for (const char* malo : {"", "   ", "a'b", "a]b", "a;b", "x-y", "a@b", "FAV_x", " fav_Por usuario",
                             "\xEF\xBC\xB6\xEF\xBD\x89\xEF\xBD\x93\xEF\xBD\x94\xEF\xBD\x81", "\xD0\x92\xD0\xB8\xD0\xB4",
                             "CONFIGURAR VISTA", " configurar vista "})
        EXPECT_FALSE(audit::NombreVistaValido(QString::fromUtf8(malo))) << malo;
}

}  // namespace
