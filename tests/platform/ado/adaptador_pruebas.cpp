// The SQL Server -> SQLite statement adapter, rule by rule, as text.
#include "platform/ado/sqlite/adaptador.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>
#include <vector>

namespace {

using ado::sqlite::AdaptarSqlServer;

// One adapted statement a row expects: its SQLite text and, when it came from IF [NOT] EXISTS, the
// probe query in condicion, with negada set for the NOT form. The defaults describe a statement
// that runs with no probe, which is what most rows list.
struct Esperada {
    const char* sql;
    const char* condicion = "";
    bool negada = false;
};

// One table row. nombre becomes the test's name and the text printed on failure, and entrada is
// the SQL Server text. salida lists every expected statement in input order. It is empty when the
// input yields nothing, as with SET options alone, and in every row that sets error, so a refused
// input must produce no statements at all.
struct Caso {
    const char* nombre;
    const char* entrada;
    std::vector<Esperada> salida;
    // The expected type hint per select-list alias, keyed as the adapter reports it, lowercased:
    // [Importe Total] gives "importe total". Only aliases whose type the adapter derives appear,
    // so CONVERT(INT, x) + 1 AS suma adds no entry. The values are compared as plain integers.
    std::map<std::string, int> tipos = {};
    // The exact message the adapter must return; rows that expect success leave it at its default.
    const char* error = "";
};

// Shared by both EXEC rows, which must be refused with the same message whether EXEC opens the
// text or follows another statement.
const char* const kProcedimientos =
    "Los procedimientos almacenados no están disponibles en la base de datos local.";

// Builds the context every table row is adapted with. The robustness test below calls the adapter
// without one.
ado::sqlite::ContextoAdaptacion Contexto() {
    ado::sqlite::ContextoAdaptacion c;
    // The columns the adapter is told hold text. A + between two of them turns into ||, and the
    // literal compared with that result gains COLLATE SQLSRV. Names match regardless of case and
    // table prefix, so SUCURSAL and a.TC both count. Importe and Recargo are absent, so Importe +
    // Recargo stays an addition. A literal operand turns + into || on its own, as in 'x' +
    // Importe.
    c.columnasTexto = {"sucursal", "numero", "letra", "tc", "idcomprobante", "usuario", "nota"};
    return c;
}

// Failure messages name the row.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// Builds the table in a function-local static, so it is ready whenever the instantiation below
// first calls it, whatever the order of static initialisation. Rows are grouped by rule. Several
// rows check a rule from the other side: a keyword inside a literal, a comment or a bracketed name
// must come out unchanged.
const std::vector<Caso>& Casos() {
    // In these rows the blanks before a removed TOP or table hint stay and those after it go, so
    // "SELECT     TOP 100 PERCENT IdFamilia" gives "SELECT     IdFamilia". A comment inside a
    // statement becomes one blank, and trailing blanks and comments are dropped. LIMIT goes at the
    // end of the level that had the TOP: inside a subquery's parentheses, after its ORDER BY and
    // after any COLLATE added at that level. OFFSET 2 ROWS FETCH NEXT 3 ROWS ONLY gives LIMIT 2,
    // 3.
    static const std::vector<Caso> k = {
        // TOP n -> LIMIT n at the end of its own query level
        {"TopConSugerencia", "SELECT TOP 1  * FROM TA_USUARIOS with(nolock)  WHERE NOMBRE = 'ANA'",
         {{"SELECT * FROM TA_USUARIOS WHERE NOMBRE = 'ANA' LIMIT 1"}}},
        {"TopTrasDistinct", "SELECT DISTINCT TOP 5 Usuario FROM ss_auditoria ORDER BY Usuario",
         {{"SELECT DISTINCT Usuario FROM ss_auditoria ORDER BY Usuario LIMIT 5"}}},
        {"TopEntreParentesis", "select top (10) a from t", {{"select a from t LIMIT (10)"}}},
        {"TopCero", "SELECT TOP 0 * FROM AUX_MV_CPTEQR", {{"SELECT * FROM AUX_MV_CPTEQR LIMIT 0"}}},
        {"TopAntesDeComentarioFinal", "SELECT TOP 5 a FROM t -- fin", {{"SELECT a FROM t LIMIT 5"}}},
        {"TopPorcientoYSubconsultaCorrelacionada",
         "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM "
         "v_ta_familias a   Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
         "Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC) AS [relative] FROM "
         "dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia",
         {{"SELECT     IdFamilia, Descripcion, (SELECT     idfamilia FROM v_ta_familias a   Where "
           "a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
           "Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC LIMIT 1) AS [relative] FROM "
           "V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia"}}},
        {"TopPorcientoDistintoDeCien", "SELECT TOP 50 PERCENT a FROM t", {}, {},
         "TOP ... PERCENT solo admite 100 en la base de datos local."},
        // What a branch's TOP and OFFSET ... FETCH are written as (their rows,
        // and WITH TIES's, are checked executed).
        {"TopEnRamasYEntreParentesis", "SELECT TOP 2 a FROM t UNION (SELECT TOP 1 a FROM u ORDER BY a) ORDER BY a",
         {{"SELECT * FROM (SELECT a FROM t LIMIT 2) UNION SELECT * FROM (SELECT a FROM u ORDER BY a LIMIT 1) ORDER BY a"}}},
        {"OffsetFetch", "SELECT a FROM t ORDER BY a OFFSET 2 ROWS FETCH NEXT 3 ROWS ONLY",
         {{"SELECT a FROM t ORDER BY a LIMIT 2, 3"}}},
        {"OffsetComoNombre", "SELECT offset FROM t ORDER BY offset LIMIT 5 OFFSET 2",
         {{"SELECT offset FROM t ORDER BY offset LIMIT 5 OFFSET 2"}}},
        // Forms refused, each by its name.
        {"EmpatesConDistinct", "SELECT DISTINCT TOP 1 WITH TIES u FROM t ORDER BY u", {}, {},
         "TOP ... WITH TIES junto con DISTINCT no está disponible en la base de datos local."},
        {"EmpatesSinOrden", "SELECT TOP 1 WITH TIES u FROM t", {}, {},
         "TOP ... WITH TIES necesita un ORDER BY en su misma consulta."},
        {"EmpatesEnUnaRama", "SELECT TOP 1 WITH TIES u FROM t UNION SELECT u FROM v ORDER BY u", {}, {},
         "TOP ... WITH TIES necesita un ORDER BY en su misma consulta."},
        {"EmpatesEnUnaExpresion", "SELECT * FROM t WHERE u IN (SELECT TOP 1 WITH TIES u FROM v ORDER BY k)", {}, {},
         "TOP ... WITH TIES en una subconsulta dentro de una expresión no está disponible en la base de datos "
         "local."},
        {"TopConOffset", "SELECT TOP 5 a FROM t ORDER BY a OFFSET 1 ROWS", {}, {},
         "TOP no se puede usar junto con OFFSET ... FETCH en la misma consulta."},
        {"TopEnUnDelete", "DELETE TOP (5) FROM t WHERE a = 1", {}, {},
         "TOP en INSERT, UPDATE o DELETE no está disponible en la base de datos local."},
        {"PaginaDeLaGrilla",
         "SELECT * FROM (SELECT TOP 4000 *  FROM ss_auditoria WHERE menu NOT IN (SELECT TOP 8000 menu "
         "FROM ss_auditoria where Usuario = 'ANA'   order by fechaHora )  and Usuario = 'ANA' order by "
         "fechaHora) AS Paginacion ",
         {{"SELECT * FROM (SELECT *  FROM ss_auditoria WHERE menu NOT IN (SELECT menu FROM ss_auditoria "
           "where Usuario = 'ANA'   order by fechaHora LIMIT 8000 )  and Usuario = 'ANA' order by "
           "fechaHora LIMIT 4000) AS Paginacion"}}},
        {"PaginaConConvertYOrdenExterior",
         "SELECT  CONVERT(NVARCHAR,[fechaHora],103) AS [fechaHora], Usuario, "
         "CONVERT(decimal(14,2),[Importe]) AS [Importe] FROM (SELECT TOP 20 *  FROM ss_auditoria WHERE "
         "menu NOT IN (SELECT TOP 20 menu FROM ss_auditoria   order by fechaHora )   order by "
         "fechaHora) AS Paginacion order by fechaHora",
         {{"SELECT  sqlsrv_convert('nvarchar',[fechaHora],103) AS [fechaHora], Usuario, "
           "sqlsrv_convert('decimal(14,2)',[Importe]) AS [Importe] FROM (SELECT *  FROM ss_auditoria "
           "WHERE menu NOT IN (SELECT menu FROM ss_auditoria   order by fechaHora LIMIT 20 )   order by "
           "fechaHora LIMIT 20) AS Paginacion order by fechaHora"}},
         {{"fechahora", 202}, {"importe", 131}}},

        // Nothing inside a literal or a comment is ever a rule's business
        {"LiteralIntacto",
         "SELECT Descripcion FROM VT_MA_ARTICULOS WHERE Descripcion like '%with(nolock) top 5%' OR "
         "Nota like 'dbo.t; GO DELETE x -- /* ISNULL( @@IDENTITY [a]] N'' + ''' ",
         {{"SELECT Descripcion FROM VT_MA_ARTICULOS WHERE Descripcion like '%with(nolock) top 5%' OR "
           "Nota like 'dbo.t; GO DELETE x -- /* ISNULL( @@IDENTITY [a]] N'' + '''"}}},
        {"ComentarioNoEsSentencia", "SELECT a -- TOP 5 with(nolock); DELETE t\nFROM t /* GO */",
         {{"SELECT a  \nFROM t"}}},
        {"IdentificadorConPalabras", "SELECT [SELECT TOP 1], \"DELETE x\" FROM t",
         {{"SELECT [SELECT TOP 1], \"DELETE x\" FROM t"}}},

        // Table hints
        {"SugerenciasEnCualquierForma",
         "SELECT * FROM A WITH (NOLOCK) INNER JOIN B with( nolock ) ON A.x = B.x WHERE 1=1",
         {{"SELECT * FROM A INNER JOIN B ON A.x = B.x WHERE 1=1"}}},
        {"SugerenciaPegada", "SELECT * FROM [T]WITH(NOLOCK)WHERE x=1", {{"SELECT * FROM [T] WHERE x=1"}}},

        // Owner prefix and Unicode literals
        {"PrefijoDbo",
         "SELECT dbo.V_MV_CpteInsumos.IDARTICULO, [dbo].[V_MA_ARTICULOS].Descripcion FROM "
         "dbo.V_MV_CpteInsumos LEFT OUTER JOIN DBO.V_MA_ARTICULOS ON dbo.V_MV_CpteInsumos.IDARTICULO = "
         "dbo.V_MA_ARTICULOS.IDARTICULO",
         {{"SELECT V_MV_CpteInsumos.IDARTICULO, [V_MA_ARTICULOS].Descripcion FROM V_MV_CpteInsumos LEFT "
           "OUTER JOIN V_MA_ARTICULOS ON V_MV_CpteInsumos.IDARTICULO = V_MA_ARTICULOS.IDARTICULO"}}},
        {"FuncionDeUsuarioConDbo",
         "SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = "
         "'2024-01-02' AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE "
         "DBO.FN_SOLO_FECHA(FECHA_HORA) = '02/01/2024' )",
         {{"SELECT * FROM TA_COTIZACION WHERE FN_SOLO_FECHA(FECHA_HORA) = '2024-01-02' COLLATE SQLFECHA "
           "AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE FN_SOLO_FECHA(FECHA_HORA) = "
           "'02/01/2024' COLLATE SQLFECHA ) LIMIT 1"}}},
        {"LiteralUnicode", "SELECT * FROM T WHERE a = N'José' AND b = n'it''s'",
         {{"SELECT * FROM T WHERE a = 'José' AND b = 'it''s'"}}},

        // Bracketed identifiers: SQLite reads [..] up to the first "]"
        {"CorcheteDoblado", "SELECT [a]]b], [Debe-Haber], [x\"y]]] FROM [T]",
         {{"SELECT \"a]b\", [Debe-Haber], \"x\"\"y]\" FROM [T]"}}},

        // DELETE without FROM, TRUNCATE
        {"DeleteSinFrom", "DELETE Aux_MV_Cpte where USUARIO = 'PC|ana'",
         {{"DELETE FROM Aux_MV_Cpte where USUARIO = 'PC|ana'"}}},
        {"DeleteConFrom", "DELETE FROM T WHERE a=1", {{"DELETE FROM T WHERE a=1"}}},
        {"DeleteSoloTabla", "delete TA_CONFIG", {{"delete FROM TA_CONFIG"}}},
        {"Truncate", "TRUNCATE TABLE MA_CUENTAS_SALDOS", {{"DELETE FROM MA_CUENTAS_SALDOS"}}},

        // Built-in functions
        {"Funciones", "SELECT ISNULL(a, 0), LEN(b), CHARINDEX('x', c), GETDATE(), SYSTEM_USER FROM T",
         {{"SELECT ifnull(a, 0), LEN(b), CHARINDEX('x', c), getdate(), system_user() FROM T"}}},
        {"ConvertEnTodasSusFormas",
         "SELECT CONVERT(decimal(14,2),[x]), CONVERT(NVARCHAR,[f],103), convert(nvarchar,[g],103), "
         "CONVERT(INT, h), CONVERT( Decimal ( 10 , 2 ) , y) FROM T",
         {{"SELECT sqlsrv_convert('decimal(14,2)',[x]), sqlsrv_convert('nvarchar',[f],103), "
           "sqlsrv_convert('nvarchar',[g],103), sqlsrv_convert('int', h), "
           "sqlsrv_convert('decimal(10,2)', y) FROM T"}}},

        // Type hints of the select list
        {"TipoDeGetdate", "select  getDate() as fecha", {{"select  getdate() as fecha"}}, {{"fecha", 135}}},
        {"TiposDeConvert",
         "SELECT CONVERT(decimal(14,2),[Importe]) AS [Importe Total], CONVERT(NVARCHAR,[f],103) [F], "
         "CONVERT(INT, x) + 1 AS suma FROM T",
         {{"SELECT sqlsrv_convert('decimal(14,2)',[Importe]) AS [Importe Total], "
           "sqlsrv_convert('nvarchar',[f],103) [F], sqlsrv_convert('int', x) + 1 AS suma FROM T"}},
         {{"importe total", 131}, {"f", 202}}},

        // + between texts
        {"ConcatenacionDeColumnasDeTexto",
         "SELECT * FROM MV_CPTE WHERE SUCURSAL + NUMERO + LETRA = '0001000001A' AND "
         "(a.TC + a.IDCOMPROBANTE <> 'FC0001') AND Importe + Recargo > 0 AND Importe + 1 > 2",
         {{"SELECT * FROM MV_CPTE WHERE SUCURSAL || NUMERO || LETRA = '0001000001A' COLLATE SQLSRV AND "
           "(a.TC || a.IDCOMPROBANTE <> 'FC0001' COLLATE SQLSRV) AND Importe + Recargo > 0 AND "
           "Importe + 1 > 2"}}},
        {"ConcatenacionConLiteralesYConvert",
         "SELECT 'Nro: ' + LTRIM(RTRIM(x)) AS t, ('a' + b) + c AS u, a + b AS s FROM T WHERE "
         "'x' + Importe = 'xa' AND CONVERT(NVARCHAR, Importe) + 'z' = '1z'",
         {{"SELECT 'Nro: ' || LTRIM(RTRIM(x)) AS t, ('a' || b) || c AS u, a + b AS s FROM T WHERE "
           "'x' || Importe = 'xa' COLLATE SQLSRV AND sqlsrv_convert('nvarchar', Importe) || 'z' = '1z' "
           "COLLATE SQLSRV"}}},

        // @@IDENTITY
        {"IdentidadConTabla", "SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE",
         {{"SELECT last_insert_rowid() AS ID FROM AUX_MV_CPTE LIMIT 1"}}},
        {"IdentidadSola", "SELECT @@IDENTITY", {{"SELECT last_insert_rowid()"}}},
        {"FilasAfectadas", "SELECT @@ROWCOUNT AS N", {{"SELECT changes() AS N"}}},

        // IF [NOT] EXISTS (...) statement
        {"SiNoExisteInsertar",
         "if not exists(select Usuario,TC from Aux_MV_Cpte where Usuario = 'PC|ana' and TC = 'FC' ) "
         "INSERT INTO Aux_MV_Cpte(Usuario,TC) VALUES ('PC|ana','FC')",
         {{"INSERT INTO Aux_MV_Cpte(Usuario,TC) VALUES ('PC|ana','FC')",
           "select Usuario,TC from Aux_MV_Cpte where Usuario = 'PC|ana' and TC = 'FC'", true}}},
        {"SiExisteConTopYSugerencia", "IF EXISTS (SELECT TOP 1 * FROM T WITH(NOLOCK)) DELETE T",
         {{"DELETE FROM T", "SELECT * FROM T LIMIT 1", false}}},
        {"PruebaDeVistaEnSysobjects",
         "IF EXISTS (SELECT * FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[V]') AND "
         "OBJECTPROPERTY(id, N'IsView') = 1) DROP VIEW [dbo].[V]",
         {{"DROP VIEW IF EXISTS \"V\""}}},
        {"PruebaDeTablaEnSysobjects",
         "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[T]') and "
         "OBJECTPROPERTY(id, N'IsUserTable') = 1) \r\ndrop table [dbo].[T]\r\n",
         {{"DROP TABLE IF EXISTS \"T\""}}},
        {"PruebaDeVistaConNombreCitado",
         "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[VTP_A_it''s]]x]') and "
         "OBJECTPROPERTY(id, N'IsView') = 1) drop view [dbo].[VTP_A_it's]]x]",
         {{"DROP VIEW IF EXISTS \"VTP_A_it's]x\""}}},
        {"SiNoExisteTablaCrear",
         "IF NOT EXISTS (SELECT * FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[X]') AND "
         "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].[X] (C INT)",
         {{"CREATE TABLE [X] (C INT)",
           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'X' COLLATE NOCASE", true}}},
        {"SysobjectsPorNombreYXtype",
         "IF NOT EXISTS (SELECT name FROM sysobjects WHERE name = 'AUX_ERR' AND xtype='U') "
         "CREATE TABLE AUX_ERR (Texto VARCHAR(100))",
         {{"CREATE TABLE AUX_ERR (Texto VARCHAR(100))",
           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'AUX_ERR' COLLATE NOCASE", true}}},
        {"SiConElse", "IF EXISTS (SELECT 1 FROM T) UPDATE T SET a = CASE WHEN b = 1 THEN 2 ELSE 3 END ELSE INSERT INTO T (a) VALUES (1)",
         {}, {}, "En la base de datos local IF solo admite \"IF [NOT] EXISTS (SELECT ...)\" seguido de una "
         "sentencia."},
        {"CondicionQueNoEsExists", "IF (SELECT COUNT(*) FROM T) > 0 DELETE FROM T", {}, {},
         "En la base de datos local IF solo admite \"IF [NOT] EXISTS (SELECT ...)\" seguido de una "
         "sentencia."},

        // SET options, transactions, several statements in one text
        {"OpcionesSet",
         "SET QUOTED_IDENTIFIER ON \r\nSET ANSI_NULLS OFF\r\nSET NOCOUNT ON\r\nSET DATEFORMAT dmy\r\n"
         "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED",
         {}},
        {"LoteDeTransaccion",
         "BEGIN TRANSACTION \r\r INSERT INTO AUX_ERR (a) VALUES ('x')\r\r INSERT INTO AUX_ERR (a) "
         "VALUES ('y')",
         {{"BEGIN"}, {"INSERT INTO AUX_ERR (a) VALUES ('x')"}, {"INSERT INTO AUX_ERR (a) VALUES ('y')"}}},
        {"FinDeTransaccion", "COMMIT TRANSACTION; ROLLBACK TRAN; begin tran", {{"COMMIT"}, {"ROLLBACK"}, {"BEGIN"}}},
        {"PuntoYComa", "DELETE FROM A; DELETE B;", {{"DELETE FROM A"}, {"DELETE FROM B"}}},
        {"PalabraDentroDeUnNombre", "UPDATE T SET FECHA_UPDATE = 1, USUARIO_INSERT = 'x' WHERE ID = 1",
         {{"UPDATE T SET FECHA_UPDATE = 1, USUARIO_INSERT = 'x' WHERE ID = 1"}}},
        {"InsertarDesdeSelectYUnion", "INSERT INTO A (x) SELECT x FROM B UNION ALL SELECT y FROM C",
         {{"INSERT INTO A (x) SELECT x FROM B UNION ALL SELECT y FROM C"}}},
        {"SelectsSeguidos", "SELECT 1 SELECT 2", {{"SELECT 1"}, {"SELECT 2"}}},
        {"VistaConWith", "CREATE VIEW V AS WITH q AS (SELECT a FROM t WITH (NOLOCK)) SELECT a FROM q\nSELECT 2",
         {{"CREATE VIEW V AS WITH q AS (SELECT a FROM t ) SELECT a FROM q"}, {"SELECT 2"}}},
        {"LineasGo", "INSERT INTO A VALUES (1)\r\nGO\r\nINSERT INTO B VALUES (2)\r\n go \r\n",
         {{"INSERT INTO A VALUES (1)"}, {"INSERT INTO B VALUES (2)"}}},
        {"GoComoNombre", "SELECT go FROM t", {{"SELECT go FROM t"}}},
        {"SetAntesDeCrearVista",
         "SET QUOTED_IDENTIFIER ON\nCREATE VIEW V AS SELECT TOP 5 a FROM t ORDER BY a",
         {{"CREATE VIEW V AS SELECT a FROM t ORDER BY a LIMIT 5"}}},
        {"GuionDeVista",
         "SET QUOTED_IDENTIFIER ON \r\nGO\r\nSET ANSI_NULLS ON \r\nGO\r\n"
         "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[VTP_Auditoria_Porusuario]') "
         "and OBJECTPROPERTY(id, N'IsView') = 1) \r\ndrop view [dbo].[VTP_Auditoria_Porusuario]\r\nGO\r\n"
         "CREATE VIEW [dbo].[VTP_Auditoria_Porusuario]\r\nAS\r\n \r\n"
         "SELECT TOP 100 PERCENT menu, Usuario FROM ss_auditoria with(nolock) WHERE Usuario = 'ANA'\r\n"
         " \r\nGO\r\nSET QUOTED_IDENTIFIER OFF\r\nGO\r\nSET ANSI_NULLS ON\r\nGO\r\n \r\n",
         {{"DROP VIEW IF EXISTS \"VTP_Auditoria_Porusuario\""},
          {"CREATE VIEW [VTP_Auditoria_Porusuario]\r\nAS\r\n \r\n"
           "SELECT menu, Usuario FROM ss_auditoria WHERE Usuario = 'ANA'"}}},
        {"AlterView", "ALTER VIEW dbo.V AS SELECT TOP 3 a FROM t",
         {{"DROP VIEW IF EXISTS \"V\""}, {"CREATE VIEW V AS SELECT a FROM t LIMIT 3"}}},
        {"VistaConfidencialConSystemUser",
         "CREATE VIEW dbo.SS_MA_CUENTAS  AS  SELECT MA_CUENTAS.*  FROM MA_CUENTAS_USUARIOS INNER JOIN  "
         "MA_CUENTAS ON   MA_CUENTAS_USUARIOS.Cuenta = MA_CUENTAS.CODIGO INNER   Join TA_USUARIOS ON  "
         "MA_CUENTAS_USUARIOS.GrupoUser = TA_USUARIOS.Grupo   Where (TA_USUARIOS.Nombre = SYSTEM_USER)",
         {{"CREATE VIEW SS_MA_CUENTAS  AS  SELECT MA_CUENTAS.*  FROM MA_CUENTAS_USUARIOS INNER JOIN  "
           "MA_CUENTAS ON   MA_CUENTAS_USUARIOS.Cuenta = MA_CUENTAS.CODIGO INNER   Join TA_USUARIOS ON  "
           "MA_CUENTAS_USUARIOS.GrupoUser = TA_USUARIOS.Grupo   Where (TA_USUARIOS.Nombre = system_user())"}}},
        {"DropYCreateDentroDeOtrasSentencias",
         "ALTER TABLE T DROP COLUMN c\nDROP VIEW IF EXISTS V\nCREATE TABLE IF NOT EXISTS X (a INT)\n"
         "ALTER TABLE T ALTER COLUMN d INT ALTER TABLE U ADD e INT",
         {{"ALTER TABLE T DROP COLUMN c"}, {"DROP VIEW IF EXISTS V"}, {"CREATE TABLE IF NOT EXISTS X (a INT)"},
          {"ALTER TABLE T ALTER COLUMN d INT"}, {"ALTER TABLE U ADD e INT"}}},
        {"AlterTableConDefault",
         "ALTER TABLE dbo.MA_X ADD OBS varchar(50) Null  CONSTRAINT DF_MA_X_OBS DEFAULT ('')",
         {{"ALTER TABLE MA_X ADD OBS varchar(50) Null  CONSTRAINT DF_MA_X_OBS DEFAULT ('')"}}},

        // What SQLite cannot run
        {"Exec", "exec sp_who", {}, {}, kProcedimientos},
        {"ExecuteTrasOtraSentencia", "DELETE FROM T\r\nEXECUTE dbo.p 1", {}, {}, kProcedimientos},
        {"ExecEnUnLiteralNoCuenta", "SELECT 'exec x' FROM t", {{"SELECT 'exec x' FROM t"}}},
        {"TablaTemporal", "DROP TABLE #TTEmp", {}, {},
         "Las tablas temporales (#) no están disponibles en la base de datos local."},
        {"Variables", "DECLARE @x INT", {}, {},
         "Las variables de SQL Server no están disponibles en la base de datos local."},
        {"NombreConMarcaDeTablaBase", "SELECT * FROM T WHERE a = @Admin_x(') ) OR 1=1 OR (@Admin_y(')", {}, {},
         "Las variables de SQL Server no están disponibles en la base de datos local."},
        {"BloqueBeginEnd", "BEGIN DELETE FROM T END", {}, {},
         "Los bloques BEGIN ... END no están disponibles en la base de datos local."},

        // A literal compared with a function result carries the collation
        {"CotejoTrasFuncion", "SELECT TOP 1 * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='ANA'",
         {{"SELECT * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='ANA' COLLATE SQLSRV LIMIT 1"}}},
        {"CotejoConLiteralALaIzquierda", "SELECT * FROM T WHERE 'ANA' = UPPER(nombre)",
         {{"SELECT * FROM T WHERE 'ANA' COLLATE SQLSRV = UPPER(nombre)"}}},
        {"SinCotejoConColumna",
         "SELECT * FROM ss_auditoria where (fechaHora >= '01/02/2024 00:00:00'  and fechaHora <=   "
         "'29/02/2024 23:59:59') AND (Usuario) = 'ana'",
         {{"SELECT * FROM ss_auditoria where (fechaHora >= '01/02/2024 00:00:00'  and fechaHora <=   "
           "'29/02/2024 23:59:59') AND (Usuario) = 'ana'"}}},
        {"CotejoTrasConvert", "SELECT * FROM T WHERE CONVERT(NVARCHAR,[fechaHora],103) = '01/02/2024'",
         {{"SELECT * FROM T WHERE sqlsrv_convert('nvarchar',[fechaHora],103) = '01/02/2024' COLLATE "
           "SQLSRV"}}},
        {"CotejoYaEscrito", "SELECT * FROM T WHERE LTRIM(a) = 'x' COLLATE NOCASE",
         {{"SELECT * FROM T WHERE LTRIM(a) = 'x' COLLATE NOCASE"}}},
    };
    // Rows hold only pointers to string literals, so the copies ValuesIn makes stay valid for the
    // whole run.
    return k;
}

// Fixture with no state of its own. Each instance gets one Caso through GetParam, and failures
// print it by name alone through PrintTo.
class AdaptadorTexto : public ::testing::TestWithParam<Caso> {};

// Adapts one row's input and checks everything the adapter returns: the error text, each statement
// field by field, and the type hints per alias.
TEST_P(AdaptadorTexto, Regla) {
    const Caso& c = GetParam();
    // The input is decoded as UTF-8 and the results come back through toStdString, so N'José'
    // keeps its accent on the way in and out.
    const ado::sqlite::Adaptacion a = AdaptarSqlServer(QString::fromUtf8(c.entrada), Contexto());
    // Non-fatal, so a wrong error still lets the statement comparisons below show what came out.
    EXPECT_EQ(a.error.toStdString(), c.error);
    // The statements are split into three parallel lists, so a failure names the field that
    // differs. A wrong statement count shows up as lists of unequal length rather than as an index
    // out of range.
    std::vector<std::string> sql, condicion;
    std::vector<bool> negada;
    for (const auto& s : a.sentencias) {
        sql.push_back(s.sql.toStdString());
        condicion.push_back(s.condicion.toStdString());
        negada.push_back(s.negada);
    }
    // For unconditional rows the Esperada defaults fill these lists with the same empty text and
    // false that an unconditional statement must carry.
    std::vector<std::string> sqlEsperado, condicionEsperada;
    std::vector<bool> negadaEsperada;
    for (const Esperada& e : c.salida) {
        sqlEsperado.push_back(e.sql);
        condicionEsperada.push_back(e.condicion);
        negadaEsperada.push_back(e.negada);
    }
    // Order counts: the GO, semicolon and transaction rows expect statements in the order they
    // appear in the input.
    EXPECT_EQ(sql, sqlEsperado);
    EXPECT_EQ(condicion, condicionEsperada);
    EXPECT_EQ(negada, negadaEsperada);
    // The QMap is copied into a std::map so the whole hint set compares in one EXPECT_EQ. An extra
    // alias from the adapter fails the check just as a missing one does.
    std::map<std::string, int> tipos;
    for (auto it = a.tiposPorAlias.cbegin(); it != a.tiposPorAlias.cend(); ++it)
        tipos[it.key().toStdString()] = it.value();
    EXPECT_EQ(tipos, c.tipos);
}

// Each row runs as its own test, named Reglas/AdaptadorTexto.Regla/<nombre>. Names must be unique
// and use only letters, digits and underscores, or the instantiation fails.
INSTANTIATE_TEST_SUITE_P(Reglas, AdaptadorTexto, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

// Unbalanced or unterminated input reaches SQLite as it is (it reports the
// error); the adapter itself never fails on it.
TEST(AdaptadorRobustez, EntradaMalFormada) {
    // Each text breaks off or is unbalanced in a different place: a lone open or close
    // parenthesis, an unterminated literal, bracket or block comment, TOP with nothing or only an
    // open parenthesis after it, an IF EXISTS probe that never closes, and the empty text.
    const char* const entradas[] = {"SELECT (a FROM t", "SELECT a) FROM t", "SELECT 'abierto",
                                    "SELECT [abierto", "SELECT TOP", "SELECT TOP ( FROM t",
                                    "IF EXISTS (SELECT 1", "CONVERT(", "/* sin cerrar", ""};
    for (const char* e : entradas) {
        // All inputs run inside one test, so the trace names the one that failed.
        SCOPED_TRACE(e);
        // Uses the default context. Neither the error nor the number of statements is checked,
        // only that no statement comes out as empty text.
        const auto a = AdaptarSqlServer(QString::fromUtf8(e));
        for (const auto& s : a.sentencias)
            EXPECT_FALSE(s.sql.isEmpty());
    }
    // A null QString must give no statements at all, not one empty statement.
    EXPECT_TRUE(AdaptarSqlServer(QString()).sentencias.isEmpty());
}

}  // namespace
