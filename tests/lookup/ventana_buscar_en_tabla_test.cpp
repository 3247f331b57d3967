// The lookup launcher behind the dialog seam's window, as the report form of
// the audit window reaches it for a voucher type.
#include "apoyo_objeto_consultas.h"
#include "audit/tramvel.h"
#include "audit/tramvel_consulta.h"
#include "lookup/ventana_buscar_en_tabla.h"

#include <QLineEdit>

namespace {

class VentanaBuscarEnTabla : public prueba::ConsultasConDialogo {
protected:
    void SetUp() override {
        ConsultasConDialogo::SetUp();
        lookup::RegistrarVentanaBuscarEnTabla();
        // The scripted seam hands the window to the registered launcher.
        entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada(
            [](const ui::Pregunta& p) { return ui::DialogosQt().Ventana(p.tipo, p.datos); }));
    }
    void TearDown() override {
        ui::RegistrarVentana(audit::kVentanaBuscarEnTabla, nullptr);
        ConsultasConDialogo::TearDown();
    }
    void Elegir(const char* primeraColumna) {
        AlMostrar([texto = QString::fromUtf8(primeraColumna)](lookup::Lib_FrmCons3& d) {
            d.SeleccionarFila(Fila(d, texto));
            d.CmdAceptar()->click();
        });
    }
};

TEST_F(VentanaBuscarEnTabla, ElTipoElegidoLlegaALaCajaDelReporte) {
    audit::Tramvel form;
    form.Form_Load();
    QLineEdit* tipo = form.Caja(QStringLiteral("TC"));
    tipo->setText(QStringLiteral("FC"));
    form.CampoActual = 3;
    Elegir("Nota de Crédito");
    form.ConsultarCampo();
    EXPECT_EQ(visto.veces, 1);
    EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte"));
    EXPECT_TRUE(visto.FiltroInicial.isEmpty());
    EXPECT_EQ(tipo->text().trimmed(), QStringLiteral("NC"));

    // Closing the lookup without a choice empties the box.
    entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada(
        [](const ui::Pregunta& p) { return ui::DialogosQt().Ventana(p.tipo, p.datos); }));
    AlMostrar([](lookup::Lib_FrmCons3& d) { d.CmdCancelar()->click(); });
    form.ConsultarCampo();
    EXPECT_EQ(visto.veces, 2);
    EXPECT_TRUE(tipo->text().isEmpty());
}

}  // namespace
