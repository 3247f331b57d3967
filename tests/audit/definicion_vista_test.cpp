// The stored definition text of a saved view: writing and the reading rules.
#include "audit/definicion_vista.h"

#include "audit/apoyo_texto.h"

#include <gtest/gtest.h>

namespace {

using audit::DefinicionVista;
using audit::FilaCriterio;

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
    EXPECT_EQ(audit::CamposVista(t), QStringLiteral("usuario") + B + QStringLiteral("fechahora"));
}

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
    const QString t = audit::CrearValorAux(d, QStringLiteral("f"), QStringLiteral("u"));
    EXPECT_TRUE(t.contains(QStringLiteral("@Oa") + B + QStringLiteral("asc@DSI\r\n@Gg@IUltimo")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("@XAvanzado\r\n@Zselect *\r\nfrom t\r\n")));
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const DefinicionVista l = audit::LeerDefinicionVista(t);
        EXPECT_EQ(l.comentario, QStringLiteral("uno\r\ndos"));
        EXPECT_EQ(l.grupo, QStringLiteral("g"));
        EXPECT_TRUE(l.pideFiltros);
        EXPECT_TRUE(l.ascendente);
        EXPECT_TRUE(l.avanzada);
        EXPECT_EQ(l.consulta, QStringLiteral("select *\r\nfrom t"));
        d.comentario = l.comentario;
    }
}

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

    const auto items = audit::LeerItemsVista(QStringLiteral("@@  @a  tabla  \r\n@z"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].etiqueta, QLatin1Char('A'));
    EXPECT_EQ(items[0].valor, QStringLiteral("tabla"));
    EXPECT_EQ(items[1].etiqueta, QLatin1Char('Z'));
    EXPECT_EQ(items[1].valor, QString());

    // A criteria value that does not cut into four parts adds no row.
    const auto d = audit::LeerDefinicionVista(QStringLiteral("@Fa") + B + QStringLiteral("b") + B +
                                              QStringLiteral("c\r\n@Fa") + B + QStringLiteral("Igual a") + B +
                                              QStringLiteral("1") + B + QStringLiteral("Y\r\n"));
    ASSERT_EQ(d.criterios.size(), 1);
    EXPECT_EQ(d.criterios[0].conector, QStringLiteral("Y"));
}

TEST(DefinicionVista, NombresDeVista) {
    EXPECT_TRUE(audit::NombreVistaValido(QStringLiteral("Por usuario")));
    EXPECT_TRUE(audit::NombreVistaValido(QString::fromUtf8("Año_2024 ñandú")));
    EXPECT_TRUE(audit::NombreVistaValido(QStringLiteral("FAVORITAS")));
    // "FAV_" + name would be the key of that name's favourite marker.
    for (const char* malo : {"", "   ", "a'b", "a]b", "a;b", "x-y", "a@b", "FAV_x", " fav_Por usuario"})
        EXPECT_FALSE(audit::NombreVistaValido(QString::fromUtf8(malo))) << malo;
}

}  // namespace
