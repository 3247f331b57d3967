// The forward-only cursor on every engine: the rows the recordset gives, read
// one at a time, and the ways a pass ends early.
#include "motores.h"
#include "platform/ado/cursor.h"
#include "platform/ado/fecha_texto.h"
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

class CursorAdo : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.Valido());
        QString error;
        cnn = prueba_ado::AbrirMotor(QString::fromStdString(GetParam()), &error);
        ASSERT_TRUE(cnn) << error.toStdString();
        const QString fallo = prueba_ado::EjecutarTodo(
            *cnn, {QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nombre VARCHAR(40) NOT NULL, "
                                  "saldo FLOAT, notas VARCHAR(100))"),
                   QStringLiteral("INSERT INTO clientes (id, nombre, saldo, notas) VALUES "
                                  "(1, 'Ana', 10.5, NULL), (2, 'Bruno', 0, 'vip'), (3, 'Carla', -3.25, NULL)")});
        ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    }

    prueba_ado::Entorno entorno;
    std::unique_ptr<Connection> cnn;
};

TEST_P(CursorAdo, PasaLasMismasFilasQueElRecordset) {
    const QString sql = QStringLiteral("SELECT id, nombre, saldo, notas FROM clientes ORDER BY id");
    Recordset rs;
    ASSERT_TRUE(rs.Open(sql, *cnn));
    Cursor c;
    ASSERT_TRUE(c.Open(sql, *cnn)) << cnn->errors().Item(0).Description.toStdString();
    EXPECT_EQ(c.State(), adStateOpen);
    EXPECT_EQ(c.RecordCount(), -1);
    ASSERT_EQ(c.FieldCount(), rs.FieldCount());
    for (int i = 0; i < c.FieldCount(); ++i) {
        EXPECT_EQ(c.Fields(i)->Name(), rs.Fields(i)->Name());
        EXPECT_EQ(c.Fields(i)->Type(), rs.Fields(i)->Type()) << i;
        EXPECT_EQ(c.Fields(i)->DefinedSize(), rs.Fields(i)->DefinedSize()) << i;
    }
    qint64 n = 0;
    while (!c.Eof()) {
        ++n;
        EXPECT_EQ(c.AbsolutePosition(), n);
        for (int i = 0; i < c.FieldCount(); ++i) EXPECT_EQ(c.Valor(i), rs.Valor(i)) << n << "," << i;
        ASSERT_TRUE(c.MoveNext());
        rs.MoveNext();
    }
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(c.AbsolutePosition(), 0);
    EXPECT_TRUE(c.Fallo().Empty());
    EXPECT_EQ(c.Fields(QStringLiteral("NOMBRE")), c.Fields(1));
    EXPECT_EQ(c.Fields(QStringLiteral("nada")), nullptr);
    // Past the end it stays there.
    EXPECT_TRUE(c.MoveNext());
    EXPECT_TRUE(c.Eof());

    // Opening an open cursor is refused; an empty result stands at EOF.
    EXPECT_FALSE(c.Open(sql, *cnn));
    EXPECT_EQ(cnn->errors().Item(0).Number, kErrObjetoAbierto);
    c.Close();
    ASSERT_TRUE(c.Open(QStringLiteral("SELECT nombre FROM clientes WHERE id > 10"), *cnn));
    EXPECT_EQ(c.State(), adStateOpen);
    EXPECT_TRUE(c.Eof());
}

TEST_P(CursorAdo, SinFilasOConErrorNoQuedaAbierto) {
    Cursor c;
    // A statement without a row set runs and leaves the cursor closed.
    ASSERT_TRUE(c.Open(QStringLiteral("UPDATE clientes SET saldo = 1 WHERE id = 2"), *cnn));
    EXPECT_EQ(c.State(), adStateClosed);
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT saldo FROM clientes WHERE id = 2"), *cnn));
    EXPECT_EQ(rs.Valor(0).toDouble(), 1.0);
    // A rejected statement: false, the connection says why.
    EXPECT_FALSE(c.Open(QStringLiteral("SELECT nada FROM no_existe"), *cnn));
    EXPECT_FALSE(cnn->errors().Empty());
    EXPECT_EQ(c.State(), adStateClosed);
    // A text with a NUL character never reaches the engine.
    EXPECT_FALSE(c.Open(QStringLiteral("SELECT nombre FROM clientes WHERE nombre = 'A") + QChar(0) +
                            QStringLiteral("'"),
                        *cnn));
    EXPECT_EQ(cnn->errors().Item(0).Number, kErrTextoRechazado);
    EXPECT_EQ(c.State(), adStateClosed);
}

TEST_P(CursorAdo, UnEnlacePerdidoOUnaConexionCerradaTerminanLaPasada) {
    const QString sql = QStringLiteral("SELECT id FROM clientes ORDER BY id");
    Cursor c;
    ASSERT_TRUE(c.Open(sql, *cnn));
    cnn->SimularPerdidaConexion(1);
    EXPECT_FALSE(c.MoveNext());
    EXPECT_TRUE(c.Eof());
    ASSERT_FALSE(c.Fallo().Empty());
    EXPECT_EQ(c.Fallo().Item(0).NativeError, kNativoRed);
    // The link is gone for every later operation, as after any lost link.
    EXPECT_FALSE(cnn->Execute(QStringLiteral("SELECT 1")));
    EXPECT_EQ(cnn->errors().Item(0).Number, kErrConexionCerrada);

    // Reopened: a cursor of the closed connection reports it, never steps
    // the new one.
    cnn->Close();
    ASSERT_TRUE(cnn->Open());
    Cursor viejo;
    ASSERT_TRUE(viejo.Open(sql, *cnn));
    cnn->Close();
    ASSERT_TRUE(cnn->Open());
    EXPECT_FALSE(viejo.MoveNext());
    ASSERT_FALSE(viejo.Fallo().Empty());
    EXPECT_EQ(viejo.Fallo().Item(0).Number, kErrConexionCerrada);
    EXPECT_TRUE(cnn->Execute(QStringLiteral("SELECT 1")));
}

// The connection stays usable while a pass is open (the grid's other
// statements run during an export), and the pass still gives every row.
TEST_P(CursorAdo, OtrasSentenciasEnMedioNoCortanLaPasada) {
    Cursor c;
    ASSERT_TRUE(c.Open(QStringLiteral("SELECT id, nombre FROM clientes ORDER BY id"), *cnn));
    EXPECT_EQ(c.Valor(0).toLongLong(), 1);
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT COUNT(*) FROM clientes"), *cnn))
        << cnn->errors().Item(0).Description.toStdString();
    EXPECT_EQ(rs.Valor(0).toLongLong(), 3);
    ASSERT_TRUE(cnn->BeginTrans());
    ASSERT_TRUE(cnn->Execute(QStringLiteral("UPDATE clientes SET notas = 'x' WHERE id = 1")));
    ASSERT_TRUE(cnn->CommitTrans());
    QStringList nombres{c.Valor(1).toString()};
    while (c.MoveNext() && !c.Eof()) nombres << c.Valor(1).toString();
    EXPECT_TRUE(c.Fallo().Empty()) << c.Fallo().Item(0).Description.toStdString();
    EXPECT_EQ(nombres, QStringList({QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Carla")}));
}

// Values bound to the "?" marks select as the literal would, and no value
// (quotes, comment marks, a "?" of its own) changes the statement.
TEST_P(CursorAdo, ParametrosEnlazadosNoCambianLaSentencia) {
    const QString sql = QStringLiteral("SELECT nombre FROM clientes WHERE nombre = ? OR saldo < ? ORDER BY id");
    struct Caso {
        QVariant nombre;
        QVariant saldo;
        QStringList esperados;
    };
    const Caso casos[] = {
        {QStringLiteral("Bruno"), -100, {QStringLiteral("Bruno")}},
        {QStringLiteral("x"), 0, {QStringLiteral("Carla")}},
        {QStringLiteral("Ana' OR '1'='1"), -100, {}},
        {QStringLiteral("'; DROP TABLE clientes --"), QVariant(), {}},
        {QStringLiteral("?"), 100.5, {QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Carla")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre.toString().toStdString());
        Cursor c;
        ASSERT_TRUE(c.Open(sql, *cnn, {caso.nombre, caso.saldo})) << cnn->errors().Item(0).Description.toStdString();
        QStringList nombres;
        for (; !c.Eof(); c.MoveNext()) nombres << c.Valor(0).toString();
        EXPECT_TRUE(c.Fallo().Empty());
        EXPECT_EQ(nombres, caso.esperados);
    }
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT COUNT(*) FROM clientes"), *cnn));
    EXPECT_EQ(rs.Valor(0).toLongLong(), 3);

    // Fewer values than marks is an error, not a NULL guessed for the rest.
    Cursor corto;
    EXPECT_FALSE(corto.Open(sql, *cnn, {QStringLiteral("Ana")}));
    EXPECT_EQ(corto.State(), adStateClosed);
}

// Direct reading hands over what the ordinary pass reads, column by column,
// on the engine that keeps its row; the others refuse it and change nothing.
TEST_P(CursorAdo, LaLecturaDirectaDaLoQueLeeLaPasadaComun) {
    const QString fallo = prueba_ado::EjecutarTodo(
        *cnn, {QStringLiteral("CREATE TABLE valores (id INTEGER PRIMARY KEY, cuanto DECIMAL(12,2), veces INT, "
                              "nota VARCHAR(20), cuando DATETIME, activo BIT, dato BLOB)"),
               QStringLiteral("INSERT INTO valores VALUES (1, 12.5, 3, '  Ñandú ', '2024-03-15 10:20:30.250', 1, "
                              "x'00ff'), (2, 7, NULL, 42, 'no es fecha', 0, NULL), "
                              "(3, NULL, -4, '', '2024-03-16', NULL, x'')")});
    ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    const QString sql = QStringLiteral("SELECT id, cuanto, veces, nota, cuando, activo, dato, "
                                       "CASE WHEN id > 1 THEN id * 1.5 END AS calculo FROM valores ORDER BY id");
    Cursor comun, directo;
    ASSERT_TRUE(comun.Open(sql, *cnn));
    ASSERT_TRUE(directo.Open(sql, *cnn));
    if (!directo.LecturaDirecta()) {
        EXPECT_EQ(GetParam(), "ODBC");
        EXPECT_FALSE(directo.Directa());
        EXPECT_EQ(directo.Fields(3)->Value(), comun.Valor(3));
        EXPECT_EQ(directo.Crudo(3).clase, ValorCrudo::Nulo);
        return;
    }
    EXPECT_EQ(GetParam(), "SQLite");
    // A raw value as the ordinary pass would have made it.
    const auto comoVariant = [](const ValorCrudo& v, const QVariant& otro) -> QVariant {
        switch (v.clase) {
        case ValorCrudo::Nulo: return {};
        case ValorCrudo::Entero: return v.entero;
        case ValorCrudo::Real: return v.real;
        case ValorCrudo::Texto:
            EXPECT_EQ(v.texto[v.largo], '\0');
            return QString::fromUtf8(v.texto, v.largo);
        case ValorCrudo::Fecha: return ComoDateTime(v.fecha);
        case ValorCrudo::Otro: return otro;
        }
        return {};
    };
    int filas = 0;
    for (; !comun.Eof(); comun.MoveNext(), directo.MoveNext()) {
        ++filas;
        ASSERT_FALSE(directo.Eof());
        EXPECT_EQ(directo.AbsolutePosition(), comun.AbsolutePosition());
        for (int i = 0; i < comun.FieldCount(); ++i) {
            SCOPED_TRACE(QStringLiteral("fila %1, columna %2").arg(filas).arg(i).toStdString());
            EXPECT_EQ(directo.Fields(i)->Type(), comun.Fields(i)->Type());
            EXPECT_FALSE(directo.Fields(i)->Value().isValid());   // the Fields hold no stale value
            EXPECT_EQ(directo.Valor(i), comun.Valor(i));
            EXPECT_EQ(comoVariant(directo.Crudo(i), directo.Valor(i)), comun.Valor(i));
        }
    }
    EXPECT_EQ(filas, 3);
    EXPECT_TRUE(directo.Eof());
    EXPECT_TRUE(directo.Fallo().Empty());
    EXPECT_EQ(directo.Crudo(0).clase, ValorCrudo::Nulo);
    EXPECT_FALSE(directo.Valor(0).isValid());
    // The classes the rows held, so each reading rule above was met.
    Cursor clases;
    ASSERT_TRUE(clases.Open(sql, *cnn));
    ASSERT_TRUE(clases.LecturaDirecta());
    EXPECT_EQ(clases.Crudo(1).clase, ValorCrudo::Real);
    EXPECT_EQ(clases.Crudo(2).clase, ValorCrudo::Entero);
    EXPECT_EQ(clases.Crudo(3).clase, ValorCrudo::Texto);
    EXPECT_EQ(clases.Crudo(4).clase, ValorCrudo::Fecha);
    EXPECT_EQ(clases.Crudo(4).fecha.milis, 250);
    EXPECT_EQ(clases.Crudo(5).clase, ValorCrudo::Otro);
    EXPECT_EQ(clases.Crudo(6).clase, ValorCrudo::Otro);
    EXPECT_EQ(clases.Crudo(7).clase, ValorCrudo::Nulo);
    ASSERT_TRUE(clases.MoveNext());
    EXPECT_EQ(clases.Crudo(3).clase, ValorCrudo::Texto);   // a number stored in a text column
    EXPECT_EQ(QByteArray(clases.Crudo(3).texto), QByteArray("42"));
    EXPECT_EQ(clases.Crudo(4).clase, ValorCrudo::Texto);
    EXPECT_EQ(clases.Crudo(7).clase, ValorCrudo::Real);
    EXPECT_EQ(clases.Fields(7)->Type(), comun.Fields(7)->Type());
}

INSTANTIATE_TEST_SUITE_P(Motores, CursorAdo, ::testing::ValuesIn(prueba_ado::MotoresDePrueba()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// An expression's type comes from its first value that is not NULL, as the
// recordset finds it.
TEST(CursorSqlite, ExpresionTomaElTipoDeSuPrimerValor) {
    prueba_ado::Entorno entorno;
    QString error;
    auto cnn = prueba_ado::AbrirMotor(QStringLiteral("SQLite"), &error);
    ASSERT_TRUE(cnn) << error.toStdString();
    const QString sql = QStringLiteral("SELECT NULL AS x UNION ALL SELECT 5 UNION ALL SELECT 7");
    Recordset rs;
    ASSERT_TRUE(rs.Open(sql, *cnn));
    Cursor c;
    ASSERT_TRUE(c.Open(sql, *cnn));
    EXPECT_FALSE(c.Valor(0).isValid());
    ASSERT_TRUE(c.MoveNext());
    EXPECT_EQ(c.Fields(0)->Type(), rs.Fields(0)->Type());
    EXPECT_EQ(c.Valor(0).toLongLong(), 5);
}

}  // namespace
