// The pickers: options and file lines in the list dialog, without SQL.
#include "apoyo_objeto_consultas.h"
#include "support/dialogos_guionados.h"

using namespace lookup;

namespace {

// Tests script each shown dialog's buttons through AlMostrar and read back its settings and rows
// through visto.
class Pickers : public prueba::ConsultasConDialogo {
protected:
    // Writes the raw bytes to opciones.txt in the test environment, so line endings and encoding
    // stay exactly as given.
    QString Archivo(const QByteArray& contenido) {
        const QString ruta = entorno().Ruta(QStringLiteral("opciones.txt"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }
    static void Aceptar(Lib_FrmCons3& d) { d.CmdAceptar()->click(); }
};

TEST_F(Pickers, CheckOpcionesMarcaPorElPrimerCaracterYDevuelveLasMarcadas) {
    const QVariantList sueltas{QStringLiteral("1Rojo"), QStringLiteral("0Verde"), QStringLiteral("1Azul")};
    const QVariantList enUnaLista{QStringList{QStringLiteral("1Rojo"), QStringLiteral("0Verde"), QStringLiteral("1Azul")}};
    // Loose strings and a single QStringList item must give the same rows and marks.
    for (const QVariantList& opc : {sueltas, enUnaLista}) {
        // Resets visto so each pass checks only its own showing.
        visto = {};
        AlMostrar(Aceptar);
        Lib_ClsCons3& o = gConsultas();
        // The returned string is empty; the ticked texts come back in Valores, without their
        // marking character.
        EXPECT_TRUE(o.CheckOpciones(QStringLiteral("Colores"), nullptr, opc).isEmpty());
        EXPECT_EQ(visto.caption, QStringLiteral("Colores"));
        EXPECT_EQ(visto.cabecera, QStringLiteral("Colores"));
        EXPECT_TRUE(visto.nuevaOculta);
        EXPECT_TRUE(visto.CheckBoxes);
        EXPECT_TRUE(visto.SQL.isEmpty());
        EXPECT_EQ(visto.filas, (QStringList{"Rojo", "Verde", "Azul"}));
        EXPECT_EQ(visto.marcas, (QList<bool>{true, false, true}));
        ASSERT_TRUE(o.Valores.has_value());
        EXPECT_EQ(*o.Valores, (QVariantList{QStringLiteral("Rojo"), QStringLiteral("Azul")}));
    }
}

TEST_F(Pickers, CheckOpcionesSoloMarcaConUnUnoYCancelarNoDevuelveNada) {
    AlMostrar([](Lib_FrmCons3& d) { d.CmdCancelar()->click(); });
    Lib_ClsCons3& o = gConsultas();
    o.CheckOpciones(QStringLiteral("X"), nullptr,
                    {QStringLiteral("2Rojo"), QStringLiteral("SRojo"), QStringLiteral("1"), QString()});
    EXPECT_EQ(visto.filas, (QStringList{"Rojo", "Rojo", "", ""}));
    EXPECT_EQ(visto.marcas, (QList<bool>{false, false, true, false}));
    // Cancelling leaves Valores without a value.
    EXPECT_FALSE(o.Valores.has_value());
}

TEST_F(Pickers, UnaSolaOpcionDaUnaListaVaciaDelAnchoDelTitulo) {
    AlMostrar(Aceptar);
    gConsultas().MenuOpciones(QStringLiteral("Diez letra"), {QStringLiteral("Una opcion mucho mas larga que el titulo")});
    EXPECT_TRUE(visto.filas.isEmpty());
    // A single option shows no rows. The width follows the ten-character title: 10 * 120 / 15 =
    // 80.
    EXPECT_EQ(visto.ancho, 10 * 120 / 15);
    visto = {};
    AlMostrar(Aceptar);
    gConsultas().MenuOpciones(QStringLiteral("Diez letra"),
                              {QStringLiteral("Alta"), QString(30, QLatin1Char('x'))});
    // With two options, the width follows the longer 30-character option: 30 * 120 = 3600, divided
    // by 15 gives 240.
    EXPECT_EQ(visto.ancho, 3600 / 15);
}

TEST_F(Pickers, MenuOpcionesDevuelveLaElegidaOVacio) {
    AlMostrar([](Lib_FrmCons3& d) {
        d.SeleccionarFila(Fila(d, QStringLiteral("Baja")));
        d.CmdAceptar()->click();
    });
    Lib_ClsCons3& o = gConsultas();
    const QVariantList opc{QStringLiteral("Alta"), QStringLiteral("Baja")};
    EXPECT_EQ(o.MenuOpciones(QStringLiteral("Estado"), opc), QStringLiteral("Baja"));
    EXPECT_FALSE(visto.CheckBoxes);
    // Without a title the single choice has no column to return.
    EXPECT_TRUE(o.MenuOpciones(QString(), opc).isEmpty());
    AlMostrar([](Lib_FrmCons3& d) {
        // Even with a row chosen, cancelling returns an empty string.
        d.SeleccionarFila(1);
        d.CmdCancelar()->click();
    });
    EXPECT_TRUE(o.MenuOpciones(QStringLiteral("Estado"), opc).isEmpty());
}

TEST_F(Pickers, ConsultaDesdeArchivoMuestraCadaLinea) {
    // CRLF, an empty line and a bare LF give three rows: "primera", "", "última".
    const QString ruta = Archivo("primera\r\n\r\n\xc3\xbaltima\n");
    AlMostrar([](Lib_FrmCons3& d) {
        // Rows are numbered from 1, so row 3 is "última".
        d.SeleccionarFila(3);
        d.CmdAceptar()->click();
    });
    EXPECT_EQ(gConsultas().ConsultaDesdeArchivo(QStringLiteral("Lineas"), ruta), QStringLiteral("última"));
    EXPECT_EQ(visto.filas, (QStringList{"primera", "", "última"}));
    AlMostrar([](Lib_FrmCons3& d) {
        // Row 2 is the empty line, so the result is empty.
        d.SeleccionarFila(2);
        d.CmdAceptar()->click();
    });
    EXPECT_TRUE(gConsultas().ConsultaDesdeArchivo(QStringLiteral("Lineas"), ruta).isEmpty());
}

TEST_F(Pickers, ArchivoDeLaFamiliaEnWindows1252) {
    // A lone CR also ends a line, and the bytes are read as Windows-1252.
    const QString ruta = Archivo("Dep\xf3sito\rCaja\r\n");
    AlMostrar([](Lib_FrmCons3& d) {
        d.SeleccionarFila(1);
        d.CmdAceptar()->click();
    });
    EXPECT_EQ(gConsultas().ConsultaDesdeArchivo(QStringLiteral("Lineas"), ruta), QString::fromUtf8("Dep\u00f3sito"));
    EXPECT_EQ(visto.filas, (QStringList{QString::fromUtf8("Dep\u00f3sito"), "Caja"}));
}

TEST_F(Pickers, CheckOpcionesSinTituloDevuelveIgualLasMarcadas) {
    AlMostrar(Aceptar);
    Lib_ClsCons3& o = gConsultas();
    o.CheckOpciones(QString(), nullptr, {QStringLiteral("1Rojo"), QStringLiteral("0Verde")});
    ASSERT_TRUE(o.Valores.has_value());
    EXPECT_EQ(*o.Valores, QVariantList{QStringLiteral("Rojo")});
}

TEST_F(Pickers, ArchivoInexistenteAvisaSinMostrarLaLista) {
    AlMostrar(Aceptar);
    const QString ruta = entorno().Ruta(QStringLiteral("no_esta.txt"));
    EXPECT_TRUE(gConsultas().ConsultaDesdeArchivo(QStringLiteral("Lineas"), ruta).isEmpty());
    // A missing file shows no list. Only a note with Aceptar and an empty title appears.
    EXPECT_EQ(visto.veces, 0);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    const ui::Pregunta& p = entorno().Dialogos().preguntas.first();
    EXPECT_EQ(p.texto, QStringLiteral("No existe el archivo ") + ruta + QStringLiteral(" que desea consultar consulta "));
    EXPECT_EQ(p.estilo, ui::kSoloAceptar);
    EXPECT_TRUE(p.titulo.isEmpty());
}

}  // namespace
