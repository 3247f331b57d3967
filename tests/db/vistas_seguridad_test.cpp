/*
 * Tests the rewriting of SQL text into security views. db::SustituirVistasSeguridad takes the SQL,
 * an administrator flag, a confidentiality flag and an executable name, and returns the SQL with
 * chosen table names given an SS_ prefix and any @Admin_ mark removed. Two tables of CasoVista
 * rows go through Comprobar, which compares each result with the expected text, or with the input
 * when none is given. The second table holds names and marks inside literals, comments and quoted
 * names. A fixture test then reaches the same rules through DB_Dll::SS_TSinonimos, which takes the
 * flags from gEsAdmin, the session and the application's executable name instead of from
 * arguments.
 */
#include "db/entorno.h"

#include "db/db_dll.h"

#include <gtest/gtest.h>

namespace {

// One call's inputs and its expected output. The flags are passed to the function as they are, and
// the strings are converted from UTF-8.
struct CasoVista {
    bool admin;
    bool confidencial;
    const char* ejecutable;
    const char* sql;
    const char* esperado;   // null: unchanged
};

// Rows that differ in one input show the rules. MA_CUENTAS followed by " WHERE" becomes
// SS_MA_CUENTAS, while the same name at the end of the text stays. V_TA_DEPOSITO is rewritten
// under vqauditoria but not under RV_Existencias. MV_ASIENTOS is rewritten when confidencial is
// set. The @Admin_ mark goes whether or not the caller is an administrator, and empty SQL comes
// back empty.
const CasoVista kCasos[] = {
    {true, false, "vqauditoria", "select * from @Admin_MA_CUENTAS", "select * from MA_CUENTAS"},
    {true, false, "vqauditoria", "select * from MA_CUENTAS m", nullptr},
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS WHERE A=1", "SELECT * FROM SS_MA_CUENTAS WHERE A=1"},
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS", nullptr},
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS,V_TA_CAJAS", nullptr},
    {false, false, "vqauditoria", "(SELECT CUENTA FROM V_TA_CAJAS )", "(SELECT CUENTA FROM SS_V_TA_CAJAS )"},
    {false, true, "vqauditoria", "SELECT SUM(MV_ASIENTOS.IMPORTE) FROM MV_ASIENTOS WHERE X=1",
     "SELECT SUM(SS_MV_ASIENTOS.IMPORTE) FROM SS_MV_ASIENTOS WHERE X=1"},
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS m JOIN MV_ASIENTOS a ON X=1", nullptr},
    {false, false, "vqauditoria", "SELECT * FROM @Admin_V_TA_CAJAS c, MA_CUENTAS m WHERE X=1",
     "SELECT * FROM V_TA_CAJAS c, MA_CUENTAS m WHERE X=1"},
    {false, false, "tsm", "SELECT * FROM V_TA_FAMILIAS f, V_TA_CAJAS c WHERE X=1",
     "SELECT * FROM V_TA_FAMILIAS f, SS_V_TA_CAJAS c WHERE X=1"},
    {false, false, "vqauditoria", "", ""},
    // Lower case names get the view in capitals; each neighbour form.
    {false, false, "vqauditoria", "select * from ma_cuentas where a=1", "select * from SS_MA_CUENTAS where a=1"},
    {false, false, "vqauditoria", "SELECT MA_CUENTAS.A FROM (MA_CUENTAS ) JOIN X ON X.B=(MA_CUENTAS.B) ,MA_CUENTAS.C",
     "SELECT SS_MA_CUENTAS.A FROM (SS_MA_CUENTAS ) JOIN X ON X.B=(SS_MA_CUENTAS.B) ,SS_MA_CUENTAS.C"},
    {false, false, "vqauditoria", "{MA_CUENTAS.CODIGO} = '1'", "{SS_MA_CUENTAS.CODIGO} = '1'"},
    {false, false, "vqauditoria", "{V_TA_CAJAS.CAJA} = '1'", nullptr},
    {false, false, "vqauditoria", "SELECT * FROM AC_CUENTASDIARIO a, AC_CUENTASDIARIO_CCOSTO c WHERE X=1",
     "SELECT * FROM SS_AC_CUENTASDIARIO a, SS_AC_CUENTAS_DIARIO_CCOSTO c WHERE X=1"},
    {false, false, "RV_Existencias", "SELECT * FROM V_TA_DEPOSITO d WHERE X=1", nullptr},
    {false, false, "vqauditoria", "SELECT * FROM V_TA_DEPOSITO d WHERE X=1",
     "SELECT * FROM SS_V_TA_DEPOSITO d WHERE X=1"},
    {false, false, "VQTRANS", "SELECT * FROM V_TA_FAMILIAS f WHERE X=1", nullptr},
    // A tab or a line break after the name is no recognised neighbour.
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS\tWHERE A=1", nullptr},
    // Quoted literals are data: neither rewritten nor stripped.
    {false, false, "vqauditoria", "SELECT * FROM T WHERE A = ' MA_CUENTAS ' AND B = '@Admin_x'", nullptr},
    {true, false, "vqauditoria", "INSERT INTO @Admin_T VALUES ('user@Admin_1')", "INSERT INTO T VALUES ('user@Admin_1')"},
};

// Taking the array by reference lets N be deduced, so both tables share this loop; each failure
// message carries the raw SQL of its row.
template <size_t N>
void Comprobar(const CasoVista (&casos)[N]) {
    for (const CasoVista& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        const QString esperado = c.esperado ? QString::fromUtf8(c.esperado) : sql;
        EXPECT_EQ(db::SustituirVistasSeguridad(sql, c.admin, c.confidencial, QString::fromUtf8(c.ejecutable)),
                  esperado)
            << c.sql;
    }
}

TEST(VistasSeguridad, TablaDeSustituciones) { Comprobar(kCasos); }

// Names and marks inside literals, comments and quoted names are data: never
// rewritten, never read as a table, never switching a rule on or off.
const CasoVista kHostiles[] = {
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS WHERE A = 1 -- MV_ASIENTOS ",
     "SELECT * FROM SS_MA_CUENTAS WHERE A = 1 -- MV_ASIENTOS "},
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS WHERE A = '@Admin_' /* @Admin_ */",
     "SELECT * FROM SS_MA_CUENTAS WHERE A = '@Admin_' /* @Admin_ */"},
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS WHERE A = [@Admin_x] OR B = \"MV_ASIENTOS\"",
     "SELECT * FROM SS_MA_CUENTAS WHERE A = [@Admin_x] OR B = \"MV_ASIENTOS\""},
    {false, false, "vqauditoria", "SELECT * FROM [ MA_CUENTAS ] WHERE A = ' MA_CUENTAS ' AND B = N' V_TA_CAJAS '",
     nullptr},
    {false, false, "vqauditoria", "SELECT \" MA_CUENTAS \", ` V_TA_CAJAS ` FROM T WHERE X=1", nullptr},
    {false, false, "vqauditoria", "SELECT * FROM T /* FROM MA_CUENTAS WHERE (V_TA_CAJAS . */ WHERE X=1", nullptr},
    {false, false, "vqauditoria", "SELECT * FROM T -- ,MA_CUENTAS. (MV_ASIENTOS \nWHERE X=1", nullptr},
    {false, false, "vqauditoria", "SELECT * FROM MA_CUENTAS WHERE A = 'x' + ' MA_CUENTAS ' + 'it''s MA_CUENTAS '",
     "SELECT * FROM SS_MA_CUENTAS WHERE A = 'x' + ' MA_CUENTAS ' + 'it''s MA_CUENTAS '"},
    // An unterminated literal runs to the end: nothing in it is a name.
    {false, false, "vqauditoria", "SELECT * FROM V_TA_CAJAS WHERE A = ' MA_CUENTAS WHERE",
     "SELECT * FROM SS_V_TA_CAJAS WHERE A = ' MA_CUENTAS WHERE"},
    {true, false, "vqauditoria", "SELECT '@Admin_x' AS [@Admin_y], \"@Admin_z\" FROM @Admin_T -- @Admin_w",
     "SELECT '@Admin_x' AS [@Admin_y], \"@Admin_z\" FROM T -- @Admin_w"},
    {true, false, "vqauditoria", "SELECT 1 /* @ADMIN_ */ FROM @admin_T WHERE A = N'@Admin_'",
     "SELECT 1 /* @ADMIN_ */ FROM T WHERE A = N'@Admin_'"},
    // A mark removed between two tokens never joins them into one.
    {true, false, "vqauditoria", "SELECT 'a'@Admin_'b', 1 -@Admin_- 2, [x]@Admin_[y]",
     "SELECT 'a' 'b', 1 - - 2, [x][y]"},
};

// QuitarMarcaAdmin is also called on its own: the mark before the table name goes, while the one
// in the literal and the one after -- stay.
TEST(VistasSeguridad, LiteralesComentariosYNombresCitadosNoSeTocan) {
    Comprobar(kHostiles);
    EXPECT_EQ(db::QuitarMarcaAdmin(QStringLiteral("SELECT '@Admin_' FROM @Admin_T -- @Admin_")),
              QStringLiteral("SELECT '@Admin_' FROM T -- @Admin_"));
}

// Built on the database test environment so that db::gDB(), db::sesion() and app are there for the
// test to set.
class VistasMiembro : public pruebas::EntornoDB {};

// The steps build on each other. With executable Tsm and gEsAdmin false, V_TA_FAMILIAS is left as
// is. Setting gConfidencialidad on the session then sends MV_ASIENTOS to SS_MV_ASIENTOS, and
// setting gEsAdmin afterwards leaves that same statement alone. Reordering the assignments changes
// which expectation each call meets.
TEST_F(VistasMiembro, LeeAdministradorConfidencialidadYEjecutable) {
    db::DB_Dll& d = db::gDB();
    app->nombreEjecutable = QStringLiteral("Tsm");
    d.gEsAdmin = false;
    EXPECT_EQ(d.SS_TSinonimos(QStringLiteral("SELECT * FROM V_TA_FAMILIAS f WHERE X=1")),
              QStringLiteral("SELECT * FROM V_TA_FAMILIAS f WHERE X=1"));
    db::sesion().gConfidencialidad = true;
    EXPECT_EQ(d.SS_TSinonimos(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE X=1")),
              QStringLiteral("SELECT * FROM SS_MV_ASIENTOS WHERE X=1"));
    d.gEsAdmin = true;
    EXPECT_EQ(d.SS_TSinonimos(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE X=1")),
              QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE X=1"));
}

}  // namespace
