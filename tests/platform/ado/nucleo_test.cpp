// Behaviour every engine of the record-access layer must share; instantiated
// once per engine of MotoresDePrueba().
#include "motores.h"
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

// Each test gets its own Entorno and a fresh connection. SetUp leaves the same data each time:
// clientes with ids 1 to 3, where only Bruno has notas and no row has foto, plus the view
// v_clientes over id and nombre.
class NucleoAdo : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.Valido());
        QString error;
        // AbrirMotor fills error only when it returns null; the text goes into the assertion
        // message.
        cnn = prueba_ado::AbrirMotor(Motor(), &error);
        ASSERT_TRUE(cnn) << error.toStdString();
        const QString fallo = prueba_ado::EjecutarTodo(
            *cnn, {QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nombre VARCHAR(40) NOT NULL, "
                                  "saldo FLOAT, notas VARCHAR(100), foto VARBINARY(200))"),
                   QStringLiteral("INSERT INTO clientes (id, nombre, saldo, notas) VALUES "
                                  "(1, 'Ana', 10.5, NULL), (2, 'Bruno', 0, 'vip'), (3, 'Carla', -3.25, NULL)"),
                   QStringLiteral("CREATE VIEW v_clientes AS SELECT id, nombre FROM clientes")});
        ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
    }

    QString Motor() const { return QString::fromStdString(GetParam()); }

    // Opens `sql` and fails the test when it cannot.
    void Abrir(Recordset& rs, const QString& sql) {
        // An ASSERT inside a void helper returns only from the helper, so the calling test carries
        // on after a failed open.
        ASSERT_TRUE(rs.Open(sql, *cnn)) << cnn->errors().Item(0).Description.toStdString();
    }

    qint64 Contar(const QString& donde = QString()) {
        Recordset rs;
        // `donde` is appended as given after the table name, so callers pass the whole clause,
        // WHERE included.
        rs.Open(QStringLiteral("SELECT COUNT(*) AS n FROM clientes ") + donde, *cnn);
        return rs.Valor(0).toLongLong();
    }

    prueba_ado::Entorno entorno;
    std::unique_ptr<Connection> cnn;
};

// Close clears the state and the engine name, and a statement on a closed connection fails with
// kErrConexionCerrada and its fixed message.
TEST_P(NucleoAdo, AbreCierraYReabreConLaMismaCadena) {
    EXPECT_EQ(cnn->State(), adStateOpen);
    EXPECT_EQ(cnn->Motor(), Motor());
    cnn->Close();
    EXPECT_EQ(cnn->State(), adStateClosed);
    EXPECT_TRUE(cnn->Motor().isEmpty());
    EXPECT_FALSE(cnn->Execute(QStringLiteral("SELECT 1")));
    EXPECT_EQ(cnn->errors().Item(0).Number, kErrConexionCerrada);
    EXPECT_EQ(cnn->errors().Item(0).Description,
              QStringLiteral("La conexión está cerrada o no es válida para esta operación."));
    // Open() with no argument reopens with the connection string kept from the first open; the
    // count of 3 shows it reached the same data.
    ASSERT_TRUE(cnn->Open());
    EXPECT_EQ(Contar(), 3);
    // A second open of an already open connection is refused with kErrObjetoAbierto, even with the
    // identical string.
    EXPECT_FALSE(cnn->Open(cnn->ConnectionString()));
    EXPECT_EQ(cnn->errors().Item(0).Number, kErrObjetoAbierto);
}

TEST_P(NucleoAdo, ExecuteDiceLasFilasAfectadasYDevuelveFilas) {
    // -7 is a sentinel: each check shows Execute wrote the affected count, including the 0 for a
    // DELETE that matches no row.
    qint64 filas = -7;
    ASSERT_TRUE(cnn->Execute(QStringLiteral("UPDATE clientes SET saldo = saldo + 1 WHERE id >= 2"), &filas));
    EXPECT_EQ(filas, 2);
    ASSERT_TRUE(cnn->Execute(QStringLiteral("DELETE FROM clientes WHERE id = 99"), &filas));
    EXPECT_EQ(filas, 0);
    ASSERT_TRUE(cnn->Execute(QStringLiteral("INSERT INTO clientes (id, nombre) VALUES (4, 'Dora')"), &filas));
    EXPECT_EQ(filas, 1);

    Recordset rs;
    // The rows go to the third argument; the affected count is not asked for here.
    ASSERT_TRUE(cnn->Execute(QStringLiteral("SELECT nombre FROM clientes ORDER BY id"), nullptr, &rs));
    EXPECT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Valor(0).toString(), QStringLiteral("Ana"));

    // A statement without rows gives a closed recordset.
    ASSERT_TRUE(cnn->Execute(QStringLiteral("DELETE FROM clientes WHERE id = 4"), nullptr, &rs));
    // rs was still open from the SELECT, yet Execute accepted it. Recordset::Open refuses an open
    // object instead, as UnaSentenciaFallida checks.
    EXPECT_EQ(rs.State(), adStateClosed);
}

TEST_P(NucleoAdo, RecorreLasFilasComoElCursorDeCliente) {
    Recordset rs;
    Abrir(rs, QStringLiteral("SELECT id, nombre FROM clientes ORDER BY id"));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    // AbsolutePosition counts from 1; past the end it reads 0, as checked after the loop.
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    QStringList nombres;
    while (!rs.Eof()) {
        nombres << rs.Valor(QStringLiteral("nombre")).toString();
        rs.MoveNext();
    }
    EXPECT_EQ(nombres, (QStringList{"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    EXPECT_FALSE(rs.Valor(0).isValid());
    rs.MoveNext();   // stays past the end
    EXPECT_TRUE(rs.Eof());

    // MovePrevious from past the end lands on the last row, Carla.
    rs.MovePrevious();
    EXPECT_EQ(rs.Valor(1).toString(), QStringLiteral("Carla"));
    rs.MoveFirst();
    // From row 1, Move(2) reaches row 3; Move(-5) from there runs before the first row, which sets
    // Bof and not Eof.
    rs.Move(2);
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.Move(-5);
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    rs.MoveLast();
    EXPECT_EQ(rs.Valor(1).toString(), QStringLiteral("Carla"));
    // SetAbsolutePosition uses the same numbering from 1, so 2 is Bruno.
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.Valor(1).toString(), QStringLiteral("Bruno"));

    // An empty result sets both Bof and Eof yet keeps its columns: five from SELECT * on clientes.
    Recordset vacio;
    Abrir(vacio, QStringLiteral("SELECT * FROM clientes WHERE id < 0"));
    EXPECT_TRUE(vacio.Bof());
    EXPECT_TRUE(vacio.Eof());
    EXPECT_EQ(vacio.RecordCount(), 0);
    EXPECT_EQ(vacio.FieldCount(), 5);

    rs.Close();
    EXPECT_EQ(rs.State(), adStateClosed);
    // A closed recordset reports -1, not the count it had.
    EXPECT_EQ(rs.RecordCount(), -1);
}

TEST_P(NucleoAdo, CamposPorNombreSinMayusculasYPorPosicion) {
    Recordset rs;
    Abrir(rs, QStringLiteral("SELECT id, nombre, saldo, notas FROM clientes ORDER BY id"));
    ASSERT_EQ(rs.FieldCount(), 4);
    // Name lookup ignores case and gives the same Field pointer as lookup by position.
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")), rs.Fields(1));
    EXPECT_EQ(rs.Fields(1)->Name(), QStringLiteral("nombre"));
    EXPECT_EQ(rs.Fields(QStringLiteral("no_hay")), nullptr);
    // An unknown name, or a position outside 0 to FieldCount-1, gives null; Existe answers the
    // same question as a bool.
    EXPECT_EQ(rs.Fields(4), nullptr);
    EXPECT_EQ(rs.Fields(-1), nullptr);
    EXPECT_FALSE(rs.Existe(QStringLiteral("no_hay")));
    EXPECT_TRUE(rs.Existe(QStringLiteral("Saldo")));

    // NULLs are invalid values.
    EXPECT_TRUE(rs.Fields(QStringLiteral("notas"))->IsNull());
    EXPECT_FALSE(rs.Valor(QStringLiteral("notas")).isValid());
    rs.MoveNext();
    EXPECT_FALSE(rs.Fields(QStringLiteral("notas"))->IsNull());
    EXPECT_EQ(rs.Valor(QStringLiteral("notas")).toString(), QStringLiteral("vip"));

    // GetRows reads from the current row (Bruno, id 2) to the end and groups by column.
    // filas.at(c) holds column c across the rows: four lists of two values, with Carla's NULL
    // notas invalid. It leaves the recordset at Eof, where a second call gives nothing.
    const QList<QVariantList> filas = rs.GetRows();
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(filas.at(0), (QVariantList{qint64(2), qint64(3)}));
    EXPECT_EQ(filas.at(1), (QVariantList{QStringLiteral("Bruno"), QStringLiteral("Carla")}));
    EXPECT_FALSE(filas.at(3).at(1).isValid());
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.GetRows().isEmpty());

    // Handed over by rows from the current one; nothing is left behind.
    rs.MoveFirst();
    rs.MoveNext();
    // SacarFilas groups by row instead, starting at the current row (Bruno after MoveFirst and
    // MoveNext). It takes the rows out, so RecordCount becomes 0 and the recordset is at Eof.
    const QVector<QVector<QVariant>> porFilas = rs.SacarFilas();
    ASSERT_EQ(porFilas.size(), 2);
    EXPECT_EQ(porFilas.at(0).at(0), QVariant(qint64(2)));
    EXPECT_EQ(porFilas.at(1).at(1), QVariant(QStringLiteral("Carla")));
    EXPECT_FALSE(porFilas.at(1).at(3).isValid());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_FALSE(rs.Valor(0).isValid());
    EXPECT_TRUE(rs.SacarFilas().isEmpty());
}

TEST_P(NucleoAdo, TiposDeEnterosRealesTextosYBinarios) {
    if (Motor() == QLatin1String("ODBC"))
        GTEST_SKIP() << "ODBC reports the server's own type: VARBINARY(n) is adVarBinary (204), while the "
                        "embedded engine reads every binary column as adLongVarBinary (205)";
    Recordset rs;
    Abrir(rs, QStringLiteral("SELECT * FROM clientes WHERE id = 1"));
    // Row 1 has no foto, so a value is written first; reading back its 0x00 and 0xff bytes whole
    // shows the binary value survives.
    rs.Fields(QStringLiteral("foto"))->SetValue(QByteArray("\x00\x01\xff", 3));
    ASSERT_TRUE(rs.Update()) << cnn->errors().Item(0).Description.toStdString();
    // Assigning a fresh Recordset is what lets Abrir open again, since Open on an open recordset
    // is refused.
    Abrir(rs = Recordset(), QStringLiteral("SELECT id, saldo, nombre, foto FROM clientes WHERE id = 1"));

    const Field* id = rs.Fields(QStringLiteral("id"));
    // id is reported as adInteger, yet its value is carried as qint64.
    EXPECT_EQ(id->Type(), adInteger);
    EXPECT_EQ(id->Value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(id->Value().toLongLong(), 1);
    const Field* saldo = rs.Fields(QStringLiteral("saldo"));
    EXPECT_EQ(saldo->Type(), adDouble);
    EXPECT_EQ(saldo->Value().typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(saldo->Value().toDouble(), 10.5);
    const Field* nombre = rs.Fields(QStringLiteral("nombre"));
    EXPECT_EQ(nombre->Type(), adVarChar);
    EXPECT_EQ(nombre->DefinedSize(), 40);
    EXPECT_EQ(nombre->Value().typeId(), QMetaType::QString);
    const Field* foto = rs.Fields(QStringLiteral("foto"));
    // Here the binary column reads back as adLongVarBinary, the reason ODBC is skipped above.
    EXPECT_EQ(foto->Type(), adLongVarBinary);
    EXPECT_EQ(foto->Value().typeId(), QMetaType::QByteArray);
    EXPECT_EQ(foto->Value().toByteArray(), QByteArray("\x00\x01\xff", 3));
}

TEST_P(NucleoAdo, TransaccionesConfirmanYDeshacen) {
    // NivelTransaccion goes from 0 to 1 on begin and back to 0 after rollback; the count of 3
    // shows the INSERT was undone.
    ASSERT_TRUE(cnn->BeginTrans());
    EXPECT_EQ(cnn->NivelTransaccion(), 1);
    ASSERT_TRUE(cnn->Execute(QStringLiteral("INSERT INTO clientes (id, nombre) VALUES (10, 'X')")));
    ASSERT_TRUE(cnn->RollbackTrans());
    EXPECT_EQ(cnn->NivelTransaccion(), 0);
    EXPECT_EQ(Contar(), 3);

    ASSERT_TRUE(cnn->BeginTrans());
    // Only one level is allowed. The nested BeginTrans fails with a single error, and the outer
    // transaction stays usable for the commit below.
    EXPECT_FALSE(cnn->BeginTrans()) << "no nesting";
    EXPECT_EQ(cnn->errors().Count(), 1);
    ASSERT_TRUE(cnn->Execute(QStringLiteral("INSERT INTO clientes (id, nombre) VALUES (10, 'X')")));
    ASSERT_TRUE(cnn->CommitTrans());
    EXPECT_EQ(Contar(), 4);

    // With no transaction open, both commit and rollback fail. Each failure replaces the errors,
    // so one entry remains.
    EXPECT_FALSE(cnn->CommitTrans());
    EXPECT_FALSE(cnn->RollbackTrans());
    EXPECT_EQ(cnn->errors().Count(), 1);
}

TEST_P(NucleoAdo, OpenSchemaDaTablasVistasYColumnas) {
    Recordset rs;
    // Empty restrictions list every table and view; names are compared lower-cased.
    ASSERT_TRUE(cnn->OpenSchema(adSchemaTables, {}, rs));
    QMap<QString, QString> tipos;
    for (; !rs.Eof(); rs.MoveNext())
        tipos.insert(rs.Valor(QStringLiteral("TABLE_NAME")).toString().toLower(),
                     rs.Valor(QStringLiteral("TABLE_TYPE")).toString());
    EXPECT_EQ(tipos.value(QStringLiteral("clientes")), QStringLiteral("TABLE"));
    EXPECT_EQ(tipos.value(QStringLiteral("v_clientes")), QStringLiteral("VIEW"));

    // Restrictions go catalog, schema, table; the table name matches regardless of case, so
    // CLIENTES finds the one table.
    ASSERT_TRUE(cnn->OpenSchema(adSchemaTables, {QString(), QString(), QStringLiteral("CLIENTES")}, rs));
    EXPECT_EQ(rs.RecordCount(), 1);

    ASSERT_TRUE(cnn->OpenSchema(adSchemaColumns, {QString(), QString(), QStringLiteral("clientes"), QString()}, rs));
    QStringList columnas;
    for (; !rs.Eof(); rs.MoveNext()) {
        columnas << rs.Valor(QStringLiteral("COLUMN_NAME")).toString().toLower();
        // ORDINAL_POSITION counts from 1 in declaration order, matching the running size of
        // columnas.
        EXPECT_EQ(rs.Valor(QStringLiteral("ORDINAL_POSITION")).toInt(), columnas.size());
        EXPECT_EQ(rs.Valor(QStringLiteral("TABLE_NAME")).toString().toLower(), QStringLiteral("clientes"));
    }
    EXPECT_EQ(columnas, (QStringList{"id", "nombre", "saldo", "notas", "foto"}));

    // A view's column carries the type and length of the table column behind it, nombre
    // VARCHAR(40); the column restriction NOMBRE also ignores case.
    ASSERT_TRUE(cnn->OpenSchema(adSchemaColumns,
                                {QString(), QString(), QStringLiteral("v_clientes"), QStringLiteral("NOMBRE")}, rs));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Valor(QStringLiteral("DATA_TYPE")).toInt(), adVarChar);
    EXPECT_EQ(rs.Valor(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt(), 40);
}

TEST_P(NucleoAdo, AddNewInsertaYLaFilaNuevaQuedaActual) {
    Recordset rs;
    Abrir(rs, QStringLiteral("SELECT * FROM clientes WHERE id = 3"));
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    rs.Fields(QStringLiteral("id"))->SetValue(4);
    // A name holding a quote and a semicolon is stored and read back unchanged, and the table is
    // still there for Contar at the end.
    rs.Fields(QStringLiteral("nombre"))->SetValue(QStringLiteral("O'Brien; DROP TABLE clientes"));
    rs.Fields(QStringLiteral("saldo"))->SetValue(2.5);
    ASSERT_TRUE(rs.Update()) << cnn->errors().Item(0).Description.toStdString();
    EXPECT_EQ(rs.EditMode(), adEditNone);
    // After Update the added row joins the recordset and becomes current: two rows, at position 2.
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_EQ(rs.Valor(QStringLiteral("nombre")).toString(), QStringLiteral("O'Brien; DROP TABLE clientes"));

    Recordset leido;
    Abrir(leido, QStringLiteral("SELECT nombre, saldo, notas FROM clientes WHERE id = 4"));
    ASSERT_EQ(leido.RecordCount(), 1);
    EXPECT_EQ(leido.Valor(0).toString(), QStringLiteral("O'Brien; DROP TABLE clientes"));
    EXPECT_DOUBLE_EQ(leido.Valor(1).toDouble(), 2.5);
    // notas was never set on the new row, so it was stored as NULL.
    EXPECT_FALSE(leido.Valor(2).isValid());

    // A cancelled new row goes back to the row that was current.
    rs.MoveFirst();
    rs.AddNew();
    rs.Fields(QStringLiteral("id"))->SetValue(5);
    // CancelUpdate on an added row drops it unwritten. The cursor returns to the row current
    // before AddNew, row 1 with id 3, and the table keeps four rows.
    rs.CancelUpdate();
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs.Valor(QStringLiteral("id")).toLongLong(), 3);
    EXPECT_EQ(Contar(), 4);
}

TEST_P(NucleoAdo, UpdateEscribeLosCamposCambiadosPorClave) {
    Recordset rs;
    Abrir(rs, QStringLiteral("SELECT * FROM clientes ORDER BY id"));
    // Update with nothing pending succeeds.
    EXPECT_TRUE(rs.Update()) << "no changes is a success";
    rs.MoveNext();
    rs.Fields(QStringLiteral("saldo"))->SetValue(99.0);
    // Setting any field moves EditMode to adEditInProgress; setting an invalid QVariant writes
    // NULL.
    rs.Fields(QStringLiteral("notas"))->SetValue(QVariant());
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    ASSERT_TRUE(rs.Update()) << cnn->errors().Item(0).Description.toStdString();
    EXPECT_EQ(rs.EditMode(), adEditNone);
    EXPECT_DOUBLE_EQ(rs.Valor(QStringLiteral("saldo")).toDouble(), 99.0);
    // Only one row has saldo 99 and it is id 2, so Update found the row by its key.
    EXPECT_EQ(Contar(QStringLiteral("WHERE saldo = 99 AND notas IS NULL")), 1);
    EXPECT_EQ(Contar(QStringLiteral("WHERE saldo = 99 AND id = 2")), 1);

    // CancelUpdate puts the row's values back.
    rs.Fields(QStringLiteral("nombre"))->SetValue(QStringLiteral("Otro"));
    // CancelUpdate on an edit restores the values read before the change and ends the edit.
    rs.CancelUpdate();
    EXPECT_EQ(rs.Valor(QStringLiteral("nombre")).toString(), QStringLiteral("Bruno"));
    EXPECT_EQ(rs.EditMode(), adEditNone);

    // Moving away writes the pending change.
    rs.Fields(QStringLiteral("nombre"))->SetValue(QStringLiteral("Bruna"));
    // MoveNext with an edit pending saves it before moving.
    rs.MoveNext();
    EXPECT_EQ(Contar(QStringLiteral("WHERE nombre = 'Bruna'")), 1);
}

TEST_P(NucleoAdo, UnaSentenciaFallidaLlenaLosErroresYLaSiguienteLosBorra) {
    EXPECT_FALSE(cnn->Execute(QStringLiteral("SELECT * FROM no_existe")));
    ASSERT_GE(cnn->errors().Count(), 1);
    const Error& e = cnn->errors().Item(0);
    // A statement the engine refuses maps to kErrTextoRechazado, with description, source and
    // SQLSTATE all filled.
    EXPECT_EQ(e.Number, kErrTextoRechazado);
    EXPECT_FALSE(e.Description.isEmpty());
    EXPECT_FALSE(e.Source.isEmpty());
    EXPECT_FALSE(e.SQLState.isEmpty());

    Recordset rs;
    EXPECT_FALSE(rs.Open(QStringLiteral("SELECT no_hay FROM clientes"), *cnn));
    // A failed Open leaves the recordset closed, so rs can be opened again below.
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_GE(cnn->errors().Count(), 1);

    // Any successful statement empties the error list.
    EXPECT_TRUE(cnn->Execute(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(cnn->errors().Empty());

    Abrir(rs, QStringLiteral("SELECT * FROM clientes"));
    // Opening a recordset that is already open is refused even with a valid statement.
    EXPECT_FALSE(rs.Open(QStringLiteral("SELECT * FROM clientes"), *cnn));
    EXPECT_EQ(cnn->errors().Item(0).Number, kErrObjetoAbierto);
}

TEST_P(NucleoAdo, PerdidaSimuladaFallaComoUnEnlaceCaidoHastaReabrir) {
    cnn->SimularPerdidaConexion();
    // After the simulated loss, the first statement fails as a network error:
    // kErrFallaNoEspecificada with the network native code, SQLSTATE 08S01 and the fixed message
    // below.
    EXPECT_FALSE(cnn->Execute(QStringLiteral("SELECT 1")));
    ASSERT_EQ(cnn->errors().Count(), 1);
    const Error e = cnn->errors().Item(0);
    EXPECT_EQ(e.Number, kErrFallaNoEspecificada);
    EXPECT_EQ(e.NativeError, kNativoRed);
    EXPECT_EQ(e.SQLState, QStringLiteral("08S01"));
    EXPECT_EQ(e.Description, QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]Error general de red. "
                                            "Compruebe la documentación de la red."));

    Recordset rs;
    // Once the link is known to be lost, later calls fail as on a closed connection until Close
    // and Open.
    EXPECT_FALSE(rs.Open(QStringLiteral("SELECT * FROM clientes"), *cnn));
    EXPECT_EQ(cnn->errors().Item(0).Number, kErrConexionCerrada);
    EXPECT_FALSE(cnn->BeginTrans());
    EXPECT_EQ(cnn->errors().Item(0).Number, kErrConexionCerrada);

    cnn->Close();
    ASSERT_TRUE(cnn->Open());
    EXPECT_EQ(Contar(), 3);

    // A server that stays down: the reopen fails too.
    Abrir(rs = Recordset(), QStringLiteral("SELECT * FROM clientes"));
    // With 2, both the Update and the first reopen fail with the network code, and the connection
    // stays closed. The next Open succeeds, and the count of 0 shows the failed Update wrote
    // nothing.
    cnn->SimularPerdidaConexion(2);
    rs.Fields(QStringLiteral("nombre"))->SetValue(QStringLiteral("Z"));
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(cnn->errors().Item(0).NativeError, kNativoRed);
    cnn->Close();
    EXPECT_FALSE(cnn->Open());
    EXPECT_EQ(cnn->errors().Item(0).NativeError, kNativoRed);
    EXPECT_EQ(cnn->State(), adStateClosed);
    ASSERT_TRUE(cnn->Open());
    EXPECT_EQ(Contar(QStringLiteral("WHERE nombre = 'Z'")), 0);
}

TEST_P(NucleoAdo, FallaSimuladaTrasKOperaciones) {
    struct Caso {
        Connection::Falla falla;
        qint32 nativo;
        // Tells whether the fault leaves the connection usable; in these cases only Perdida drops
        // it.
        bool enlaceSigue;
    };
    const Caso casos[] = {
        {Connection::Falla::Perdida, kNativoRed, false},
        {Connection::Falla::Rechazo, 229, true},
        {Connection::Falla::DiscoLleno, 1105, true},
        {Connection::Falla::Bloqueo, 1205, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nativo);
        // With 2, two operations run first: the SELECT succeeds with the fault still pending, and
        // BeginTrans succeeds. The fault falls on the operation after those.
        cnn->SimularFalla(2, c.falla);
        EXPECT_TRUE(cnn->Execute(QStringLiteral("SELECT 1")));
        EXPECT_TRUE(cnn->FallaPendiente());
        ASSERT_TRUE(cnn->BeginTrans());
        // A rollback never takes a fault that leaves the link up.
        EXPECT_TRUE(cnn->RollbackTrans() || !c.enlaceSigue);
        // For a lost link the rollback took the fault; otherwise the INSERT takes it. Either way
        // the fault is spent and carries its native number.
        if (!c.enlaceSigue) {
            EXPECT_FALSE(cnn->FallaPendiente());
            EXPECT_EQ(cnn->errors().Item(0).NativeError, c.nativo);
        } else {
            EXPECT_FALSE(cnn->Execute(QStringLiteral("INSERT INTO clientes (id, nombre) VALUES (20, 'K')")));
            EXPECT_FALSE(cnn->FallaPendiente());
            EXPECT_EQ(cnn->errors().Item(0).NativeError, c.nativo);
            EXPECT_FALSE(cnn->errors().Item(0).Description.isEmpty());
        }
        EXPECT_EQ(cnn->EnlacePerdido(), !c.enlaceSigue);
        // No transaction remains in any case, and the count of 3 shows nothing was left behind.
        // Only a lost link needs Close and Open first.
        EXPECT_FALSE(cnn->EnTransaccion());
        if (cnn->EnlacePerdido()) {
            cnn->Close();
            ASSERT_TRUE(cnn->Open());
        }
        EXPECT_EQ(Contar(), 3);
    }
    cnn->SimularFalla(0, Connection::Falla::Rechazo);
    // After the call with -1, no fault is pending and statements run. This holds even right after
    // one with 0, which in the next test falls on the very next operation.
    cnn->SimularFalla(-1, Connection::Falla::Rechazo);
    EXPECT_FALSE(cnn->FallaPendiente());
    EXPECT_TRUE(cnn->Execute(QStringLiteral("SELECT 1")));
}

// The link lost after the engine ran the statement: the program hears of a
// lost link, yet the row is there.
TEST_P(NucleoAdo, LaRespuestaSePierdeTrasEjecutar) {
    // PerdidaTrasEjecutar lets the engine run the INSERT and fails only the answer. Execute
    // reports a lost link, yet the reopened connection finds the row.
    cnn->SimularFalla(0, Connection::Falla::PerdidaTrasEjecutar);
    EXPECT_FALSE(cnn->Execute(QStringLiteral("INSERT INTO clientes (id, nombre) VALUES (20, 'K')")));
    EXPECT_EQ(cnn->errors().Item(0).NativeError, kNativoRed);
    EXPECT_TRUE(cnn->EnlacePerdido());
    cnn->Close();
    ASSERT_TRUE(cnn->Open());
    EXPECT_EQ(Contar(QStringLiteral("WHERE nombre = 'K'")), 1);
}

// The engines stop reading a text at a NUL, so what would run is not what was
// written: such a statement is refused whole, on every path, and the
// connection stays usable.
TEST_P(NucleoAdo, UnCaracterNuloRechazaLaSentencia) {
    // The NUL falls between two statements, inside a quoted literal, before a WHERE (stopping
    // there would delete every row), and alone.
    const QString conNulo[] = {
        QStringLiteral("SELECT 1 AS a") + QChar(0) + QStringLiteral("SELECT 2"),
        QStringLiteral("SELECT nombre FROM clientes WHERE nombre = 'A") + QChar(0) + QStringLiteral("'"),
        QStringLiteral("DELETE FROM clientes") + QChar(0) + QStringLiteral(" WHERE id = 1"),
        QString(QChar(0)),
    };
    for (const QString& sql : conNulo) {
        qint64 filas = -7;
        EXPECT_FALSE(cnn->Execute(sql, &filas));
        // The refusal is a single kErrTextoRechazado error whose description names the NUL
        // character.
        ASSERT_EQ(cnn->errors().Count(), 1);
        EXPECT_EQ(cnn->errors().Item(0).Number, kErrTextoRechazado);
        EXPECT_TRUE(cnn->errors().Item(0).Description.contains(QStringLiteral("carácter nulo")))
            << cnn->errors().Item(0).Description.toStdString();

        Recordset rs;
        // Recordset::Open refuses the same texts the same way and stays closed.
        EXPECT_FALSE(rs.Open(sql, *cnn));
        EXPECT_EQ(rs.State(), adStateClosed);
        EXPECT_TRUE(cnn->errors().Item(0).Description.contains(QStringLiteral("carácter nulo")));
    }
    // All three rows remain, so the DELETE cut at the NUL never ran.
    EXPECT_EQ(Contar(), 3);
}

// The connection's answer for two names is the engine's own: a second view
// under a name it takes as the first one's is refused, under another name it
// is created; the schema's name restriction finds the same objects.
TEST_P(NucleoAdo, DosNombresSonUnObjetoComoLosTomaElMotor) {
    const struct {
        QString a, b;
        // The cases show case folding only on ASCII letters. VENTAS matches Ventas and ÑaNdú
        // matches Ñandú, where only n differs; Ñ/ñ, Ú/ú, Ÿ/ÿ and É/é do not match.
        bool uno;   // as the SQLite engine behind both connections takes them
    } casos[] = {
        {QStringLiteral("Ventas"), QStringLiteral("Ventas"), true},
        {QStringLiteral("Ventas"), QStringLiteral("VENTAS"), true},
        {QStringLiteral("Ventas"), QStringLiteral("Ventas2"), false},
        {QString::fromUtf8("Ñandú"), QString::fromUtf8("ñandú"), false},
        {QString::fromUtf8("Ñandú"), QString::fromUtf8("ÑANDÚ"), false},
        {QString::fromUtf8("Ñandú"), QString::fromUtf8("ÑaNdú"), true},
        {QString::fromUtf8("Ÿx"), QString::fromUtf8("ÿx"), false},
        {QString::fromUtf8("Éxito"), QString::fromUtf8("éxito"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.a + QLatin1Char('/') + c.b).toStdString());
        // Checked both ways round, since the answer must not depend on argument order.
        EXPECT_EQ(cnn->MismoNombreObjeto(c.a, c.b), c.uno);
        EXPECT_EQ(cnn->MismoNombreObjeto(c.b, c.a), c.uno);
        ASSERT_TRUE(cnn->Execute(QStringLiteral("CREATE VIEW [") + c.a + QStringLiteral("] AS SELECT 1 AS x")))
            << cnn->errors().Item(0).Description.toStdString();
        // Creating the second view fails exactly when the engine takes both names as one object.
        EXPECT_EQ(!cnn->Execute(QStringLiteral("CREATE VIEW [") + c.b + QStringLiteral("] AS SELECT 2 AS x")), c.uno);
        Recordset rs;
        // Searching by c.b finds the first view, under its own spelling, when the names are one
        // object, and otherwise the second view.
        ASSERT_TRUE(cnn->OpenSchema(adSchemaTables, {QString(), QString(), c.b}, rs));
        QStringList hallados;
        for (; !rs.Eof(); rs.MoveNext())
            hallados << rs.Valor(QStringLiteral("TABLE_NAME")).toString();
        EXPECT_EQ(hallados, c.uno ? QStringList{c.a} : QStringList{c.b});
        // Drop results are not checked; IF EXISTS covers the second name when it named the view
        // already dropped.
        for (const QString& n : {c.a, c.b})
            cnn->Execute(QStringLiteral("DROP VIEW IF EXISTS [") + n + QLatin1Char(']'));
    }
}

// The engine string becomes the test name suffix, so each test runs once per engine, as
// Motores/NucleoAdo.<test>/SQLite and Motores/NucleoAdo.<test>/ODBC.
INSTANTIATE_TEST_SUITE_P(Motores, NucleoAdo, ::testing::ValuesIn(prueba_ado::MotoresDePrueba()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
