/*
 * EntornoBase builds the demo databases once per suite in a temporary template folder, and each
 * test copies them into its own folder, so a test may change or drop tables without affecting the
 * next. SetUp and TearDown both reset the database objects and the session, so no open connection
 * or logged user passes from one test to another. Ejecutar and Filas go through an opened
 * connection, so a test calls Abrir (or AbrirEstadisticas) first.
 */
#pragma once
// A fresh copy of the demo databases in the test's program folder, the
// database objects released, and helpers to seed and read rows.
#include "db/db_dll.h"
#include "db/sesion.h"
#include "demo/generador.h"
#include "entorno_inicio.h"
#include "startup/frm_acceso.h"
#include "startup/sentencias.h"

#include <QDir>
#include <QFile>
#include <QVariantList>
#include <memory>

namespace pruebas {

class EntornoBase : public EntornoInicio {
protected:
    // A generation failure is stored here rather than asserted, and every test's SetUp then
    // reports it with the error text.
    static void SetUpTestSuite() {
        plantilla_ = std::make_unique<QTemporaryDir>();
        demo::OpcionesDemo o;
        o.carpeta = plantilla_->path();
        o.filasAuditoria = 30;
        QString error;
        creada_ = demo::CrearBasesDemo(o, &error);
        if (!creada_) errorDemo_ = error;
    }
    static void TearDownTestSuite() {
        plantilla_.reset();
    }

    void SetUp() override {
        EntornoInicio::SetUp();
        ASSERT_TRUE(creada_) << errorDemo_.toStdString();
        const QDir origen(plantilla_->path());
        // QFile::copy will not overwrite an existing file, so this relies on the test folder not
        // already holding these names.
        for (const QString& f : origen.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(origen.filePath(f), Ruta(f))) << f.toStdString();
        db::ReiniciarInstanciasDB();
        db::sesion() = db::EstadoSesion();
        startup::gCampos().clear();
        // Access tests expect this fixed time, for example an entry stamped 14:07.
        app->ahora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    }
    void TearDown() override {
        db::ReiniciarInstanciasDB();
        db::sesion() = db::EstadoSesion();
        EntornoInicio::TearDown();
    }

    // Opens the shared connection on the demo database, as an administrator.
    void Abrir() {
        db::DB_Dll& d = db::gDB();
        d.gServidor = QStringLiteral("sqlite");
        d.gDBName = QStringLiteral("DEMO");
        d.OpenServerADODB(false, 3, QString(), false, false, startup::VentanaAcceso);
        // An ASSERT inside a void helper only returns from the helper; the calling test goes on.
        ASSERT_TRUE(d.gOpenFlag);
    }
    void AbrirEstadisticas() {
        db::DB_Dll& e = db::gDBEstadisticas();
        e.gServidor = QStringLiteral("sqlite");
        e.gDBName = QStringLiteral("VQ_ESTADISTICAS");
        e.OpenServerADODB(false, 3, QString(), false, false, startup::VentanaAcceso);
        ASSERT_TRUE(e.gOpenFlag);
    }

    static void Ejecutar(db::DB_Dll& d, const QString& sql) {
        // On failure, the message carries the statement and the connection's first error
        // description.
        ASSERT_TRUE(d.gCnn->Execute(sql)) << sql.toStdString() << " "
                                          << d.gCnn->errors().Item(0).Description.toStdString();
    }
    void Ejecutar(const QString& sql) { Ejecutar(db::gDB(), sql); }

    // Every row of a query, each as its column values.
    static QList<QVariantList> Filas(db::DB_Dll& d, const QString& sql) {
        QList<QVariantList> filas;
        ado::Recordset rs;
        // If the query cannot be opened, a non-fatal failure is recorded and an empty list is
        // returned, so the caller's size checks fail too.
        if (!rs.Open(sql, *d.gCnn)) {
            ADD_FAILURE() << sql.toStdString() << " " << d.gCnn->errors().Item(0).Description.toStdString();
            return filas;
        }
        while (!rs.Eof()) {
            QVariantList fila;
            for (int i = 0; i < rs.FieldCount(); ++i) fila.append(rs.Valor(i));
            filas.append(fila);
            rs.MoveNext();
        }
        return filas;
    }
    QList<QVariantList> Filas(const QString& sql) { return Filas(db::gDB(), sql); }

    // The key is deleted first so it has a single row. A null valor is stored as SQL NULL; aux is
    // always a quoted literal.
    void Configurar(const QString& clave, const QString& valor, const QString& aux = QString()) {
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + db::LiteralSql(clave, QStringLiteral("'")));
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX) VALUES (") +
                 db::LiteralSql(clave, QStringLiteral("'")) + QLatin1Char(',') +
                 (valor.isNull() ? QStringLiteral("NULL") : db::LiteralSql(valor, QStringLiteral("'"))) +
                 QLatin1Char(',') + db::LiteralSql(aux, QStringLiteral("'")) + QLatin1Char(')'));
    }

private:
    // These are static inline, so every test in the suite shares one template folder and its
    // creation result.
    static inline std::unique_ptr<QTemporaryDir> plantilla_;
    static inline bool creada_ = false;
    static inline QString errorDemo_;
};

}  // namespace pruebas
