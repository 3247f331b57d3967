// The ODBC engine for real, through the SQLite ODBC driver standing in for
// SQL Server (plain SQL: the driver runs SQLite's dialect).
#include "odbc_entorno.h"

#include "platform/ado/tipos.h"

#include <QDateTime>

namespace ado {
namespace {

// Each test gets a new temporary folder and a backend opened in SetUp on prueba.sqlite inside it.
// carpeta_ is declared before b_, so the backend is destroyed before the folder is removed.
class OdbcSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        Errors e;
        // An ASSERT failure in SetUp skips the test body. It prints each error's number, native
        // code, state and text.
        ASSERT_TRUE(b_.Abrir(carpeta_.Parametros(), e)) << prueba::Textos(e).toStdString();
    }

    Resultado Correr(const QString& sql) {
        Resultado r;
        Errors e;
        // A failed statement is recorded but not fatal. The empty Resultado is returned, so the
        // test keeps going and reports later mismatches too.
        EXPECT_TRUE(b_.Ejecutar(sql, r, e)) << sql.toStdString() << "\n" << prueba::Textos(e).toStdString();
        return r;
    }
    qint64 Cuenta(const QString& tabla) {
        const Resultado r = Correr(QStringLiteral("select count(*) from ") + tabla);
        // -1 marks a count query that returned no row, a value no real count can give.
        return r.filas.isEmpty() ? -1 : r.filas[0][0].toLongLong();
    }

    prueba::CarpetaOdbc carpeta_;
    OdbcBackend b_;
};

TEST_F(OdbcSqlite, ValoresDeCadaTipoYNulos) {
    Correr(QStringLiteral(
        "create table t (i integer, b bigint, s smallint, y tinyint, bt bit, d double, n numeric(10,2), "
        "dt datetime, da date, tm time, v varchar(20), tx text, bl blob)"));
    Correr(QStringLiteral(
        "insert into t values (-7, 12345678901, 2, 3, 1, 1.5, 12.25, '2024-02-29 13:45:10', '2024-03-01', "
        "'10:11:12', 'ñandú €', 'texto', x'00ff10')"));
    Correr(QStringLiteral("insert into t (i) values (null)"));
    // SQLite sorts NULL below every value, so with desc the full row comes first and the all-null
    // row second.
    const Resultado r = Correr(QStringLiteral("select * from t order by i desc"));
    ASSERT_TRUE(r.conFilas);

    // Expected name, type constant and exact QVariant per column, in table order. Integers of
    // every width come back as qint64. Date and time columns come back as QDateTime: a date alone
    // at midnight, a time alone on 1899-12-30.
    struct Esperada {
        const char* nombre;
        int tipo;
        QVariant valor;
    } esperadas[] = {
        {"i", adInteger, qint64(-7)},
        {"b", adBigInt, qint64(12345678901)},
        {"s", adSmallInt, qint64(2)},
        {"y", adUnsignedTinyInt, qint64(3)},
        {"bt", adBoolean, qint64(1)},
        {"d", adDouble, 1.5},
        {"n", adDouble, 12.25},   // the driver reads numeric as double
        {"dt", adDBTimeStamp, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))},
        {"da", adDBDate, QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {"tm", adDBTime, QDateTime(QDate(1899, 12, 30), QTime(10, 11, 12))},
        {"v", adVarChar, QStringLiteral("ñandú €")},
        {"tx", adLongVarChar, QStringLiteral("texto")},
        {"bl", adBinary, QByteArray("\x00\xff\x10", 3)},
    };
    ASSERT_EQ(r.columnas.size(), qsizetype(std::size(esperadas)));
    ASSERT_EQ(r.filas.size(), 2);
    for (qsizetype i = 0; i < r.columnas.size(); ++i) {
        const Esperada& x = esperadas[i];
        SCOPED_TRACE(x.nombre);
        EXPECT_EQ(r.columnas[i].nombre, QString::fromLatin1(x.nombre));
        EXPECT_EQ(r.columnas[i].tipo, x.tipo);
        // The metaType check catches a value that is equal only after conversion, such as the text
        // "12.25" against the double 12.25.
        EXPECT_EQ(r.filas[0][i].metaType(), x.valor.metaType());
        EXPECT_EQ(r.filas[0][i], x.valor);
        // The second insert set only i, and to null, so every column of that row must be an
        // invalid QVariant, not an empty string or zero.
        EXPECT_FALSE(r.filas[1][i].isValid()) << r.filas[1][i].toString().toStdString();
    }
    // Column 10 is v: its declared varchar(20) size is reported, and so is its base table.
    EXPECT_EQ(r.columnas[10].tamano, 20);
    EXPECT_EQ(r.columnas[10].tablaBase, QStringLiteral("t"));
}

TEST_F(OdbcSqlite, TextosYBinariosLargosCompletos) {
    // Longer than any read buffer, with characters outside the BMP so that
    // the pieces split surrogate pairs. Written as bytes: the driver cannot
    // take those characters in a statement text.
    QString largo;
    // Each piece adds U+1F600, a surrogate pair in UTF-16. The loop stops once the text reaches
    // 100000 UTF-16 units.
    for (int i = 0; largo.size() < 100000; ++i) largo += QStringLiteral("ñ€\U0001F600%1;").arg(i);
    const QByteArray bytes = largo.toUtf8();
    // The same hex feeds both columns: cast to text for tx, and raw for the blob bl.
    const QString hex = QString::fromLatin1(bytes.toHex());
    Correr(QStringLiteral("create table l (k integer, tx text, bl blob)"));
    Resultado r;
    Errors e;
    ASSERT_TRUE(b_.Ejecutar(QStringLiteral("insert into l values (1, cast(x'%1' as text), x'%1')").arg(hex), r, e))
        << prueba::Textos(e).toStdString();
    r = Correr(QStringLiteral("select tx, bl from l"));
    ASSERT_EQ(r.filas.size(), 1);
    // Sizes are compared before contents, so a truncated or re-encoded read shows up as a length
    // mismatch.
    EXPECT_EQ(r.filas[0][0].toString().size(), largo.size());
    EXPECT_TRUE(r.filas[0][0].toString() == largo);
    EXPECT_EQ(r.filas[0][1].toByteArray().size(), bytes.size());
    EXPECT_TRUE(r.filas[0][1].toByteArray() == bytes);
}

TEST_F(OdbcSqlite, FilasAfectadas) {
    // A create statement yields no result set, so conFilas is false.
    const Resultado creada = Correr(QStringLiteral("create table f (k integer, v varchar(10))"));
    EXPECT_FALSE(creada.conFilas);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(Correr(QStringLiteral("insert into f values (%1, 'a')").arg(k)).filasAfectadas, 1);
    // Of k = 1 to 5, only 3, 4 and 5 satisfy k > 2, so 3 rows are affected.
    EXPECT_EQ(Correr(QStringLiteral("update f set v = 'b' where k > 2")).filasAfectadas, 3);
    EXPECT_EQ(Correr(QStringLiteral("delete from f where k > 100")).filasAfectadas, 0);
    // A delete that matches nothing succeeds with 0. Here k = 1 and 2 go, so 2.
    EXPECT_EQ(Correr(QStringLiteral("delete from f where k <= 2")).filasAfectadas, 2);
    // A select that matches no row still reports conFilas and both column descriptions.
    const Resultado vacio = Correr(QStringLiteral("select * from f where k < 0"));
    EXPECT_TRUE(vacio.conFilas);
    EXPECT_TRUE(vacio.filas.isEmpty());
    EXPECT_EQ(vacio.columnas.size(), 2);
}

TEST_F(OdbcSqlite, ParametrosDeCadaTipo) {
    Correr(QStringLiteral("create table p (i integer, d double, t varchar(20), f datetime, b blob, n text, s integer, "
                          "l text)"));
    // A 5000-character text parameter, in a character outside ASCII, checks that long bound text
    // arrives whole.
    const QString largo(5000, QChar(0x00F1));
    const QDateTime fecha(QDate(2024, 5, 6), QTime(7, 8, 9, 123));
    // One value per column. The string holds a quote, ';' and '?', which must travel as data and
    // not be read as SQL or as placeholders. The date carries milliseconds, and the bytes include
    // a zero. The invalid QVariant is bound as NULL, and the bool as a number.
    const QVector<QVariant> valores = {qint64(5), 2.25, QStringLiteral("O'Brien; ?ñ"), fecha,
                                       QByteArray("\x00\x01\xff", 3), QVariant(), true, largo};
    Resultado r;
    Errors e;
    ASSERT_TRUE(b_.EjecutarParametros(QStringLiteral("insert into p values (?, ?, ?, ?, ?, ?, ?, ?)"), valores, r, e))
        << prueba::Textos(e).toStdString();
    EXPECT_EQ(r.filasAfectadas, 1);

    r = Correr(QStringLiteral("select * from p"));
    ASSERT_EQ(r.filas.size(), 1);
    // Read back, the bool arrives as qint64(1), while the milliseconds of the date and the zero
    // byte survive.
    const QVector<QVariant> leidos = {qint64(5), 2.25, QStringLiteral("O'Brien; ?ñ"), fecha,
                                      QByteArray("\x00\x01\xff", 3), QVariant(), qint64(1), largo};
    for (int i = 0; i < leidos.size(); ++i) EXPECT_TRUE(r.filas[0][i] == leidos[i]) << i << " "
        << r.filas[0][i].toString().left(40).toStdString();

    // The row is found by comparing against the quoted text bound as the fourth parameter. The
    // invalid QVariant bound to b sets it to null.
    ASSERT_TRUE(b_.EjecutarParametros(QStringLiteral("update p set t = ?, b = ? where i = ? and t = ?"),
                                      {QStringLiteral("nuevo"), QVariant(), 5, QStringLiteral("O'Brien; ?ñ")}, r, e))
        << prueba::Textos(e).toStdString();
    EXPECT_EQ(r.filasAfectadas, 1);
    // No row has i = 6, so the statement succeeds with 0 affected rows rather than failing.
    ASSERT_TRUE(b_.EjecutarParametros(QStringLiteral("update p set t = ? where i = ?"), {QStringLiteral("x"), 6}, r, e));
    EXPECT_EQ(r.filasAfectadas, 0);
    r = Correr(QStringLiteral("select t, b from p"));
    EXPECT_EQ(r.filas[0][0], QVariant(QStringLiteral("nuevo")));
    EXPECT_FALSE(r.filas[0][1].isValid());

    // A parameterised statement on a missing table fails, and its first error carries the
    // rejected-text number.
    EXPECT_FALSE(b_.EjecutarParametros(QStringLiteral("insert into no_existe values (?)"), {1}, r, e));
    ASSERT_GT(e.Count(), 0);
    EXPECT_EQ(e.Lista().front().Number, kErrTextoRechazado);
}

TEST_F(OdbcSqlite, TransaccionesConfirmanYDeshacen) {
    Correr(QStringLiteral("create table m (k integer)"));
    Errors e;
    // After Iniciar, statements wait for Confirmar or Deshacer. Deshacer here discards the insert
    // of 1.
    ASSERT_TRUE(b_.Iniciar(e)) << prueba::Textos(e).toStdString();
    Correr(QStringLiteral("insert into m values (1)"));
    ASSERT_TRUE(b_.Deshacer(e)) << prueba::Textos(e).toStdString();
    EXPECT_EQ(Cuenta(QStringLiteral("m")), 0);

    ASSERT_TRUE(b_.Iniciar(e));
    Correr(QStringLiteral("insert into m values (2)"));
    ASSERT_TRUE(b_.Confirmar(e)) << prueba::Textos(e).toStdString();
    // Back to one transaction per statement: this one needs no commit.
    Correr(QStringLiteral("insert into m values (3)"));
    // Closing and reading through a second backend on the same file shows only what was committed:
    // 2 and the statement-level 3, never 1.
    b_.Cerrar();

    OdbcBackend otro;
    ASSERT_TRUE(otro.Abrir(carpeta_.Parametros(), e)) << prueba::Textos(e).toStdString();
    Resultado r;
    ASSERT_TRUE(otro.Ejecutar(QStringLiteral("select k from m order by k"), r, e));
    ASSERT_EQ(r.filas.size(), 2);
    EXPECT_EQ(r.filas[0][0], QVariant(qint64(2)));
    EXPECT_EQ(r.filas[1][0], QVariant(qint64(3)));
}

TEST_F(OdbcSqlite, CerrarConTransaccionAbiertaLaDeshace) {
    Correr(QStringLiteral("create table m (k integer)"));
    Errors e;
    ASSERT_TRUE(b_.Iniciar(e));
    Correr(QStringLiteral("insert into m values (1)"));
    // Closing with a transaction begun must discard it. After Abrir on the same backend the table
    // is empty.
    b_.Cerrar();
    ASSERT_TRUE(b_.Abrir(carpeta_.Parametros(), e)) << prueba::Textos(e).toStdString();
    EXPECT_EQ(Cuenta(QStringLiteral("m")), 0);
}

TEST_F(OdbcSqlite, TablasColumnasYClave) {
    Correr(QStringLiteral("create table cli_ente (k integer primary key, nombre varchar(40) not null, nota text)"));
    Correr(QStringLiteral("create table cliXente (z integer)"));   // "_" must not match it
    Correr(QStringLiteral("create table doble (a integer, b varchar(3), c integer, primary key (a, b))"));
    Correr(QStringLiteral("create view v_cli as select k, nombre from cli_ente"));
    Errors e;

    Resultado tablas;
    ASSERT_TRUE(b_.Tablas(tablas, e)) << prueba::Textos(e).toStdString();
    QStringList nombresColumnas;
    for (const Columna& c : std::as_const(tablas.columnas)) nombresColumnas << c.nombre;
    // Tablas reports these four columns in this order. Its rows are sorted before comparing, so
    // their order does not matter.
    EXPECT_EQ(nombresColumnas, (QStringList{"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"}));
    QStringList vistas;
    for (const auto& f : std::as_const(tablas.filas)) vistas << f[2].toString() + QLatin1Char(':') + f[3].toString();
    vistas.sort();
    EXPECT_EQ(vistas, (QStringList{"cliXente:TABLE", "cli_ente:TABLE", "doble:TABLE", "v_cli:VIEW"}));

    Resultado cols;
    ASSERT_TRUE(b_.Columnas(QStringLiteral("cli_ente"), cols, e)) << prueba::Textos(e).toStdString();
    nombresColumnas.clear();
    for (const Columna& c : std::as_const(cols.columnas)) nombresColumnas << c.nombre;
    EXPECT_EQ(nombresColumnas, (QStringList{"TABLE_NAME", "COLUMN_NAME", "ORDINAL_POSITION", "DATA_TYPE",
                                            "CHARACTER_MAXIMUM_LENGTH", "IS_NULLABLE"}));
    // Exactly three rows: none of cliXente's columns may appear for cli_ente.
    ASSERT_EQ(cols.filas.size(), 3);
    const QVariant nulo;
    // Per column: table, name, ordinal position from 1, type constant, and maximum length (null
    // for integer, 40 for varchar(40), 0 for text), then nullability as a bool. The key column k
    // is expected as nullable.
    const QVector<QVector<QVariant>> esperadas = {
        {QStringLiteral("cli_ente"), QStringLiteral("k"), qint64(1), qint64(adInteger), nulo, true},
        {QStringLiteral("cli_ente"), QStringLiteral("nombre"), qint64(2), qint64(adVarChar), qint64(40), false},
        {QStringLiteral("cli_ente"), QStringLiteral("nota"), qint64(3), qint64(adLongVarChar), qint64(0), true},
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cols.filas[i], esperadas[i]) << i;

    // ClavePrimaria returns key columns in key order. A table without a key, or a missing table,
    // gives an empty list.
    EXPECT_EQ(b_.ClavePrimaria(QStringLiteral("cli_ente")), QStringList{"k"});
    EXPECT_EQ(b_.ClavePrimaria(QStringLiteral("doble")), (QStringList{"a", "b"}));
    EXPECT_TRUE(b_.ClavePrimaria(QStringLiteral("cliXente")).isEmpty());
    EXPECT_TRUE(b_.ClavePrimaria(QStringLiteral("no_existe")).isEmpty());
}

TEST_F(OdbcSqlite, SentenciaFallidaLlenaErrores) {
    Correr(QStringLiteral("create table u (k integer primary key)"));
    struct Caso {
        const char* sql;
        const char* enTexto;
    } casos[] = {
        {"select * from no_existe", "no_existe"},
        {"select sin_columna from u", "sin_columna"},
        {"selec 1", "syntax"},
    };
    for (const Caso& c : casos) {
        Resultado r;
        Errors e;
        // Each case must fail with a rejected-text error whose description names the missing
        // object or contains "syntax".
        EXPECT_FALSE(b_.Ejecutar(QString::fromLatin1(c.sql), r, e)) << c.sql;
        ASSERT_GT(e.Count(), 0) << c.sql;
        const Error& x = e.Lista().front();
        EXPECT_EQ(x.Number, kErrTextoRechazado) << c.sql;
        EXPECT_EQ(x.Source, QStringLiteral("ODBC"));
        EXPECT_EQ(x.SQLState.size(), 5);
        EXPECT_TRUE(x.Description.contains(QString::fromLatin1(c.enTexto))) << x.Description.toStdString();
    }
    // The connection stays usable.
    EXPECT_EQ(Cuenta(QStringLiteral("u")), 0);
}

TEST_F(OdbcSqlite, CerradaNoOpera) {
    // After Cerrar, each call below fails and appends one closed-connection error to the same e,
    // hence exactly four. ClavePrimaria takes no Errors and just returns empty.
    b_.Cerrar();
    Resultado r;
    Errors e;
    EXPECT_FALSE(b_.Ejecutar(QStringLiteral("select 1"), r, e));
    EXPECT_FALSE(b_.Tablas(r, e));
    EXPECT_FALSE(b_.Iniciar(e));
    EXPECT_FALSE(b_.Confirmar(e));
    ASSERT_EQ(e.Count(), 4);
    for (const Error& x : e.Lista()) EXPECT_EQ(x.Number, kErrConexionCerrada);
    EXPECT_TRUE(b_.ClavePrimaria(QStringLiteral("t")).isEmpty());
}

}  // namespace
}  // namespace ado
