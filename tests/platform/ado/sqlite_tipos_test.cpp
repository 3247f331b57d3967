// Record-access types of the embedded engine's columns, from their declared
// type, the adapter's hints, or their values.
#include "motores.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_backend.h"
#include "platform/ado/tipos.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

// Tests use the fixture's connection cnn and its Ejecutar helper.
class Tipos : public prueba_ado::PruebaSqlite {};

// Each case gives a declared column type, a SQL literal to store, the expected Type, DefinedSize,
// Precision and NumericScale, and the type of the value read back.
struct CasoTipo {
    const char* declaracion;
    const char* literal;
    int tipo;
    qint64 tamano;
    int precision;
    int escala;
    QMetaType::Type valor;
};

// The type and sizes come from the declaration, not from the value. A DATETIME holding 'no es
// fecha' keeps adDBTimeStamp but yields a QString. The number 12 in a VARCHAR(10) column yields a
// QString. DECIMAL without arguments gets precision 18 and scale 0. MONEY gets size 8, precision
// 19 and scale 4. VARCHAR without a length gets 255. Every integer width reads back as LongLong.
TEST_F(Tipos, PorElTipoDeclarado) {
    const CasoTipo casos[] = {
        {"DATETIME", "'2024-03-05 14:07:09'", adDBTimeStamp, 16, 0, 0, QMetaType::QDateTime},
        {"DATETIME", "'05/03/2024 14:07'", adDBTimeStamp, 16, 0, 0, QMetaType::QDateTime},
        {"DATETIME", "'no es fecha'", adDBTimeStamp, 16, 0, 0, QMetaType::QString},
        {"DATE", "'2024-03-05'", adDBTimeStamp, 16, 0, 0, QMetaType::QDateTime},
        {"SMALLDATETIME", "'2024-03-05 14:07'", adDBTimeStamp, 16, 0, 0, QMetaType::QDateTime},
        {"TIMESTAMP", "'2024-03-05 14:07:09'", adDBTimeStamp, 16, 0, 0, QMetaType::QDateTime},
        {"DECIMAL(14,2)", "2.5", adNumeric, 19, 14, 2, QMetaType::Double},
        {"NUMERIC(10, 3)", "7", adNumeric, 19, 10, 3, QMetaType::Double},
        {"DECIMAL", "7", adNumeric, 19, 18, 0, QMetaType::Double},
        {"MONEY", "1.25", adCurrency, 8, 19, 4, QMetaType::Double},
        {"INT", "5", adInteger, 4, 0, 0, QMetaType::LongLong},
        {"INTEGER", "5", adInteger, 4, 0, 0, QMetaType::LongLong},
        {"SMALLINT", "5", adSmallInt, 2, 0, 0, QMetaType::LongLong},
        {"TINYINT", "5", adUnsignedTinyInt, 1, 0, 0, QMetaType::LongLong},
        {"BIGINT", "5000000000", adBigInt, 8, 0, 0, QMetaType::LongLong},
        {"REAL", "1.5", adDouble, 8, 0, 0, QMetaType::Double},
        {"FLOAT", "1.5", adDouble, 8, 0, 0, QMetaType::Double},
        {"BIT", "1", adBoolean, 2, 0, 0, QMetaType::Bool},
        {"VARCHAR(20)", "'x'", adVarChar, 20, 0, 0, QMetaType::QString},
        {"VARCHAR", "'x'", adVarChar, 255, 0, 0, QMetaType::QString},
        {"NVARCHAR(30)", "'x'", adVarWChar, 30, 0, 0, QMetaType::QString},
        {"CHAR(4)", "'x'", adChar, 4, 0, 0, QMetaType::QString},
        {"NCHAR(2)", "'x'", adWChar, 2, 0, 0, QMetaType::QString},
        {"TEXT", "'x'", adLongVarChar, 2147483647, 0, 0, QMetaType::QString},
        {"NTEXT", "'x'", adLongVarWChar, 2147483647, 0, 0, QMetaType::QString},
        {"VARCHAR(10)", "12", adVarChar, 10, 0, 0, QMetaType::QString},
        {"BLOB", "X'0102'", adLongVarBinary, 2147483647, 0, 0, QMetaType::QByteArray},
        {"IMAGE", "X'0102'", adLongVarBinary, 2147483647, 0, 0, QMetaType::QByteArray},
        {"VARBINARY(10)", "X'0102'", adLongVarBinary, 10, 0, 0, QMetaType::QByteArray},
    };
    int n = 0;
    for (const CasoTipo& c : casos) {
        // Each case gets its own table (t1, t2, and so on), so no drop is needed between cases in
        // the shared database.
        const QString tabla = QStringLiteral("t%1").arg(++n);
        Ejecutar({QStringLiteral("CREATE TABLE %1 (c %2)").arg(tabla, QLatin1String(c.declaracion)),
                  QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabla, QLatin1String(c.literal))});
        Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT c FROM ") + tabla, cnn));
        const Field* f = rs.Fields(0);
        SCOPED_TRACE(c.declaracion);
        EXPECT_EQ(f->Type(), c.tipo);
        EXPECT_EQ(f->DefinedSize(), c.tamano);
        EXPECT_EQ(f->Precision(), c.precision);
        EXPECT_EQ(f->NumericScale(), c.escala);
        // The value's text is printed to show what was read when its type does not match.
        EXPECT_EQ(f->Value().typeId(), c.valor) << f->Value().toString().toStdString();
    }
}

// '05/03/24 14:07' is read day first with a two-digit year, giving 5 March 2024. The ISO form with
// a T separator keeps its 250 milliseconds. ORDER BY rowid keeps the rows in insert order.
TEST_F(Tipos, UnaFechaSeLeeComoElMomentoQueNombra) {
    Ejecutar({QStringLiteral("CREATE TABLE f (d DATETIME)"),
              QStringLiteral("INSERT INTO f VALUES ('05/03/24 14:07'), ('2024-03-05T14:07:09.250')")});
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT d FROM f ORDER BY rowid"), cnn));
    EXPECT_EQ(rs.Valor(0).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    rs.MoveNext();
    EXPECT_EQ(rs.Valor(0).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250)));
}

// A read run again after its table changed, here or on another connection,
// shows the columns as the table has them now (the statement is kept
// prepared between runs).
TEST_F(Tipos, UnaLecturaRepetidaTomaLasColumnasDeAhora) {
    Connection otra;
    // The second connection uses the same connection string, so it can change t from outside cnn.
    ASSERT_TRUE(otra.Open(cnn.ConnectionString()));
    Ejecutar({QStringLiteral("CREATE TABLE t (a DATETIME)"), QStringLiteral("INSERT INTO t VALUES ('2024-03-05 14:07:09')")});
    const struct {
        Connection* cambia;
        const char* tabla;
        int columnas;
        QMetaType::Type valor;
    } casos[] = {
        {&cnn, "CREATE TABLE t (a VARCHAR(20), b INT)", 2, QMetaType::QString},
        {&otra, "CREATE TABLE t (a DATETIME)", 1, QMetaType::QDateTime},
        {&otra, "CREATE TABLE t (b INT, a TEXT, c REAL)", 3, QMetaType::LongLong},
    };
    // Each case first opens and closes a read on cnn, then drops and recreates t through cnn or
    // otra. The same SELECT must then report the new column count. In the third case, column 0 is
    // b INT holding 7, so its value is LongLong.
    for (const auto& c : casos) {
        Recordset antes;
        ASSERT_TRUE(antes.Open(QStringLiteral("SELECT * FROM t"), cnn));
        antes.Close();
        ASSERT_TRUE(c.cambia->Execute(QStringLiteral("DROP TABLE t")));
        ASSERT_TRUE(c.cambia->Execute(QString::fromLatin1(c.tabla)));
        // One-column tables receive only the date. The others fill a and b by name, which leaves
        // the third case's column c NULL.
        ASSERT_TRUE(c.cambia->Execute(c.columnas == 1 ? QStringLiteral("INSERT INTO t VALUES ('2024-03-05 14:07:09')")
                                                      : QStringLiteral("INSERT INTO t (a, b) VALUES ('2024-03-05 14:07:09', 7)")));
        Recordset rs;
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM t"), cnn)) << c.tabla;
        EXPECT_EQ(rs.FieldCount(), c.columnas) << c.tabla;
        EXPECT_EQ(rs.Valor(0).typeId(), int(c.valor)) << c.tabla;
    }
}

// With no declared type, each column's type follows its value. An integer gives adInteger, a real
// gives adDouble, text gives adVarWChar with size 255, a blob gives adVarBinary, and NULL gives
// adVarWChar.
TEST_F(Tipos, LasExpresionesTomanElTipoDeSusValores) {
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT 1 + 1 AS a, 1.5 * 2 AS b, 'x' || 'y' AS c, X'00' AS d, NULL AS e"), cnn));
    const int esperados[] = {adInteger, adDouble, adVarWChar, adVarBinary, adVarWChar};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rs.Fields(i)->Type(), esperados[i]) << i;
    EXPECT_EQ(rs.Fields(2)->DefinedSize(), 255);
}

TEST_F(Tipos, LasPistasDelAdaptadorDanElTipoDeUnaExpresion) {
    // The backend is opened on its own database, apart from cnn.
    SqliteBackend motor;
    Errors errores;
    ASSERT_TRUE(motor.Abrir(LeerCadenaConexion(prueba_ado::CadenaSqlite(QStringLiteral("PISTAS"))), errores));
    sqlite::Adaptacion a;
    a.sentencias.append({QStringLiteral("SELECT '2024-03-05 10:00:00' AS Fecha, round(2.5, 2) AS Importe, "
                                        "'05/03/2024' AS Texto"),
                         QString(), false});
    // The hint keys are lowercase while the aliases are capitalized, so a hint is expected to
    // match its alias without regard to case. Because the hint for Texto is adVarWChar,
    // '05/03/2024' stays a string and is not parsed as a date. round(2.5, 2) hinted as adNumeric
    // reads back as a Double.
    a.tiposPorAlias = {{QStringLiteral("fecha"), adDBTimeStamp}, {QStringLiteral("importe"), adNumeric},
                       {QStringLiteral("texto"), adVarWChar}};
    Resultado r;
    ASSERT_TRUE(motor.EjecutarAdaptacion(a, r, errores)) << errores.Item(0).Description.toStdString();
    ASSERT_EQ(r.columnas.size(), 3);
    EXPECT_EQ(r.columnas.at(0).tipo, adDBTimeStamp);
    EXPECT_EQ(r.filas.at(0).at(0).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_EQ(r.columnas.at(1).tipo, adNumeric);
    EXPECT_EQ(r.filas.at(0).at(1).typeId(), QMetaType::Double);
    EXPECT_EQ(r.columnas.at(2).tipo, adVarWChar);
    EXPECT_EQ(r.filas.at(0).at(2).toString(), QStringLiteral("05/03/2024"));
}

}  // namespace
