// The voucher-type lookup of the report form runs the lookup launcher itself.
#include "audit/tramvel.h"
#include "lookup/apoyo_objeto_consultas.h"

#include <QLineEdit>

namespace {

// Elegir scripts the next lookup dialog to select the row whose first column holds the given text
// and press Accept; the text is captured by value as a QString.
class ConsultaTipoReporte : public prueba::ConsultasConDialogo {
protected:
    void Elegir(const char* primeraColumna) {
        AlMostrar([texto = QString::fromUtf8(primeraColumna)](lookup::Lib_FrmCons3& d) {
            d.SeleccionarFila(Fila(d, texto));
            d.CmdAceptar()->click();
        });
    }
};

// Field 3 is the "TC" box: its typed " fc " reaches the launcher as no initial filter, and
// choosing the credit-note row puts NC in the box.
TEST_F(ConsultaTipoReporte, ElTipoElegidoLlegaALaCajaDelReporte) {
    audit::Tramvel form;
    form.Form_Load();
    QLineEdit* tipo = form.Caja(QStringLiteral("TC"));
    tipo->setText(QStringLiteral(" fc "));
    form.CampoActual = 3;
    Elegir("Nota de Crédito");
    form.ConsultarCampo();
    EXPECT_EQ(visto.veces, 1);
    EXPECT_EQ(visto.SQL.trimmed(), QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte"));
    EXPECT_TRUE(visto.FiltroInicial.isEmpty());
    EXPECT_EQ(tipo->text().trimmed(), QStringLiteral("NC"));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());

    // Closing the lookup without a choice empties the box.
    AlMostrar([](lookup::Lib_FrmCons3& d) { d.CmdCancelar()->click(); });
    // Second launch, cancelled this time: the box is emptied, not left at NC.
    form.ConsultarCampo();
    EXPECT_EQ(visto.veces, 2);
    EXPECT_TRUE(tipo->text().isEmpty());
}

}  // namespace
