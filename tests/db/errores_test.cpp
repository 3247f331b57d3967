/*
 * Tests TratamientoErrores on the shared database object. An error with a non-zero number shows
 * one scripted dialog, appends a line to VQERR.LOG in the program folder, and returns the dialog's
 * answer. An error with number 0 shows no dialog and writes nothing. The Error helper builds an
 * ErrorEjecucion with the source "Proveedor".
 */
#include "db/entorno.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class Errores : public pruebas::EntornoDB {
protected:
    db::ErrorEjecucion Error(qint32 numero, const char* descripcion) {
        return db::ErrorEjecucion{numero, QString::fromUtf8(descripcion), QStringLiteral("Proveedor")};
    }
};

TEST_F(Errores, LineaDelRegistroYCaja) {
    // The scripted answer is queued before the call that will ask for it.
    dialogos->Responder(ui::kReintentar);
    // Trace: the message keeps the number 3709 and the trimmed description. The title joins the
    // source, " - " plus the routine, and a fixed warning text. The style 18 reaches the dialog
    // unchanged, and the log line ends with the answer's word and CRLF.
    const int r = db::gDB().TratamientoErrores(Error(3709, "  Conexión cerrada  "), 18, QStringLiteral("AbrirRecordset"));
    EXPECT_EQ(r, ui::kReintentar);
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    const auto& p = dialogos->preguntas[0];
    EXPECT_EQ(p.texto, QStringLiteral("Ha ocurrido el Siguiente Error (3709) Conexión cerrada"));
    EXPECT_EQ(p.titulo, QStringLiteral("Proveedor - AbrirRecordset Aviso al operador!!! - 5 "));
    EXPECT_EQ(p.estilo, 18);
    EXPECT_EQ(LeerLog(), QStringLiteral("03-05-2024 14:07:09 Rutina: - AbrirRecordset Mensaje Ha ocurrido el "
                                        "Siguiente Error (3709) Conexión cerrada Respondió : Reintentar\r\n"));
}

TEST_F(Errores, PalabrasDeRespuestaYCasosLimite) {
    struct Caso {
        int respuesta;
        const char* palabra;
    };
    // ui::kAceptar has no word, so its log line ends right after "Respondió : ".
    const Caso casos[] = {{ui::kReintentar, "Reintentar"}, {ui::kIgnorar, "Ignorar"}, {ui::kAbortar, "Abortar"},
                          {ui::kCancelar, "Cancelar"}, {ui::kSi, "Sí"}, {ui::kNo, "No"}, {ui::kAceptar, ""}};
    QString esperado;
    for (const Caso& c : casos) {
        dialogos->Responder(c.respuesta);
        EXPECT_EQ(db::gDB().TratamientoErrores(Error(-2147467259, "x")), c.respuesta);
        esperado += QStringLiteral("03-05-2024 14:07:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147467259) x "
                                   "Respondió : ") + QString::fromUtf8(c.palabra) + QStringLiteral("\r\n");
    }
    EXPECT_EQ(LeerLog(), esperado);
    // Without a routine, the title has no " - routine" part.
    EXPECT_EQ(dialogos->preguntas[0].titulo, QStringLiteral("Proveedor Aviso al operador!!! - 5 "));
}

TEST_F(Errores, NumeroCeroNoMuestraNiEscribe) {
    // Number 0 returns 0 before any dialog is shown or the log is touched.
    EXPECT_EQ(db::gDB().TratamientoErrores(Error(0, "nada"), 18, QStringLiteral("X")), 0);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    EXPECT_FALSE(QFile::exists(Carpeta() + QStringLiteral("/VQERR.LOG")));
}

TEST_F(Errores, ArchivoConfiguradoInexistenteOEnlace) {
    db::DB_Dll& d = db::gDB();
    // Configured with a path in a folder that does not exist, the getter is expected to give the
    // same value as gLogErr. The dialog is still shown once.
    d.ArchivoErrores(Carpeta() + QStringLiteral("/no/existe/err.log"));
    EXPECT_EQ(d.ArchivoErrores().toString(), d.gLogErr);
    dialogos->Responder(ui::kIgnorar);
    EXPECT_EQ(d.TratamientoErrores(Error(5, "x")), ui::kIgnorar);
    EXPECT_EQ(dialogos->preguntas.size(), 1);

    // A symbolic link in the log's place is not followed.
    const QString destino = Carpeta() + QStringLiteral("/destino.txt");
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("intacto");
    f.close();
    // The log path is pointed at a link to another file; after an error, the linked file must
    // still hold its first text.
    const QString enlace = Carpeta() + QStringLiteral("/enlace.log");
    ASSERT_TRUE(QFile::link(destino, enlace));
    d.ArchivoErrores(enlace);
    dialogos->Responder(ui::kIgnorar);
    d.TratamientoErrores(Error(5, "x"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("intacto"));
}

}  // namespace
