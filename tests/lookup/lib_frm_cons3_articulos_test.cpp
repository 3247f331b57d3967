// Article lookups (stock colours, price captions, the missing-stock report)
// and the stored column widths.
#include "lookup/apoyo_consulta.h"

#include "lookup/lib_frm_cons3_anchos.h"
#include "support/dialogos_guionados.h"

#include <QDir>
#include <QRegularExpression>

namespace {

using prueba::ConsultaConDemo;
// The shared six-row statement for tests not tied to articles.
const QString kConsulta = QStringLiteral("SELECT CODIGO, NOMBRE, FECHA FROM T_CONS");

// Fixture replacing every article with six rows, so under ORDER BY IDARTICULO rows 1 to 6 are A1
// to A6.
class ArticulosConDemo : public ConsultaConDemo {
protected:
    void SetUp() override {
        ConsultaConDemo::SetUp();
        db::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM MA_ARTICULOS"));
        // reorder point, stock -> the level the row shows
        for (const char* fila : {"('A1', 'Sin punto con stock', 0, 5)", "('A2', 'Sobre el punto', 5, 10)",
                                 "('A3', 'Bajo el punto', 5, 2)", "('A4', 'En el punto', 5, 5)",
                                 "('A5', 'Sin punto ni stock', 0, 0)", "('A6', 'Punto negativo', -1, 3)"})
            db::gDB().EjecutaConsultaSQL(
                QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock) VALUES ") +
                QString::fromLatin1(fila));
    }
    // A lowercase "si" is enough to turn the colours on; the "NO" case below turns them off.
    static void Niveles(lookup::Lib_FrmCons3& d) {
        d.MuestraStock = QStringLiteral("si");
        d.StkNivel1 = 0x0000FF;   // red, as the suite numbers colours (BGR)
        d.StkNivel2 = 0x00FF00;
        d.StkNivel3 = 0xFF0000;
        d.StkNivel4 = 0x808080;
    }
};

TEST_F(ArticulosConDemo, ColoresDeStockPorNivel) {
    auto& f = Abrir(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS "
                                   "ORDER BY IDARTICULO"),
                    Niveles);
    // Traced against the expectations below: A1 (point 0, stock 5) shows level 1 red; A2 (5, 10)
    // shows level 2 green; A3 (5, 2) shows level 3, where 0xFF0000 appears as blue; A4, A5 and A6
    // show the grey of level 4.
    ASSERT_EQ(f.CantidadFilas(), 6);
    EXPECT_EQ(f.ColorFila(1), QColor(255, 0, 0));
    EXPECT_EQ(f.ColorFila(2), QColor(0, 255, 0));
    EXPECT_EQ(f.ColorFila(3), QColor(0, 0, 255));
    for (int i : {4, 5, 6}) EXPECT_EQ(f.ColorFila(i), QColor(128, 128, 128)) << i;

    // Off without "SI", and without the stock columns.
    auto& g = Abrir(QStringLiteral("SELECT IDARTICULO, PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS"),
                    [](lookup::Lib_FrmCons3& d) {
                        Niveles(d);
                        d.MuestraStock = QStringLiteral("NO");
                    });
    // The same levels with MuestraStock "NO" give no colour.
    EXPECT_FALSE(g.ColorFila(1).isValid());
    // Without the reorder point and stock columns there is no colour even with "si".
    auto& h = Abrir(QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS"), Niveles);
    EXPECT_FALSE(h.ColorFila(1).isValid());
}

TEST_F(ArticulosConDemo, BusquedaCalificaLaColumnaComoLaConsulta) {
    auto& f = Abrir(QStringLiteral("SELECT v_ma_articulos.IDARTICULO, v_ma_articulos.DESCRIPCION FROM v_ma_articulos "
                                   "ORDER BY v_ma_articulos.IDARTICULO"));
    f.CmbSearch(1)->setFocus();
    // "bajo" typed in the second combo becomes a prefix condition. It carries the same table
    // prefix as the query's columns, with the field name in brackets, and only A3 matches it.
    f.CmbSearch(1)->setEditText(QStringLiteral("bajo"));
    Tecla(f.CmbSearch(1), Qt::Key_F5);
    EXPECT_TRUE(f.SQL.contains(QStringLiteral(" WHERE (v_ma_articulos.[DESCRIPCION] like 'bajo%') ORDER BY")))
        << qPrintable(f.SQL);
    ASSERT_EQ(f.CantidadFilas(), 1);
    EXPECT_EQ(f.Celda(1, 1), QStringLiteral("A3"));
}

TEST_F(ArticulosConDemo, TitulosDePreciosDesdeLaConfiguracion) {
    // Removing this key leaves the fourth price caption missing, so its header shows one blank.
    db::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOM_PCLASE4'"));
    auto& f = Abrir(QStringLiteral("SELECT IDARTICULO, PRECIO3, PRECIO4 FROM V_MA_ARTICULOS"));
    EXPECT_EQ(f.Titulo(1), QStringLiteral("IDARTICULO"));
    // PRECIO3's caption comes from the demo configuration.
    EXPECT_EQ(f.Titulo(2), QStringLiteral("Distribuidor"));
    EXPECT_EQ(f.Titulo(3), QStringLiteral(" "));   // a missing setting
    // Outside article lookups the field's name is the caption.
    auto& g = Abrir(QStringLiteral("SELECT PRECIO3 FROM MA_ARTICULOS"));
    EXPECT_EQ(g.Titulo(1), QStringLiteral("PRECIO3"));
}

TEST_F(ArticulosConDemo, FaltanteDeStockConF12) {
    // A user name with an apostrophe must be stored verbatim in the report row.
    db::gDB().gUsuario = QStringLiteral("o'neil");
    auto& f = Abrir(QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS ORDER BY IDARTICULO"));
    f.SeleccionarFila(3);
    // The first answer is No, so nothing is written.
    entorno().Dialogos().Responder(ui::kNo);
    Tecla(f.ListView1(), Qt::Key_F12);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    const ui::Pregunta& p = entorno().Dialogos().preguntas[0];
    EXPECT_EQ(p.texto, QStringLiteral("Desea informar el articulo A3 Bajo el punto\r\ncomo un faltante de stock?"));
    EXPECT_EQ(p.titulo, QStringLiteral("Atención!"));
    EXPECT_EQ(p.estilo, ui::kSiNo + ui::kIconoPregunta);
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_FALTANTES")), QStringList{"0"});

    entorno().Dialogos().Responder(ui::kSi);
    // F12 also works from a search combo. With Yes, one row is written, and its article code reads
    // back as 23 blanks followed by "A3", 25 characters in all.
    Tecla(f.CmbSearch(0), Qt::Key_F12);
    EXPECT_EQ(Columna(QStringLiteral("SELECT IdArticulo || '|' || Descripcion || '|' || Usuario FROM V_MV_FALTANTES")),
              QStringList{QString(23, QLatin1Char(' ')) + QStringLiteral("A3|Bajo el punto|o'neil")});
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_FALTANTES WHERE FechaHora IS NOT NULL")),
              QStringList{"1"});
    // The dialog stays open after reporting.
    EXPECT_TRUE(f.isVisible());
}

TEST_F(ConsultaConDemo, F12FueraDeArticulosNoPregunta) {
    auto& f = Abrir(kConsulta);
    f.SeleccionarFila(1);
    Tecla(f.ListView1(), Qt::Key_F12);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// ---- the column-width file -------------------------------------------------------

class AnchosConDemo : public ConsultaConDemo {
protected:
    // Full path of the width file inside the test environment's folder.
    QString Ruta() { return entorno().Ruta(lookup::kArchivoAnchos); }
    // Returns empty when the file is missing or cannot be opened.
    QByteArray Contenido() {
        QFile f(Ruta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(AnchosConDemo, PrimeraGrabacionCreaElArchivoConUnaLinea) {
    // GrabarCfg is what makes the unload write; the next test shows nothing written without it.
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) { d.GrabarCfg = true; });
    f.Descargar();
    const QString texto = QString::fromLatin1(Contenido());
    // The expected file is exactly one CRLF line: the quoted table name, then one " width|" per
    // column for the three columns, with decimals allowed.
    static const QRegularExpression linea(QStringLiteral("^\"T_CONS\",\"( \\d+(\\.\\d+)?\\|){3}\"\r\n$"));
    EXPECT_TRUE(linea.match(texto).hasMatch()) << qPrintable(texto);
    EXPECT_FALSE(f.UsarUDBC);
    // Nothing else is left in the folder by the writer.
    EXPECT_EQ(QDir(entorno().Carpeta()).entryList({"CONSULTASLEN*"}, QDir::Files), QStringList{"CONSULTASLEN.QXV"});
}

TEST_F(AnchosConDemo, SinGrabarCfgNoEscribe) {
    auto& f = Abrir(kConsulta);
    f.Descargar();
    EXPECT_FALSE(QFile::exists(Ruta()));
}

TEST_F(AnchosConDemo, LeeAnchosGuardadosYReemplazaSoloSuLinea) {
    // The lowercase "t_cons" line and the "T_CONS" line both count as this table's lines.
    AuditConDemo::Escribir(lookup::kArchivoAnchos, QByteArray("\"OTRA\",\" 100| 200|\"\r\n"
                                                "\"t_cons\",\" 900| 1200|\"\r\n"
                                                "\"T_CONS\",\" 1500| 3000|\"\r\n"
                                                "\"ULTIMA\",\" 7|\"\r\n"));
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) { d.GrabarCfg = true; });
    // The last line of the table wins; a third column without an entry keeps its width.
    EXPECT_EQ(f.AnchoColumnaTwips(1), 1500);
    EXPECT_EQ(f.AnchoColumnaTwips(2), 3000);
    EXPECT_GT(f.AnchoColumnaTwips(3), 0);
    // The third width is the computed one, kept so the rewritten line can be compared.
    const int tercera = f.AnchoColumnaTwips(3);
    f.Descargar();
    // On save both of the table's old lines are dropped, the other tables keep their order, and
    // the new three-width line goes last.
    EXPECT_EQ(QString::fromLatin1(Contenido()),
              QStringLiteral("\"OTRA\",\" 100| 200|\"\r\n\"ULTIMA\",\" 7|\"\r\n\"T_CONS\",\" 1500| 3000| %1|\"\r\n")
                  .arg(tercera));
}

TEST_F(AnchosConDemo, StkMaArticulosSeGuardaComoVtMaArticulosCuandoElArchivoExiste) {
    const QString consulta = QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM Stk_ma_articulos");
    auto& f = Abrir(consulta, [](lookup::Lib_FrmCons3& d) { d.GrabarCfg = true; });
    // On the first open no width file exists, so the table keeps its own name.
    EXPECT_EQ(f.TablaConsulta(), QStringLiteral("Stk_ma_articulos"));
    f.Descargar();
    EXPECT_TRUE(Contenido().startsWith("\"Stk_ma_articulos\","));

    auto& g = Abrir(consulta, [](lookup::Lib_FrmCons3& d) { d.GrabarCfg = true; });
    // Once the file exists, the same statement is saved under VT_MA_ARTICULOS, on a new line after
    // the first one.
    EXPECT_EQ(g.TablaConsulta(), QStringLiteral("VT_MA_ARTICULOS"));
    g.Descargar();
    EXPECT_TRUE(Contenido().contains("\r\n\"VT_MA_ARTICULOS\","));
}

TEST_F(AnchosConDemo, UnArchivoQueNoSePuedeEscribirSeAvisa) {
    // A folder with the file's name makes the write fail, and a single critical notice is shown.
    ASSERT_TRUE(QDir(entorno().Carpeta()).mkdir(lookup::kArchivoAnchos));
    auto& f = Abrir(kConsulta, [](lookup::Lib_FrmCons3& d) { d.GrabarCfg = true; });
    f.Descargar();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(entorno().Dialogos().preguntas[0].estilo, ui::kSoloAceptar + ui::kIconoCritico);
}

TEST(TextoAnchos, NumeroDeSimplePrecision) {
    // Each width is written with a leading blank when not negative (the minus takes that place
    // otherwise), keeps a fraction such as .5, and ends with "|".
    EXPECT_EQ(lookup::TextoAnchos({1815, 0, 1234.5, -15}), QStringLiteral(" 1815| 0| 1234.5|-15|"));
}

}  // namespace
