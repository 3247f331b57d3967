// "&Grabar" in the designer with a fault injected after every number of
// database operations: the stored view is the old one or the new one, never
// a mix; "Grabado correctamente" only with the new one; a failed save keeps
// the user's work in the dialog.
#include "audit/apoyo_disenador.h"
#include "db/sesion.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Falla = ado::Connection::Falla;
using audit::FrmFiltrosVentana;

struct CasoFalla {
    const char* nombre;
    Falla falla;
};

const CasoFalla kFallas[] = {
    {"EscrituraRechazada", Falla::Rechazo},
    {"DiscoLleno", Falla::DiscoLleno},
};

const QString kVista = QStringLiteral("Por usuario");

class DisenadorConFallas : public prueba::DisenadorEnDemo, public ::testing::WithParamInterface<CasoFalla> {
protected:
    // The view as saved before: usuario = ANA.
    void Preparar() {
        audit::FrmFiltros f;
        f.Tabla = QStringLiteral("ss_auditoria");
        f.cboFiltros = kVista;
        f.vista.tabla = f.Tabla;
        f.vista.campos = {QStringLiteral("fechaHora"), QStringLiteral("Usuario")};
        f.vista.criterios = {{QStringLiteral("Usuario"), QStringLiteral("Igual a"), QStringLiteral("ANA"), QString()}};
        f.GrabarSinAviso = true;
        ASSERT_TRUE(f.GrabarVista(false));
    }
    // What a save touches: the view's rows with their criterion value, and
    // what its SQL view selects.
    QString Estado() {
        QStringList r;
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT CLAVE, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE LIKE "
                                                "'CC%Por usuario' ORDER BY CLAVE"),
                                 rs);
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
            const audit::DefinicionVista d = audit::LeerDefinicionVista(rs.Valor(1).toString());
            r << rs.Valor(0).toString() + QLatin1Char('|') + (d.criterios.isEmpty() ? QString() : d.criterios[0].valor);
        }
        r << Columna(QStringLiteral("SELECT count(*) || '/' || min(Usuario) FROM VTP_vqauditoria_Porusuario")).value(0);
        return r.join(QLatin1Char(';'));
    }
};

TEST_P(DisenadorConFallas, GrabarEsTodoONada) {
    Preparar();
    const QString antes = Estado();
    ASSERT_TRUE(antes.contains(QStringLiteral("CC_Por usuario|ANA"))) << qPrintable(antes);
    int fallidas = 0;
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(testing::Message() << GetParam().nombre << " tras " << k << " operaciones");
        Preparar();
        ASSERT_EQ(Estado(), antes);
        entorno().Dialogos().preguntas.clear();
        bool alcanzada = false;
        QString nombreTrasGrabar;
        guion = [&](FrmFiltrosVentana& v) {
            const QList<QListWidgetItem*> items = v.LstVistas->findItems(kVista, Qt::MatchFixedString);
            ASSERT_EQ(items.size(), 1);
            v.LstVistas->setCurrentItem(items.first());
            prueba::Clic(v.LstVistas->viewport(), v.LstVistas->visualItemRect(items.first()).center());
            ASSERT_EQ(v.Filtros->wndReportControl->rowCount(), 1);
            v.Filtros->wndReportControl->item(0, 2)->setText(QStringLiteral("LUIS"));
            v.chkfavorito->click();
            db::gDB().gCnn->SimularFalla(k, GetParam().falla);
            v.cmdOK->click();
            alcanzada = !db::gDB().gCnn->FallaPendiente();
            db::gDB().gCnn->SimularFalla(-1, Falla::Perdida);
            nombreTrasGrabar = v.cboFiltros->currentText();
            SalirSinGrabar(v);
        };
        ventana->ImgConfig_Click();
        ASSERT_TRUE(db::gDB().gOpenFlag);
        ASSERT_FALSE(db::gDB().gCnn->EnTransaccion());
        const QString estado = Estado();
        const int exito = Preguntas(QStringLiteral("Grabado correctamente"));
        if (estado == antes) {
            ++fallidas;
            EXPECT_TRUE(alcanzada);
            EXPECT_EQ(exito, 0);
            EXPECT_FALSE(entorno().Dialogos().preguntas.isEmpty());
            // The work stays in the dialog.
            EXPECT_EQ(nombreTrasGrabar, kVista);
            continue;
        }
        EXPECT_EQ(estado, QStringLiteral("CC_FAV_Por usuario|;CC_Por usuario|LUIS;") +
                              Columna(QStringLiteral("SELECT count(*) || '/' || min(Usuario) FROM ss_auditoria "
                                                     "WHERE Usuario = 'LUIS'"))
                                  .value(0));
        EXPECT_EQ(exito, 1);
        EXPECT_EQ(nombreTrasGrabar, QString());
        if (!alcanzada) {
            // Past every step of the save: some runs met the fault inside it.
            EXPECT_GE(fallidas, 3);
            return;
        }
    }
    FAIL() << "the save never ran to its end";
}

INSTANTIATE_TEST_SUITE_P(Fallas, DisenadorConFallas, ::testing::ValuesIn(kFallas),
                         [](const ::testing::TestParamInfo<CasoFalla>& i) { return std::string(i.param.nombre); });

}  // namespace
