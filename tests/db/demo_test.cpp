// The database object on the demo database, opened as the start-up opens it.
#include "db/db_dll.h"
#include "db/sesion.h"
#include "startup/frm_acceso.h"
#include "support/entorno_prueba.h"

#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with fresh database instances and an empty session. It then opens the shared
// object on the sqlite server's DEMO database through the access window, asking for administrator
// validation and for errors to be shown.
class BaseDemo : public prueba::PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        db::ReiniciarInstanciasDB();
        db::sesion() = db::EstadoSesion{};
        db::DB_Dll& d = db::gDB();
        d.gServidor = QStringLiteral("sqlite");
        d.gDBName = QStringLiteral("DEMO");
        d.OpenServerADODB(false, 3, QString(), true, true, startup::VentanaAcceso);
        // If the open failed, the test stops here and reports the connection's first error
        // description.
        ASSERT_TRUE(d.gOpenFlag) << qPrintable(d.gCnn->errors().Item(0).Description);
    }
    void TearDown() override {
        // The database instances are reset before the base fixture's own tear-down runs.
        db::ReiniciarInstanciasDB();
        db::sesion() = db::EstadoSesion{};
        PruebaConDemo::TearDown();
    }
    // Counts the rows of a query run through the shared object's AbrirRecordset, so the same user
    // views apply as in the program.
    qint64 Filas(const QString& sql) {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(sql, rs);
        return rs.RecordCount();
    }
};

// The admin flag starts false after the open. ValidaAdministrador sets it for "administrador" and
// clears it for "O'BRIEN". The DatosTabla lookup with a padded, lower-case key containing an
// apostrophe still finds its row, and no dialog is asked.
TEST_F(BaseDemo, AdministradorDecididoPorLaTablaDeUsuarios) {
    db::DB_Dll& d = db::gDB();
    EXPECT_FALSE(d.gEsAdmin);
    d.ValidaAdministrador(QStringLiteral("administrador"));
    EXPECT_TRUE(d.gEsAdmin);
    d.ValidaAdministrador(QStringLiteral("O'BRIEN"));
    EXPECT_FALSE(d.gEsAdmin);
    EXPECT_EQ(d.DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral(" o'brien "), QStringLiteral("SISTEMA"),
                           QStringLiteral("nombre"), 8, QString(), true),
              QStringLiteral("kr517tx"));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// For a user who is not an administrator, MA_CUENTAS reads fewer rows than the base table reached
// with the @Admin_ prefix, but more than zero. It reads exactly the base rows where ACTIVA = 1.
TEST_F(BaseDemo, UnUsuarioQueNoEsAdministradorLeeLasVistas) {
    db::DB_Dll& d = db::gDB();
    d.ValidaAdministrador(QStringLiteral("ANA"));
    ASSERT_FALSE(d.gEsAdmin);
    const qint64 vista = Filas(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = 1"));
    const qint64 base = Filas(QStringLiteral("SELECT * FROM @Admin_MA_CUENTAS WHERE 1 = 1"));
    EXPECT_GT(vista, 0);
    EXPECT_LT(vista, base);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM @Admin_MA_CUENTAS WHERE ACTIVA = 1")), vista);
    // The key is given in lower case, and the row is still found.
    EXPECT_TRUE(d.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("marta"), QStringLiteral("NOMBRE"),
                                nullptr, 8, QString(), true));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// The checks are case-insensitive for table and column names. The maximum of the menu column is
// positive, and the maximum over the articles view is a valid value.
TEST_F(BaseDemo, EsquemaYValoresExtremos) {
    db::DB_Dll& d = db::gDB();
    EXPECT_TRUE(d.ExisteTablaDB(QStringLiteral("SS_AUDITORIA")));
    EXPECT_TRUE(d.ExisteCampoDB(QStringLiteral("ss_auditoria"), QStringLiteral("MENU")));
    EXPECT_GT(d.BuscaMaximo(QStringLiteral("ss_auditoria"), QStringLiteral("menu")).toDouble(), 0.0);
    const QVariant maximo = d.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo"));
    EXPECT_TRUE(maximo.isValid());
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

}  // namespace
