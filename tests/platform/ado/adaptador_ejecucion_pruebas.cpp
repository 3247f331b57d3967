// The adapter's rules executed on the embedded SQLite engine: each SQL Server
// statement the program writes must give the rows SQL Server would.
#include "motores.h"
#include "platform/ado/connection.h"
#include "platform/ado/cursor.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sql/condicion.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// SetUp opens each test's connection with this string, and a failed Open stops that test with the
// connection's first error attached.
const char* const kCadena = "PROVIDER=SQLOLEDB;Server=sqlite;Database=prueba;UId=u;Pwd=p;CREAR=SI;";

// Renders one column value the way the expected rows are written, so rows from different queries
// compare as plain text.
QString Texto(const QVariant& v) {
    // An invalid value and an SQL NULL both print as "NULL", so a missing value and a null compare
    // equal in the expected rows.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    // A fixed pattern keeps date columns independent of the locale, e.g. "2024-02-01 10:00:00".
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // QString::number drops trailing zeros, so an Importe of 5.0 prints "5" and 12.50 prints
    // "12.5", as in the IsNull and ConvertConEstilos rows.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble());
    return v.toString();
}

// ss_auditoria: 36 rows; menu n at 2024-02-(1 + n/4) 10:00, so up to four rows
// share a time; Usuario cycles ANA, "ana " (the same user for the database),
// LUIS.
struct Fila {
    // Unique key 1 to 36; the paging test and several cases pick rows by it.
    int menu;
    // The fechaHora text exactly as inserted, zero-padded, so sorting these strings also sorts by
    // time.
    QString fecha;
    // Either "ANA" or "ana " (with a trailing blank) counts as ANA in the paging test's
    // expectations; "LUIS" does not.
    QString usuario;
};

// Builds the 36 rows that SetUp inserts into ss_auditoria. The paging test rebuilds the same rows
// to derive its expected times, so both must stay in step.
std::vector<Fila> FilasAuditoria() {
    std::vector<Fila> filas;
    // inserted out of menu order, so no order comes from the insertion
    for (int k = 0; k < 36; ++k) {
        // 7 and 36 share no factor, so k from 0 to 35 hits every menu 1 to 36 exactly once: k=0
        // gives 1, k=1 gives 8, k=2 gives 15.
        const int menu = 1 + (k * 7) % 36;
        // menu % 3 splits the 36 rows into 12 per value: 0 gives LUIS, 1 gives ANA, 2 gives "ana
        // ". That leaves 24 rows for ANA once trailing blanks and case are ignored, the count
        // UsuarioConBlancosFinales expects.
        const QString usuario = menu % 3 == 0 ? QStringLiteral("LUIS")
                                : menu % 3 == 1 ? QStringLiteral("ANA")
                                                : QStringLiteral("ana ");
        // Day is 1 + menu/4 with integer division. Menus 1 to 3 fall on day 01, 4 to 7 on day 02,
        // and so on up to 36 alone on day 10. Every row is at 10:00, so rows on the same day tie.
        filas.push_back({menu, QStringLiteral("2024-02-%1 10:00:00").arg(1 + menu / 4, 2, 10, QLatin1Char('0')),
                         usuario});
    }
    return filas;
}

// Each test gets its own connection with the same tables and rows. The parameterized suite and the
// single tests below share this fixture.
class AdaptadorEjecucion : public ::testing::Test {
protected:
    // The cases below expect text columns under COLLATE SQLSRV to compare ignoring case and
    // trailing blanks. For example, 'TimeOut' matches 'TIMEOUT' and 'VQAuditoria  ' matches
    // 'vqauditoria'. Columns under SQLFECHA are the ones CONVERT treats as dates.
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs against an
        // unprepared engine.
        ASSERT_TRUE(entorno_.Valido());
        conexion_ = std::make_unique<ado::Connection>();
        // The streamed text appears only on failure: the first error the connection recorded.
        ASSERT_TRUE(conexion_->Open(QString::fromLatin1(kCadena))) << Error().toStdString();
        // menu is NOT NULL UNIQUE because the paging query's NOT IN subquery identifies rows by
        // menu alone.
        Ejecutar("CREATE TABLE ss_auditoria (fechaHora DATETIME COLLATE SQLFECHA, "
                 "Usuario VARCHAR(30) COLLATE SQLSRV, Equipo VARCHAR(30) COLLATE SQLSRV, "
                 "Accion VARCHAR(100) COLLATE SQLSRV, TC CHAR(4) COLLATE SQLSRV, "
                 "IdComprobante CHAR(13) COLLATE SQLSRV, Importe DECIMAL(14,2), "
                 "menu INTEGER NOT NULL UNIQUE)");
        // Holds one row, inserted at the end of SetUp; DeleteSinFrom and OpcionesSetSinEfecto
        // count it.
        Ejecutar("CREATE TABLE TA_CONFIG (CLAVE VARCHAR(50) COLLATE SQLSRV, VALOR VARCHAR(50) COLLATE SQLSRV, "
                 "valoraux VARCHAR(255) COLLATE SQLSRV)");
        // The AUTOINCREMENT ID starts at 1 on the empty table, so after two inserts the @@IDENTITY
        // cases read 2.
        Ejecutar("CREATE TABLE AUX_MV_CPTE (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "USUARIO VARCHAR(30) COLLATE SQLSRV, TC CHAR(4) COLLATE SQLSRV)");
        // Three families inserted out of key order. "Almacén" carries an accent so the
        // trim-and-compare case checks an accented letter in another case.
        Ejecutar("CREATE TABLE TA_FAMILIAS (IdFamilia VARCHAR(10) COLLATE SQLSRV, "
                 "Descripcion VARCHAR(50) COLLATE SQLSRV)");
        // One VALUES tuple per row, joined into a single INSERT.
        QStringList filas;
        for (const Fila& f : FilasAuditoria()) {
            // Only menu 1 has a NULL Equipo, which the IsNull case replaces. The others get 'PC0'
            // or 'PC1' by parity, so menu 2 gets 'PC0'.
            const QString equipo = f.menu == 1 ? QStringLiteral("NULL") : QStringLiteral("'PC%1'").arg(f.menu % 2);
            // Only menu 7 stores text that looks like a table hint and a TOP. LiteralIntacto finds
            // it by LIKE, so quoted text must reach the engine unchanged.
            const QString accion = f.menu == 7 ? QStringLiteral("'%with(nolock) top 5%'") : QStringLiteral("'Consulta'");
            // TC is 'FC  ' with blanks. IdComprobante is "0001" plus the menu in nine zero-padded
            // digits, e.g. menu 5 gives 0001000000005, 13 characters for CHAR(13). Importe is
            // menu*2.5, so menu 5 gives 12.5.
            filas << QStringLiteral("('%1', '%2', %3, %4, 'FC  ', '%5', %6, %7)")
                         .arg(f.fecha, f.usuario, equipo, accion)
                         .arg(QStringLiteral("0001%1").arg(f.menu, 9, 10, QLatin1Char('0')))
                         .arg(f.menu * 2.5)
                         .arg(f.menu);
        }
        // Concatenating with a QString makes the statement a QString for Ejecutar; all 36 rows go
        // in one statement.
        Ejecutar("INSERT INTO ss_auditoria (fechaHora, Usuario, Equipo, Accion, TC, IdComprobante, Importe, menu) "
                 "VALUES " + filas.join(QStringLiteral(", ")));
        // Texts that look like dates beside dates, and a date column named
        // like a text one.
        Ejecutar("CREATE TABLE TA_NOTAS (id INTEGER PRIMARY KEY, Texto TEXT COLLATE SQLSRV, "
                 "Nombre NVARCHAR(40) COLLATE SQLSRV, Fecha DATETIME COLLATE SQLFECHA)");
        // Row 1's Texto and Nombre are text that looks like a date, beside a real DATETIME Fecha.
        // Row 2's 'Marta' contains "Mar", so a LIKE '%Mar%' on text also finds a row without any
        // date.
        Ejecutar("INSERT INTO TA_NOTAS VALUES (1, '2024-03-05 14:30:15', '2024-03-05', '2024-03-05 14:30:15'), "
                 "(2, 'Marta', 'nada', '2024-03-07 10:00:00')");
        // A DATETIME column named Texto, like TA_NOTAS's text column. The qualified CONVERT cases
        // tell the two apart by their source.
        Ejecutar("CREATE TABLE TA_AGENDA (id INTEGER PRIMARY KEY, Texto DATETIME COLLATE SQLFECHA)");
        // The same instant as TA_NOTAS row 1, so a joined id = 1 pairs them.
        Ejecutar("INSERT INTO TA_AGENDA VALUES (1, '2024-03-05 14:30:15')");
        // empates: NULLs, duplicates and texts equal only to the database in
        // the sort columns. By u descending, then id: 9 10 8 4 5 6 7 3 1 2.
        Ejecutar("CREATE TABLE empates (id INTEGER PRIMARY KEY, u INTEGER, k VARCHAR(10) COLLATE SQLSRV)");
        // Ordered by u descending, the u values run 5 5 3 2 2 2 2 1 NULL NULL. This is the ladder
        // every WITH TIES case counts against.
        Ejecutar("INSERT INTO empates (id, u, k) VALUES (1, NULL, 'b'), (2, NULL, 'a'), (3, 1, 'c'), (4, 2, 'a'), "
                 "(5, 2, 'B'), (6, 2, 'c'), (7, 2, 'a'), (8, 3, 'b'), (9, 5, 'a'), (10, 5, NULL)");
        // The dialect's forms: w holds 1 to 4; t the keys 1 to 30, a = k % 4,
        // x = 'x' k, u cycling ana, bob, dan, eve from bob; m a column named minus.
        Ejecutar("CREATE TABLE w (a INTEGER)");
        // Four small keys that the set-operator cases combine with t's keys.
        Ejecutar("INSERT INTO w VALUES (1), (2), (3), (4)");
        // 30 keys, so OFFSET and FETCH counts can be checked against known totals.
        Ejecutar("CREATE TABLE t (k INTEGER PRIMARY KEY, a INTEGER, x VARCHAR(10) COLLATE SQLSRV, "
                 "u VARCHAR(10) COLLATE SQLSRV)");
        // Worked row: k=1 gives (1, 1, 'x1', 'bob') because nombres[1 % 4] is "bob". k=4 wraps to
        // "ana". So max(u) is eve and min(u) is ana, as MasConSubconsultas expects.
        QStringList claves;
        const char* const nombres[] = {"ana", "bob", "dan", "eve"};
        for (int k = 1; k <= 30; ++k)
            claves << QStringLiteral("(%1, %2, 'x%1', '%3')").arg(k).arg(k % 4).arg(QLatin1String(nombres[k % 4]));
        Ejecutar("INSERT INTO t VALUES " + claves.join(QStringLiteral(", ")));
        // A column called minus, so a batch using it as a name must not be split as if it were a
        // set operator.
        Ejecutar("CREATE TABLE m (minus INTEGER)");
        Ejecutar("INSERT INTO m VALUES (3), (1), (2)");
        // Mixed case in VALOR lets the lookup case show that both CLAVE and VALOR match ignoring
        // case.
        Ejecutar("INSERT INTO TA_CONFIG (CLAVE, VALOR, valoraux) VALUES ('TIMEOUT', 'vqauditoria', '60')");
        // Inserted B, A, C so TopPorcientoYSubconsultaDescendente needs its ORDER BY to give A, B,
        // C.
        Ejecutar("INSERT INTO TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('B', 'Bebidas'), ('A', 'Almacén'), "
                 "('C', 'Carnes')");
    }

    // The description of the connection's first recorded error, or an empty string when none is
    // recorded; used only to decorate failure messages and to look for texts.
    QString Error() const {
        const auto& e = conexion_->errors();
        return e.Count() ? e.Item(0).Description : QString();
    }

    // ASSERT_TRUE returns from this helper only. After a failed statement the caller, SetUp or a
    // test, keeps running with the failure recorded.
    void Ejecutar(const QString& sql) {
        ASSERT_TRUE(conexion_->Execute(sql)) << sql.toStdString() << "\n" << Error().toStdString();
    }

    // The rows of a query, each as its values joined by "|".
    QStringList Filas(const QString& sql, ado::Recordset* rs = nullptr) {
        // A caller that passes its own recordset keeps it open after the rows are read, so
        // TiposDeLasColumnasCalculadas can inspect the fields afterwards.
        ado::Recordset propio;
        ado::Recordset& r = rs ? *rs : propio;
        // EXPECT rather than ASSERT: a failed Open is recorded and the state check below then
        // yields an empty list.
        EXPECT_TRUE(r.Open(sql, *conexion_)) << sql.toStdString() << "\n" << Error().toStdString();
        QStringList filas;
        // A recordset that is not open gives no rows.
        if (r.State() != ado::adStateOpen)
            return filas;
        // Reads forward only, from the first row to Eof; the rows come back in the order the
        // engine gives them.
        for (; !r.Eof(); r.MoveNext()) {
            QStringList valores;
            for (int i = 0; i < r.FieldCount(); ++i)
                valores << Texto(r.Valor(i));
            // Values containing "|" are not escaped. USUARIO 'PC|ana' with TC 'FC' prints
            // "PC|ana|FC", as SiNoExisteInsertar expects.
            filas << valores.join(u'|');
        }
        return filas;
    }

    // Declared before conexion_, so it is built first and destroyed last, outliving the
    // connection.
    prueba_ado::Entorno entorno_;
    std::unique_ptr<ado::Connection> conexion_;
};

struct CasoEjecucion {
    // Also the gtest name of the case, so it must be unique and made of letters, digits or
    // underscores.
    const char* nombre;
    std::vector<const char*> antes;   // statements executed first, in order
    // Read through Filas after the statements in antes.
    const char* consulta;
    // Expected rows in order, each as Texto values joined by "|"; an empty list means no rows.
    std::vector<const char*> filas;
};

// Failure messages name the row.
void PrintTo(const CasoEjecucion& c, std::ostream* os) { *os << c.nombre; }

// The static table is built once, on first use by the instantiation below.
const std::vector<CasoEjecucion>& CasosEjecucion() {
    // Worked example for TopConEmpates: u descending gives 5 5 3 2 2 2 2 1 NULL NULL. TOP 4 takes
    // 5 5 3 2, and every other row tied with that last 2 joins, so seven rows. For OffsetYFetch,
    // the order u descending then id is 9 10 8 4 5 6 7 3 1 2. Skipping two and fetching three
    // gives 8 4 5.
    static const std::vector<CasoEjecucion> k = {
        {"TopConSugerencia", {}, "SELECT TOP 3 menu FROM ss_auditoria with(nolock) ORDER BY menu DESC",
         {"36", "35", "34"}},
        {"TopCero", {}, "SELECT TOP 0 * FROM ss_auditoria", {}},
        {"TopPorcientoYSubconsultaDescendente", {},
         "SELECT     TOP 100 PERCENT IdFamilia, (SELECT     TOP 1 idfamilia FROM TA_FAMILIAS a   Where "
         "a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) <= Len(LTrim(RTrim(b.IdFamilia))))  "
         "ORDER BY idfamilia DESC) AS [relative] FROM dbo.TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia",
         {"A|NULL", "B|A", "C|B"}},
        {"RangoDeFechasDiaMesAnio", {},
         "SELECT menu FROM ss_auditoria where (fechaHora >= '02/02/2024 00:00:00'  and fechaHora <=   "
         "'03/02/2024 23:59:59') ORDER BY menu",
         {"4", "5", "6", "7", "8", "9", "10", "11"}},
        {"ClaveSinDistinguirMayusculas", {},
         "SELECT VALOR, valoraux FROM TA_CONFIG with(nolock)  WHERE CLAVE = 'TimeOut' and valor = 'VQAuditoria  '",
         {"vqauditoria|60"}},
        {"FuncionSobreColumnaComparadaConLiteral", {},
         "SELECT TOP 1  * FROM ta_familias with(nolock)  WHERE LTRIM(RTRIM(Descripcion)) ='ALMACÉN'",
         {"A|Almacén"}},
        {"UsuarioConBlancosFinales", {},
         "SELECT COUNT(*) FROM ss_auditoria WHERE Usuario = 'ANA'", {"24"}},
        {"IsNull", {}, "SELECT ISNULL(Equipo, 'sin equipo'), ISNULL(Importe, 0) FROM ss_auditoria WHERE menu <= 2 "
                       "ORDER BY menu",
         {"sin equipo|2.5", "PC0|5"}},
        {"DeleteSinFrom", {"DELETE ss_auditoria WHERE menu > 30", "delete TA_CONFIG"},
         "SELECT COUNT(*), (SELECT COUNT(*) FROM TA_CONFIG) FROM ss_auditoria", {"30|0"}},
        {"Concatenacion", {},
         "SELECT 'Nro ' + IdComprobante AS n FROM ss_auditoria WHERE TC + IdComprobante = 'fc  0001000000005'",
         {"Nro 0001000000005"}},
        {"SumaDeNumerosSigueSiendoSuma", {}, "SELECT menu + 1, Importe + menu FROM ss_auditoria WHERE menu = 2",
         {"3|7"}},
        {"Identidad",
         {"INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('PC|ana', 'FC')",
          "INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('PC|ana', 'NC')"},
         "SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE", {"2"}},
        // Only a statement that reads the last id gives one row: the id in a
        // condition, or beside a column, leaves every row there.
        {"IdentidadEnLaCondicion",
         {"INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('PC|ana', 'FC')",
          "INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('PC|ana', 'NC')"},
         "SELECT menu FROM ss_auditoria WHERE menu > @@IDENTITY + 31 ORDER BY menu", {"34", "35", "36"}},
        {"IdentidadJuntoAUnaColumna",
         {"INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('PC|ana', 'FC')"},
         "SELECT menu, @@IDENTITY FROM ss_auditoria WHERE menu IN (SELECT @@IDENTITY + 1 FROM AUX_MV_CPTE) OR menu = 9 "
         "ORDER BY menu",
         {"2|1", "9|1"}},
        {"IdentidadConAliasYParentesis",
         {"INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('PC|ana', 'FC')",
          "INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('PC|ana', 'NC')"},
         "SELECT (@@IDENTITY) 'ID', SCOPE_IDENTITY() AS otro FROM AUX_MV_CPTE WHERE TC <> 'x'", {"2|2"}},
        {"SiNoExisteInsertar",
         {"if not exists(select Usuario,TC from Aux_MV_Cpte where Usuario = 'PC|ANA' and TC = 'FC' ) "
          "INSERT INTO Aux_MV_Cpte(Usuario,TC) VALUES ('PC|ana','FC')",
          "if not exists(select Usuario,TC from Aux_MV_Cpte where Usuario = 'PC|ANA' and TC = 'FC' ) "
          "INSERT INTO Aux_MV_Cpte(Usuario,TC) VALUES ('PC|ana','FC')",
          "IF EXISTS (SELECT TOP 1 * FROM AUX_MV_CPTE WITH(NOLOCK) WHERE TC = 'nc') DELETE AUX_MV_CPTE",
          "IF EXISTS (SELECT TOP 1 * FROM AUX_MV_CPTE WITH(NOLOCK) WHERE TC = 'fc') "
          "INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('hay', 'FC')"},
         "SELECT USUARIO, TC FROM AUX_MV_CPTE ORDER BY ID", {"PC|ana|FC", "hay|FC"}},
        {"GuionDeVistaDosVeces",
         {"CREATE VIEW VTP_Auditoria_Porusuario AS SELECT menu FROM ss_auditoria WHERE Usuario = 'ANA'",
          "SET QUOTED_IDENTIFIER ON \r\nGO\r\nSET ANSI_NULLS ON \r\nGO\r\n"
          "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[VTP_Auditoria_Porusuario]') and "
          "OBJECTPROPERTY(id, N'IsView') = 1) \r\ndrop view [dbo].[VTP_Auditoria_Porusuario]\r\nGO\r\n"
          "CREATE VIEW [dbo].[VTP_Auditoria_Porusuario]\r\nAS\r\n \r\n"
          "SELECT TOP 100 PERCENT menu, Usuario FROM ss_auditoria with(nolock) WHERE Usuario = 'luis'\r\n \r\nGO\r\n"
          "SET QUOTED_IDENTIFIER OFF\r\nGO\r\nSET ANSI_NULLS ON\r\nGO\r\n \r\n",
          "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[VTP_Auditoria_Porusuario]') and "
          "OBJECTPROPERTY(id, N'IsView') = 1) \r\ndrop view [dbo].[VTP_Auditoria_Porusuario]\r\nGO\r\n"
          "CREATE VIEW [dbo].[VTP_Auditoria_Porusuario]\r\nAS\r\n \r\n"
          "SELECT menu, Usuario FROM ss_auditoria WHERE Usuario = 'LUIS' AND menu > 30\r\n"},
         "SELECT * FROM VTP_Auditoria_Porusuario ORDER BY menu", {"33|LUIS", "36|LUIS"}},
        {"TablaEnSysobjects",
         {"CREATE TABLE MA_X (A INT)",
          "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[MA_X]') and "
          "OBJECTPROPERTY(id, N'IsUserTable') = 1) drop table [dbo].[MA_X]",
          "IF NOT EXISTS (SELECT * FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[MA_X]') AND "
          "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].[MA_X] (B INT)",
          "IF NOT EXISTS (SELECT * FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[MA_X]') AND "
          "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].[MA_X] (C INT)",
          "ALTER TABLE dbo.MA_X ADD OBS varchar(50) Null  CONSTRAINT DF_MA_X_OBS DEFAULT ('')",
          "INSERT INTO MA_X (B) VALUES (1)"},
         "SELECT * FROM MA_X", {"1|"}},
        {"OpcionesSetSinEfecto",
         {"SET NOCOUNT ON", "SET DATEFORMAT dmy\r\nSET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"},
         "SELECT COUNT(*) FROM TA_CONFIG", {"1"}},
        {"VariasSentenciasEnUnTexto",
         {"BEGIN TRANSACTION \r\r INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('x', 'FC')\r\r "
          "INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('y', 'FC')",
          "COMMIT TRANSACTION",
          "BEGIN TRAN; DELETE AUX_MV_CPTE WHERE USUARIO = 'x'", "ROLLBACK TRANSACTION",
          "UPDATE AUX_MV_CPTE SET TC = 'NC' WHERE USUARIO = 'y' DELETE AUX_MV_CPTE WHERE USUARIO = 'x'"},
         "SELECT USUARIO, TC FROM AUX_MV_CPTE", {"y|NC"}},
        {"ConvertConEstilos", {},
         "SELECT CONVERT(NVARCHAR,[fechaHora],103) AS [fechaHora], convert(nvarchar,[fechaHora],112) AS f112, "
         "CONVERT(decimal(14,2),[Importe]) AS [Importe], CONVERT(INT, '42') AS n FROM ss_auditoria "
         "WHERE menu = 5",
         {"02/02/2024|20240202|12.5|42"}},
        {"BusquedaSobreConvert", {},
         "SELECT menu FROM ss_auditoria WHERE CONVERT(NVARCHAR,[fechaHora],103) = '01/02/2024' ORDER BY menu",
         {"1", "2", "3"}},
        // Without a style only a date takes the date style; a text column
        // gives its value as stored, whatever it looks like.
        {"ConvertDeTextoComoSeGuarda", {},
         "SELECT CONVERT(NVARCHAR, Texto), CONVERT(NVARCHAR(20), [Nombre]), CONVERT(CHAR(12), dbo.TA_NOTAS.Nombre), "
         "CONVERT(VARCHAR, Fecha), CONVERT(NVARCHAR, Fecha, 103) FROM TA_NOTAS WHERE id = 1",
         {"2024-03-05 14:30:15|2024-03-05|2024-03-05  |Mar  5 2024  2:30PM|05/03/2024"}},
        {"BusquedaEnTextosQueParecenFechas", {},
         "SELECT (SELECT COUNT(*) FROM TA_NOTAS WHERE CONVERT(NVARCHAR,[Texto]) LIKE '%14:30%'), "
         "(SELECT COUNT(*) FROM TA_NOTAS WHERE CONVERT(NVARCHAR,[Texto]) LIKE '%2024-03-05%'), "
         "(SELECT COUNT(*) FROM TA_NOTAS WHERE CONVERT(NVARCHAR,[Texto]) LIKE '%Mar%' "
         "OR CONVERT(NVARCHAR,[Nombre]) LIKE '%Mar%'), "
         "(SELECT COUNT(*) FROM TA_NOTAS WHERE CONVERT(NVARCHAR,[Fecha]) LIKE '%Mar%')",
         {"1|1|1|2"}},
        {"ConvertDeColumnaDeVista",
         {"CREATE VIEW VTP_Notas AS SELECT id, Texto AS Nota, Fecha FROM TA_NOTAS"},
         "SELECT CONVERT(NVARCHAR, Nota), CONVERT(NVARCHAR, Fecha) FROM VTP_Notas WHERE id = 1",
         {"2024-03-05 14:30:15|Mar  5 2024  2:30PM"}},
        // The same name in two sources: the one the engine reads decides.
        {"ConvertDeColumnaCalificada", {},
         "SELECT CONVERT(NVARCHAR, n.Texto), CONVERT(NVARCHAR, a.Texto), CONVERT(NVARCHAR, TA_NOTAS.Texto), "
         "CONVERT(NVARCHAR, main.TA_AGENDA.Texto) FROM TA_NOTAS AS n INNER JOIN TA_AGENDA a ON a.id = n.id, "
         "TA_NOTAS, main.TA_AGENDA WHERE n.id = 1 AND TA_NOTAS.id = 1",
         {"2024-03-05 14:30:15|Mar  5 2024  2:30PM|2024-03-05 14:30:15|Mar  5 2024  2:30PM"}},
        {"ConvertEnSubconsultas", {},
         "SELECT (SELECT CONVERT(NVARCHAR, Texto) FROM TA_NOTAS n WHERE n.id = a.id), "
         "(SELECT CONVERT(NVARCHAR, a.Texto) FROM TA_NOTAS n WHERE n.id = a.id), d.t, "
         "(SELECT CONVERT(NVARCHAR,[Texto]) FROM (SELECT TOP 1 * FROM TA_NOTAS ORDER BY id) AS Paginacion), "
         "(SELECT CONVERT(NVARCHAR, Texto) FROM (SELECT Fecha AS Texto FROM TA_NOTAS WHERE id = 1) x) "
         "FROM TA_AGENDA a, (SELECT CONVERT(NVARCHAR, Texto) AS t FROM TA_NOTAS WHERE id = 1) d",
         {"2024-03-05 14:30:15|Mar  5 2024  2:30PM|2024-03-05 14:30:15|2024-03-05 14:30:15|Mar  5 2024  2:30PM"}},
        {"ConvertDeTablaTemporalSobreElNombre",
         {"CREATE TEMP TABLE TA_NOTAS (id INTEGER, Texto DATETIME COLLATE SQLFECHA)",
          "INSERT INTO temp.TA_NOTAS VALUES (1, '2024-03-05 14:30:15')"},
         "SELECT CONVERT(NVARCHAR, t.Texto), CONVERT(NVARCHAR, m.Texto) FROM TA_NOTAS t, main.TA_NOTAS m "
         "WHERE m.id = 1",
         {"Mar  5 2024  2:30PM|2024-03-05 14:30:15"}},
        {"ConvertDeExpresionComunSobreElNombre", {},
         "WITH TA_NOTAS AS (SELECT id, Fecha AS Texto FROM main.TA_NOTAS) "
         "SELECT CONVERT(NVARCHAR, Texto) FROM TA_NOTAS WHERE id = 1",
         {"Mar  5 2024  2:30PM"}},
        {"FuncionSoloFecha", {},
         "SELECT top 1 menu FROM ss_auditoria WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(fechaHora) = '02/02/2024' "
         "ORDER BY menu DESC",
         {"7"}},
        {"LiteralIntacto", {},
         "SELECT menu, N'dbo.x [a]] '' + -- /* @@IDENTITY' FROM ss_auditoria WHERE Accion like '%with(nolock) top 5%'",
         {"7|dbo.x [a]] ' + -- /* @@IDENTITY"}},
        {"FuncionesRegistradas", {},
         "SELECT LEN('ab  '), CHARINDEX('b', 'abc'), SYSTEM_USER", {"2|2|u"}},

        // TOP n WITH TIES: the first n rows and every row tied with the last of them.
        {"TopConEmpates", {}, "SELECT TOP 4 WITH TIES u FROM empates ORDER BY u DESC",
         {"5", "5", "3", "2", "2", "2", "2"}},
        {"TopConEmpatesNulos", {}, "SELECT TOP 1 WITH TIES u FROM empates ORDER BY u", {"NULL", "NULL"}},
        {"TopConEmpatesDeUnaExpresion", {},
         "SELECT TOP ((SELECT COUNT(*) FROM empates WHERE u >= 3) + 1) WITH TIES u FROM empates ORDER BY u DESC",
         {"5", "5", "3", "2", "2", "2", "2"}},
        // Counts 1 1 2 2 4: the third row ties with the fourth.
        {"TopConEmpatesPorAliasYPosicionAgrupando", {},
         "SELECT * FROM (SELECT TOP 3 WITH TIES u AS valor, COUNT(*) AS n FROM empates GROUP BY u ORDER BY n, 2) x "
         "ORDER BY valor",
         {"NULL|2", "1|1", "3|1", "5|2"}},
        // ORDER BY u names the alias (the column k): c c, then b B b tied.
        {"TopConEmpatesAliasQueTapaUnaColumna", {},
         "SELECT * FROM (SELECT TOP 3 WITH TIES u AS k, k AS u FROM empates ORDER BY u DESC) x ORDER BY 1, 2",
         {"NULL|b", "1|c", "2|B", "2|c", "3|b"}},
        {"TopConEmpatesEnUnaCte", {},
         "WITH q AS (SELECT TOP 1 WITH TIES id FROM empates WITH (NOLOCK) WHERE id <> 8 ORDER BY u DESC) "
         "SELECT id FROM q ORDER BY id",
         {"9", "10"}},

        // A TOP in each branch cuts that branch; the compound's order and cut are its own.
        {"TopEnCadaRama", {},
         "SELECT TOP 2 u FROM empates WHERE u = 2 UNION ALL SELECT TOP 1 u FROM empates WHERE u = 5 ORDER BY u DESC",
         {"5", "2", "2"}},
        {"TopEnCadaRamaYCorteDeLaCompuesta", {},
         "SELECT TOP 3 u FROM empates WHERE u = 2 UNION SELECT TOP 1 u FROM empates WHERE u IS NULL "
         "ORDER BY u DESC OFFSET 1 ROWS FETCH NEXT 1 ROW ONLY",
         {"NULL"}},
        {"RamasEntreParentesisConSuOrden", {},
         "(SELECT TOP 2 id FROM empates ORDER BY u DESC, id) UNION ALL (SELECT TOP 1 id FROM empates ORDER BY u, "
         "id DESC) ORDER BY 1",
         {"2", "9", "10"}},

        // OFFSET ... ROWS [FETCH FIRST | NEXT ... ROWS ONLY]
        {"OffsetYFetch", {}, "SELECT id FROM empates ORDER BY u DESC, id OFFSET 2 ROWS FETCH NEXT 3 ROWS ONLY",
         {"8", "4", "5"}},
        {"OffsetSinFetch", {}, "SELECT id FROM empates ORDER BY u DESC, id OFFSET 7 ROWS", {"3", "1", "2"}},
        {"OffsetYFetchDeExpresiones", {},
         "SELECT id FROM empates ORDER BY u DESC, id OFFSET (SELECT COUNT(*) FROM empates WHERE u = 5) ROWS "
         "FETCH FIRST 1 + 1 ROW ONLY",
         {"8", "4"}},

        // INTERSECT binds tighter than UNION and EXCEPT.
        {"InterseccionAntesQueUnion", {},
         "SELECT a FROM w UNION SELECT k FROM t WHERE k > 25 INTERSECT SELECT a FROM w WHERE a > 2 ORDER BY 1",
         {"1", "2", "3", "4"}},
        {"InterseccionAntesQueExcept", {},
         "SELECT a FROM w WHERE a <= 3 EXCEPT SELECT a FROM w WHERE a = 2 INTERSECT SELECT k FROM t WHERE k <= 2 "
         "ORDER BY 1",
         {"1", "3"}},
        {"DosInterseccionesEntreUniones", {},
         "SELECT a FROM w WHERE a = 1 INTERSECT SELECT k FROM t UNION SELECT a FROM w WHERE a >= 3 INTERSECT "
         "SELECT k FROM t WHERE k = 4 ORDER BY 1",
         {"1", "4"}},
        {"InterseccionConRamaEntreParentesisYTop", {},
         "SELECT a FROM w UNION (SELECT TOP 2 k FROM t ORDER BY k DESC) INTERSECT SELECT k FROM t WHERE k > 28 "
         "ORDER BY 1",
         {"1", "2", "3", "4", "29", "30"}},
        {"InterseccionEnUnaVista",
         {"CREATE VIEW v_mezcla AS SELECT a FROM w UNION SELECT k FROM t WHERE k > 25 INTERSECT SELECT a FROM w "
          "WHERE a > 2"},
         "SELECT COUNT(*) FROM v_mezcla", {"4"}},

        // "alias = expression" names its column, whatever the alias's name.
        {"AliasConIgual", {}, "SELECT TOP 3 kk = k, doble = a * 2 FROM t ORDER BY k", {"1|2", "2|4", "3|6"}},
        {"AliasConIgualQueEsUnaColumna", {}, "SELECT TOP 3 k, a = x FROM t ORDER BY k", {"1|x1", "2|x2", "3|x3"}},
        {"OrdenPorAliasConIgual", {}, "SELECT kk = k, 'doble' = a * 2 FROM t WHERE k < 3 ORDER BY kk DESC",
         {"2|4", "1|2"}},

        // "+" joins texts whatever gives them; numbers still add.
        {"MasConCase", {}, "SELECT CASE WHEN k > 1 THEN 'ab' ELSE 'c' END + '!' FROM t WHERE k <= 2 ORDER BY k",
         {"c!", "ab!"}},
        {"MasConSubconsultas", {}, "SELECT (SELECT max(u) FROM t) + (SELECT min(u) FROM t)", {"eveana"}},
        {"MasConParentesis", {}, "SELECT (x) + '-' + (u) FROM t WHERE k = 1", {"x1-bob"}},
        {"MasConCaseDeNumeros", {}, "SELECT CASE WHEN k > 1 THEN 10 ELSE 20 END + 1 FROM t WHERE k = 1", {"21"}},

        // WITH TIES ranks the rows the statement gives: positions after "*",
        // aliases after END or in quotes, a window function.
        {"EmpatesPorPosicionTrasAsterisco", {},
         "SELECT * FROM (SELECT TOP 1 WITH TIES *, id AS otro FROM empates ORDER BY 2) x ORDER BY id",
         {"1|NULL|b|1", "2|NULL|a|2"}},
        {"EmpatesPorOtraPosicionTrasAsterisco", {},
         "SELECT * FROM (SELECT TOP 1 WITH TIES *, id AS otro FROM empates ORDER BY 3) x ORDER BY id",
         {"10|5|NULL|10"}},
        {"EmpatesPorPosicionDeAsterisco", {},
         "SELECT * FROM (SELECT TOP 1 WITH TIES * FROM empates ORDER BY 2 DESC) x ORDER BY 1", {"9|5|a", "10|5|NULL"}},
        {"EmpatesPorAliasTrasEnd", {},
         "SELECT * FROM (SELECT TOP 1 WITH TIES CASE WHEN u > 2 THEN 'alto' ELSE 'bajo' END nivel, id FROM empates "
         "ORDER BY nivel) x ORDER BY id",
         {"alto|8", "alto|9", "alto|10"}},
        {"EmpatesPorAliasEntreComillas", {}, "SELECT TOP 1 WITH TIES u 'valor' FROM empates ORDER BY valor",
         {"NULL", "NULL"}},
        {"EmpatesPorUnaVentana", {},
         "SELECT * FROM (SELECT TOP 1 WITH TIES id, rank() OVER (ORDER BY u DESC) AS r FROM empates ORDER BY r) x "
         "ORDER BY id",
         {"9|1", "10|1"}},
        {"EmpatesPorUnaExpresionFueraDeLaLista", {},
         "SELECT * FROM (SELECT TOP 2 WITH TIES id FROM empates ORDER BY k COLLATE SQLSRV DESC) x ORDER BY id",
         {"3", "6"}},

        // A VALUES list or a query with the names of its columns.
        {"ValuesConColumnas", {}, "SELECT v FROM (VALUES (3),(1),(2)) AS q (v) ORDER BY v", {"1", "2", "3"}},
        {"ValuesConDosColumnasSinAs", {}, "SELECT q.b, v FROM (VALUES (1, 30), (2, 10)) q (b, v) ORDER BY v",
         {"2|10", "1|30"}},
        {"ConsultaConColumnas", {}, "SELECT n FROM (SELECT k FROM t WHERE k < 3) AS d (n) ORDER BY n", {"1", "2"}},

        // A batch without ";" is cut alike whatever its words are named.
        {"MinusComoColumnaAntesDeOtraSentencia",
         {"INSERT INTO m SELECT minus + 10 FROM m ORDER BY minus INSERT INTO m VALUES (99)"},
         "SELECT minus FROM m ORDER BY minus", {"1", "2", "3", "11", "12", "13", "99"}},
    };
    // Each case runs in a fresh fixture, so the data changed by one case's antes never reaches
    // another.
    return k;
}

// Joining the fixture with the parameter interface gives every table entry SetUp's tables and
// connection.
class AdaptadorEjecucionTabla : public AdaptadorEjecucion,
                                public ::testing::WithParamInterface<CasoEjecucion> {};

TEST_P(AdaptadorEjecucionTabla, Regla) {
    const CasoEjecucion& c = GetParam();
    // Statements run in the listed order, each through Ejecutar. A failed one is recorded, and the
    // loop still continues to the next.
    for (const char* s : c.antes)
        Ejecutar(QString::fromUtf8(s));
    QStringList esperadas;
    for (const char* f : c.filas)
        esperadas << QString::fromUtf8(f);
    // QStringList equality compares element by element, so the order of the rows is part of each
    // expectation.
    EXPECT_EQ(Filas(QString::fromUtf8(c.consulta)), esperadas);
}

// The name lambda makes each failure and filter name read like
// "Reglas/AdaptadorEjecucionTabla.Regla/TopCero".
INSTANTIATE_TEST_SUITE_P(Reglas, AdaptadorEjecucionTabla, ::testing::ValuesIn(CasosEjecucion()),
                         [](const ::testing::TestParamInfo<CasoEjecucion>& info) {
                             return std::string(info.param.nombre);
                         });

// The grid's page: rows not among the first (page-1)*size ones by fechaHora,
// then the first `size` of the rest. Times tie across the page boundaries;
// the pages must still cover every row of the user once, in order.
TEST_F(AdaptadorEjecucion, PaginasDeLaGrilla) {
    // Rows of ANA by day: 2 on day 1, 3 on day 2, 3 on day 3, 2 on day 4, 3 on day 5 and 3 on day
    // 6. Pages 1 and 2 end on a day boundary. Page 3 takes day 5's three rows plus two of the
    // three rows tied on day 6.
    const int tamano = 5;
    QStringList fechas;
    QSet<QString> vistos;
    for (int pagina = 1; pagina <= 3; ++pagina) {
        // %1 is the page size and %2 the rows to skip, so page 1 runs TOP 0 in the NOT IN subquery
        // and skips nothing. The inner and outer TOPs must pick tied rows alike, or a row is
        // repeated or lost.
        const QString sql =
            QStringLiteral("SELECT  CONVERT(NVARCHAR,[fechaHora],103) AS [fecha], Usuario, menu, fechaHora FROM "
                           "(SELECT TOP %1 *  FROM ss_auditoria WHERE menu NOT IN (SELECT TOP %2 menu FROM "
                           "ss_auditoria where Usuario = 'ANA'   order by fechaHora )  and Usuario = 'ANA' order "
                           "by fechaHora) AS Paginacion order by fechaHora, menu")
                .arg(tamano)
                .arg((pagina - 1) * tamano);
        const QStringList filas = Filas(sql);
        // A short page stops the test, since the checks below index v[1] to v[3].
        ASSERT_EQ(filas.size(), tamano) << "pagina " << pagina;
        for (const QString& f : filas) {
            // Columns in order: fecha in style 103, Usuario, menu and fechaHora.
            const QStringList v = f.split(u'|');
            // Trimming and upper-casing accept both "ANA" and "ana ", which the query's Usuario =
            // 'ANA' must both return.
            EXPECT_EQ(v[1].trimmed().toUpper(), QStringLiteral("ANA"));
            // The set spans all three pages, so a row shown on two pages fails here.
            EXPECT_FALSE(vistos.contains(v[2])) << "menu repetido " << v[2].toStdString();
            vistos.insert(v[2]);
            // The times are collected in page order, then row order, for the comparison with the
            // 15 earliest.
            fechas << v[3];
        }
    }
    // The 15 earliest rows of ANA, by time.
    QStringList esperadas;
    // menu % 3 != 0 picks the same 24 rows as ANA. Their zero-padded texts sort by time, and the
    // first 15 are what the three pages must show in sequence.
    for (const Fila& f : FilasAuditoria())
        if (f.menu % 3 != 0)
            esperadas << f.fecha;
    std::sort(esperadas.begin(), esperadas.end());
    esperadas = esperadas.mid(0, 3 * tamano);
    // Only the times are compared, so which of the tied day-6 rows lands on page 3 is left open.
    // The set check above still forbids repeats.
    EXPECT_EQ(fechas, esperadas);
}

// The count of a TOP is moved to the end and its query copied into the
// count of ties: each "?" still takes the value it stood for.
TEST_F(AdaptadorEjecucion, EmpatesConParametrosEnSuOrden) {
    // With u <> 5, the NULLs drop out too and u runs 3 2 2 2 2 1. TOP 3 takes 3 2 2, and the two
    // remaining 2s tie, giving five rows. This only holds if the 3 is bound to the count and the 5
    // to the condition.
    ado::Cursor c;
    ASSERT_TRUE(c.Open(QStringLiteral("SELECT TOP (?) WITH TIES u FROM empates WHERE u <> ? ORDER BY u DESC"),
                       *conexion_, {3, 5}))
        << Error().toStdString();
    QStringList filas;
    for (; !c.Eof(); c.MoveNext())
        filas << Texto(c.Valor(0));
    EXPECT_EQ(filas, QStringList({"3", "2", "2", "2", "2"}));
    // Ordered by an alias, the count bound before another parameter.
    ado::Cursor conAlias;
    // k <> 'zz' drops only row 10, whose k is NULL. The u values run 5 3 2 2 2 2 1 NULL NULL; TOP
    // 3 gives 5 3 2, and three more 2s tie.
    ASSERT_TRUE(conAlias.Open(QStringLiteral("SELECT TOP (?) WITH TIES u AS x FROM empates WHERE k <> ? ORDER BY x DESC"),
                              *conexion_, {3, QStringLiteral("zz")}))
        << Error().toStdString();
    filas.clear();
    for (; !conAlias.Eof(); conAlias.MoveNext())
        filas << Texto(conAlias.Valor(0));
    EXPECT_EQ(filas, QStringList({"5", "3", "2", "2", "2", "2"}));
}

// A count the engine would read as "no limit" is refused as SQL Server
// refuses it: written negative, before the statement runs; an expression
// or a parameter, as it runs.
TEST_F(AdaptadorEjecucion, CuentaNegativaSeRechaza) {
    // Each entry is a statement with its parameters and either the expected message or, when none
    // is given, the expected row count.
    const struct {
        const char* sql;
        QVector<QVariant> valores;
        const char* mensaje;   // nullptr: its rows
        // Used only when mensaje is null. For TOP (1 + 1) WITH TIES ordered by a descending, a = k
        // % 4 is 3 for keys 3, 7, 11, 15, 19, 23 and 27, so 7 rows. For OFFSET 2 with FETCH 26, 28
        // rows remain after the offset and 26 are fetched.
        int filas;
    } casos[] = {
        {"SELECT TOP (-1) k FROM t", {}, "TOP no admite un número de filas negativo.", 0},
        {"SELECT TOP (0 - 2) k FROM t", {}, "TOP no admite un número de filas negativo.", 0},
        {"SELECT TOP (?) k FROM t", {-1}, "TOP no admite un número de filas negativo.", 0},
        {"SELECT TOP (?) WITH TIES k FROM t ORDER BY a", {-1}, "TOP no admite un número de filas negativo.", 0},
        {"SELECT TOP (?) k FROM t", {QVariant()}, "TOP no admite un número de filas nulo.", 0},
        {"SELECT k FROM t ORDER BY k OFFSET 2 ROWS FETCH NEXT (0 - 1) ROWS ONLY", {},
         "FETCH no admite un número de filas negativo.", 0},
        {"SELECT k FROM t ORDER BY k OFFSET -3 ROWS", {}, "OFFSET no admite un número de filas negativo.", 0},
        {"SELECT k FROM t ORDER BY k OFFSET (?) ROWS", {-3}, "OFFSET no admite un número de filas negativo.", 0},
        {"SELECT TOP (?) k FROM t", {2}, nullptr, 2},
        {"SELECT TOP (1 + 1) WITH TIES k FROM t ORDER BY a DESC", {}, nullptr, 7},
        {"SELECT k FROM t ORDER BY k OFFSET (?) ROWS FETCH NEXT (28 - 2) ROWS ONLY", {2}, nullptr, 26},
        {"SELECT TOP (0) k FROM t", {}, nullptr, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        ado::Cursor cursor;
        // A statement counts as open only if Open succeeds, the state is open and the cursor
        // recorded no failure. A refusal may surface through any one of the three.
        const bool abierto = cursor.Open(QString::fromUtf8(c.sql), *conexion_, c.valores) &&
                             cursor.State() == ado::adStateOpen && cursor.Fallo().Empty();
        if (!c.mensaje) {
            ASSERT_TRUE(abierto) << Error().toStdString();
            int filas = 0;
            for (; !cursor.Eof(); cursor.MoveNext()) ++filas;
            EXPECT_EQ(filas, c.filas);
            continue;
        }
        EXPECT_FALSE(abierto);
        // The message is looked for in the cursor's own failures first, then in the connection's
        // errors.
        const ado::Errors& e = cursor.Fallo().Empty() ? conexion_->errors() : cursor.Fallo();
        ASSERT_GT(e.Count(), 0);
        // The expected description starts with "[SQLite]", the engine's source, which it puts
        // before the description.
        EXPECT_EQ(e.Item(0).Description, QStringLiteral("[SQLite]") + QString::fromUtf8(c.mensaje))
            << e.Item(0).Description.toStdString();
    }
}

// Parentheses nested deeper than the engine reads are refused at once with
// a message, on the plain road and on a condition joined to a statement.
TEST_F(AdaptadorEjecucion, AnidamientoQueElMotorNoLeeSeRechazaEnseguida) {
    // Nesting depths from a thousand to three hundred thousand, each beyond what the engine reads.
    for (const int n : {1000, 100000, 300000}) {
        SCOPED_TRACE(n);
        // n opening parentheses, the comparison, then n closing ones, e.g. n=1000 gives 2005
        // characters.
        const QString condicion = QString(n, QLatin1Char('(')) + QStringLiteral("k = 1") + QString(n, QLatin1Char(')'));
        // Joining a condition to a statement that has an ORDER BY must still give a statement,
        // even at the deepest nesting, so both forms reach Open.
        const std::optional<QString> unida =
            ado::sql::AgregarCondicion(QStringLiteral("SELECT k FROM t ORDER BY k"), condicion);
        ASSERT_TRUE(unida.has_value());
        // The same depth is tried written by hand and as joined by AgregarCondicion.
        for (const QString& sql : {QStringLiteral("SELECT k FROM t WHERE ") + condicion, *unida}) {
            ado::Recordset rs;
            EXPECT_FALSE(rs.Open(sql, *conexion_));
            // Only the word "paréntesis" is looked for, so the rest of the message may change
            // without breaking this.
            EXPECT_NE(Error().indexOf(QStringLiteral("paréntesis")), -1) << Error().left(200).toStdString();
        }
    }
    // What the engine reads still runs.
    EXPECT_EQ(Filas(QStringLiteral("SELECT k FROM t WHERE ") + QString(20, QLatin1Char('(')) + QStringLiteral("k = 1") +
                    QString(20, QLatin1Char(')'))),
              QStringList{QStringLiteral("1")});
}

// The field types reported for computed columns, read after Filas has consumed the rows, from the
// caller's recordset.
TEST_F(AdaptadorEjecucion, TiposDeLasColumnasCalculadas) {
    ado::Recordset r;
    // Passing &r keeps the recordset open here after Filas returns.
    Filas(QStringLiteral("SELECT CONVERT(NVARCHAR,[fechaHora],103) AS [Fecha], CONVERT(decimal(14,2),[Importe]) "
                         "AS [Importe], getDate() as ahora FROM ss_auditoria WHERE menu = 1"),
          &r);
    ASSERT_EQ(r.FieldCount(), 3);
    // CONVERT to NVARCHAR reports a wide text type whatever the source column is.
    EXPECT_EQ(r.Fields(0)->Type(), ado::adVarWChar);
    EXPECT_EQ(r.Fields(1)->Type(), ado::adNumeric);
    // getDate() reports a timestamp type even though no table column backs it.
    EXPECT_EQ(r.Fields(2)->Type(), ado::adDBTimeStamp);
}

TEST_F(AdaptadorEjecucion, ProcedimientoRechazadoConMensaje) {
    // Execute returns false, and the reason must be readable from the connection's errors.
    EXPECT_FALSE(conexion_->Execute(QStringLiteral("exec sp_who")));
    // the engine puts its source before the description
    EXPECT_TRUE(Error().endsWith(
        QStringLiteral("Los procedimientos almacenados no están disponibles en la base de datos local.")))
        << Error().toStdString();
}

}  // namespace
