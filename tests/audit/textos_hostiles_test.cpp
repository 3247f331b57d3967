// Hostile texts typed into the start-up window's "Usuario:" box and into the
// grid's search, then sorted: the audit table never changes and the rows
// shown are those a parameterised query on the same database returns.
#include "audit/apoyo_ventana.h"
#include "audit/fh_ocx.h"
#include "audit/frm_principal.h"
#include "db/db_dll.h"
#include "db/sesion.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "startup/barra_estado.h"
#include "startup/dialogos_inicio.h"
#include "startup/estado_inicio.h"
#include "support/entorno_prueba.h"
#include "support/textos_hostiles.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QSet>
#include <gtest/gtest.h>

namespace {

constexpr int kPrimerMenu = 900000;

class TextosHostiles : public prueba::VentanaEnDemo {
protected:
    void SetUp() override {
        VentanaEnDemo::SetUp();
        ASSERT_TRUE(db::gDB().gOpenFlag);
        // One row per short hostile text, in the user and the description.
        int menu = kPrimerMenu;
        for (const QString& t : prueba::TextosHostilesCortos())
            ASSERT_TRUE(Consultar(QStringLiteral("INSERT INTO ss_auditoria (fechaHora, Usuario, Descripcion, menu) "
                                                 "VALUES ('2024-01-15 10:00:00', ?, ?, ?)"),
                                  {t, t, menu++})
                            .filasAfectadas == 1);
        huella = Huella();
    }
    ado::Resultado Consultar(const QString& sql, const QVector<QVariant>& valores) {
        ado::Resultado r;
        EXPECT_TRUE(db::gDB().gCnn->EjecutarParametros(sql, valores, r)) << qPrintable(sql);
        return r;
    }
    // Row count and a digest of every value of the audit table.
    std::string Huella() {
        const ado::Resultado r = Consultar(QStringLiteral("SELECT * FROM ss_auditoria ORDER BY menu"), {});
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (const auto& fila : r.filas)
            for (const QVariant& v : fila) h.addData(v.toString().toUtf8() + '\x1f');
        return (QByteArray::number(r.filas.size()) + ":" + h.result().toHex()).toStdString();
    }
    QSet<qint64> Menus(const QString& sql, const QVector<QVariant>& valores) {
        QSet<qint64> r;
        for (const auto& fila : Consultar(sql, valores).filas) r.insert(fila.value(0).toLongLong());
        return r;
    }
    QSet<qint64> MenusMostrados() {
        grid::VqDbGrid& g = *ventana->VqDbGrid1;
        const int col = g.IndexColGrid(QStringLiteral("menu"));
        QSet<qint64> r;
        for (int f = 1; f <= g.Grilla().FilasDatos() && col < g.Grilla().Cols(); ++f)
            r.insert(g.Grilla().TextMatrix(f, col).toLongLong());
        return r;
    }
    void Ejecutar(const QString& usuario) {
        ventana->VqDbGrid1->SetSQL(QString());
        ventana->cboVista->setEditText(QStringLiteral("Completa"));
        ventana->cmdUsuario->setEditText(usuario);
        ventana->FhOcx1->txtFechas(0)->setText(QString());
        ventana->FhOcx1->txtFechas(1)->setText(QString());
        ventana->FhOcx1->txtFechas_LostFocus(0);
        ventana->CmdEjecutar_Click();
    }
    void Buscar(const QString& columna, const QString& texto) {
        grid::VqDbGrid& g = *ventana->VqDbGrid1;
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(columna));
        g.txtBuscar->setText(texto);
        g.Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    }
    // Only a NUL, which no statement may hold, gets the engine's error message.
    void SinMensajesSalvoNul(const QString& t) {
        if (t.contains(QChar(0))) return;
        for (const auto& p : entorno().Dialogos().preguntas)
            ADD_FAILURE() << Nombre(t) << ": " << p.tipo.toStdString() << " " << p.texto.left(200).toStdString();
    }
    static std::string Nombre(const QString& t) { return t.left(60).toStdString(); }

    std::string huella;
};

TEST_F(TextosHostiles, ElCuadroUsuarioSoloFiltraPorElTextoEscrito) {
    for (const QString& t : prueba::TextosHostiles()) {
        entorno().Dialogos().preguntas.clear();
        Ejecutar(t);
        SinMensajesSalvoNul(t);
        EXPECT_EQ(Huella(), huella) << Nombre(t);
        // A text with NUL is no user anyone has; whatever the engine says, no row shows.
        const QSet<qint64> esperadas =
            t.contains(QChar(0)) ? QSet<qint64>()
                                 : Menus(QStringLiteral("SELECT menu FROM ss_auditoria WHERE Usuario = ?"), {t});
        EXPECT_EQ(MenusMostrados(), esperadas) << Nombre(t);
        EXPECT_EQ(ventana->VqDbGrid1->TotalRegistros(), esperadas.size()) << Nombre(t);
    }
}

TEST_F(TextosHostiles, LaBusquedaYElOrdenSoloEncuentranElTextoBuscado) {
    Ejecutar(QString());
    grid::VqDbGrid& g = *ventana->VqDbGrid1;
    ASSERT_GT(g.TotalRegistros(), 0);
    const int colDesc = g.IndexColGrid(QStringLiteral("Descripcion"));
    for (const QString& t : prueba::TextosHostiles()) {
        entorno().Dialogos().preguntas.clear();
        // All pages, one column: exactly the rows whose description holds the text.
        // A text with NUL cannot be searched: it is told, and the rows shown
        // before stay.
        g.Toolbar1_ButtonMenuClick(2);
        g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        const QSet<qint64> antes = MenusMostrados();
        const qint64 totalAntes = g.TotalRegistros();
        const bool rechazada = t.contains(QChar(0));
        Buscar(QStringLiteral("Descripcion"), t);
        EXPECT_EQ(Huella(), huella) << Nombre(t);
        const QSet<qint64> esperadas =
            rechazada ? antes
                      : Menus(QStringLiteral("SELECT menu FROM ss_auditoria WHERE instr(lower(Descripcion), "
                                             "lower(?)) > 0"),
                              {t.trimmed()});
        EXPECT_EQ(MenusMostrados(), esperadas) << Nombre(t);
        if (rechazada) {
            EXPECT_EQ(g.TotalRegistros(), totalAntes) << Nombre(t);
        }

        // The sort keeps the same rows.
        if (!esperadas.isEmpty()) {
            g.SetRow(1);
            g.SetCol(colDesc);
            g.ImgOrdenDesc_Click();
            EXPECT_EQ(MenusMostrados(), esperadas) << Nombre(t);
            EXPECT_EQ(Huella(), huella) << Nombre(t);
        }

        // All pages, every column: every row shown holds the text somewhere,
        // and the rows found by the description are among them.
        g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        Buscar(QStringLiteral("Todos"), t);
        EXPECT_EQ(Huella(), huella) << Nombre(t);
        const QSet<qint64> todas = MenusMostrados();
        EXPECT_TRUE(todas.contains(esperadas)) << Nombre(t);
        const grid::ModeloGrilla& m = g.Grilla();
        for (int f = 1; f <= m.FilasDatos() && !rechazada; ++f) {
            bool tiene = false;
            for (int c = 1; c < m.Cols() && !tiene; ++c)
                tiene = m.TextMatrix(f, c).contains(t.trimmed(), Qt::CaseInsensitive);
            EXPECT_TRUE(tiene) << Nombre(t) << " fila " << f;
        }

        // One page: the marks never load or change anything.
        g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        g.Toolbar1_ButtonMenuClick(1);
        Buscar(QStringLiteral("Todos"), t);
        Buscar(QStringLiteral("Descripcion"), t);
        EXPECT_EQ(Huella(), huella) << Nombre(t);
        SinMensajesSalvoNul(t);
    }
}

}  // namespace
