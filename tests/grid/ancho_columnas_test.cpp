// The column fit shows every value of the page whole, as the grid draws it
// under each skin, after a search over all pages and at a fractional screen
// scale; and no column is wider than the view.
#include "db/db_dll.h"
#include "grid/ancho_columnas.h"
#include "grid/delegado_celdas.h"
#include "grid/grilla_prueba.h"
#include "support/hija_escalada.h"
#include "grid/modelo_grilla.h"
#include "platform/ado/filas_crudas.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"
#include "startup/skin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QImage>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextLayout>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// The options a cell is painted with, as the view's delegate fills them.
class OpcionesDeCelda : public QStyledItemDelegate {
public:
    QStyleOptionViewItem De(const QTableView& vista, const QModelIndex& indice) const {
        QStyleOptionViewItem o;
        o.initFrom(&vista);
        o.widget = &vista;
        o.font = vista.font();
        o.rect = vista.visualRect(indice);
        o.showDecorationSelected = vista.style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, &vista);
        initStyleOption(&o, indice);
        return o;
    }
};

// The width the cell painter lays a text out in, as it does.
qreal AnchoDibujado(const QString& texto, const QFont& fuente) {
    QTextLayout capa(texto, fuente);
    capa.beginLayout();
    QTextLine linea = capa.createLine();
    linea.setLineWidth(1e6);
    capa.endLayout();
    return qMax(linea.naturalTextWidth(), QFontMetricsF(fuente).horizontalAdvance(texto));
}

// The cell's painters draw its text whole: laid out as they lay it (the wrap
// the view asks for, at the width of the cell's text box) it stays on one line.
bool CabeEntero(const QStyleOptionViewItem& o, int caja) {
    QTextOption forma;
    forma.setWrapMode(o.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap : QTextOption::ManualWrap);
    QTextLayout capa(o.text, o.font);
    capa.setTextOption(forma);
    capa.beginLayout();
    QTextLine linea = capa.createLine();
    linea.setLineWidth(caja);
    capa.endLayout();
    return linea.textLength() == o.text.size() && linea.naturalTextWidth() <= caja;
}

// The widest text of each column as its font lays it out, whatever the
// kind of value, its length or its order in the column; a text written over
// a value counts as shown.
TEST(AnchosMaximos, ElTextoMasAnchoDeCadaColumna) {
    grid::ModeloGrilla m;
    const QVector<QVector<QVariant>> filas = {
        {QStringLiteral("iiiiiiiiiiiiii"), QVariant(qint64(-9223372036854775807LL - 1)), QVariant(1234.5),
         QDateTime(QDate(2025, 7, 8), QTime(10, 0)), QStringLiteral("ab")},
        {QStringLiteral("WWWWWWWW"), QVariant(qint64(7)), QVariant(-0.25), QVariant(), QString::fromUtf8("漢字漢字")},
        {QStringLiteral("iiiiiiiiiiiiiiii"), QVariant(int(42)), QVariant(1e15), QDateTime(QDate(2025, 12, 31), QTime(23, 59)),
         QStringLiteral("abcdef")},
    };
    // Column c is an amount, shown with two decimals.
    m.Enlazar({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")},
              filas, {-1, -1, 2, -1, -1});
    m.SetTextMatrix(2, 4, QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    const QFont fuente = QApplication::font();
    grid::AnchosMaximos anchos(fuente, m.Cols());
    const QVector<qsizetype> largos = m.LargosMaximos(&anchos);
    EXPECT_EQ(largos, m.LargosMaximos());
    const QFontMetricsF medidas(fuente);
    for (int c = 1; c < m.Cols(); ++c) {
        qreal mayor = 0;
        for (int fila = 1; fila < m.Rows(); ++fila) mayor = qMax(mayor, medidas.horizontalAdvance(m.TextMatrix(fila, c)));
        EXPECT_GE(anchos.Ancho(c), mayor) << "column " << c;
        EXPECT_LE(anchos.Ancho(c), mayor + 2) << "column " << c;
    }
}

// A stored text that is no UTF-8 shows a replacement for each byte no
// letter starts with: it is measured as it shows, not as the bytes' Latin-1
// letters.
TEST(AnchosMaximos, UnTextoQueNoEsUtf8SeMideComoSeMuestra) {
    const QByteArray textos[] = {QByteArray("\xff\xff\xff\xff\xff\xff"), QByteArray("ab\xfe\xfe"), QByteArray("iii")};
    ado::FilasCrudas filas(1);
    for (const QByteArray& t : textos) filas.PonerTexto(*filas.NuevaFila(), t.constData(), t.size());
    grid::ModeloGrilla m;
    m.Enlazar({QStringLiteral("a")}, std::move(filas));
    const QFont fuente = QApplication::font();
    grid::AnchosMaximos anchos(fuente, m.Cols());
    m.LargosMaximos(&anchos);
    const QFontMetricsF medidas(fuente);
    qreal mayor = 0;
    for (int fila = 1; fila < m.Rows(); ++fila) mayor = qMax(mayor, medidas.horizontalAdvance(m.TextMatrix(fila, 1)));
    EXPECT_GE(anchos.Ancho(1), mayor);
    EXPECT_LE(anchos.Ancho(1), mayor + 2);
}

// A visitor that keeps, per column, the texts it was shown.
class AnchosVistos : public grid::AnchosMaximos {
public:
    using AnchosMaximos::AnchosMaximos;
    qsizetype VerAscii(int col, QLatin1StringView texto) override {
        vistos[col] << QString(texto);
        return AnchosMaximos::VerAscii(col, texto);
    }
    qsizetype VerUtf8(int col, QByteArrayView texto) override {
        vistos[col] << QString::fromUtf8(texto);
        return AnchosMaximos::VerUtf8(col, texto);
    }
    QHash<int, QStringList> vistos;
};

// A page put together as the reader puts it, each row weighed once put when
// `pesos` is given: texts of letters that kern ("AV", "VA" weigh
// the same), of accented letters, now and then of letters beyond the first
// 256 or no UTF-8, a column of texts and numbers, whole numbers, amounts,
// only nulls, and dates; nulls everywhere.
ado::FilasCrudas PaginaAlAzar(quint32 semilla, std::shared_ptr<const ado::PesosLetras> pesos, bool invertida) {
    std::mt19937 azar(semilla);
    const auto uno = [&](int n) { return int(azar() % quint32(n)); };
    const auto de = [&](const char* letras, int largo) {
        QByteArray t;
        const QByteArray abc(letras);
        for (int i = 0; i < largo; ++i) t += abc[uno(int(abc.size()))];
        return t;
    };
    const QByteArray acentos[] = {"\xc3\xa1", "\xc3\xb1", "\xc3\x91", "\xc3\xbc", "\xc2\xba"};
    constexpr int kColumnas = 9;
    ado::FilasCrudas filas(kColumnas);
    if (pesos) filas.Medir(pesos);
    for (int f = 0; f < 300; ++f) {
        ado::FilasCrudas::Celda* fila = filas.NuevaFila();
        for (int c = 0; c < kColumnas; ++c) {
            if (uno(9) == 0 || c == 7) continue;
            QByteArray t;
            bool texto = true;
            switch (c) {
            case 0: t = de("AVWTYoa.i", uno(9)); break;
            case 1: t = de("aeiou", uno(6)) + acentos[uno(5)] + de("AV", uno(3)); break;
            case 2: t = uno(40) == 0 ? QByteArray("\xe6\xbc\xa2").repeated(8) : de("WMab", uno(8)); break;
            case 3: t = uno(40) == 0 ? QByteArray("\xfe").repeated(9) : de("xyzW", uno(8)); break;
            case 4:
                texto = uno(3) != 0;
                if (texto) t = de("0123456789", uno(6));
                else ado::FilasCrudas::PonerEntero(fila[c], qint64(azar() % 100000));
                break;
            case 5: ado::FilasCrudas::PonerEntero(fila[c], qint64(azar() % 2000000) - 1000000); texto = false; break;
            case 6: ado::FilasCrudas::PonerReal(fila[c], (double(azar() % 2000000) - 1000000) / 100); texto = false; break;
            default:
                t = QByteArray::number(10 + uno(18)) + "/0" + QByteArray::number(1 + uno(9)) + "/2025";
            }
            if (texto) filas.PonerTexto(fila[c], t.constData(), t.size());
        }
        if (pesos) filas.MedirFila();
    }
    if (invertida) filas.Invertir();
    return filas;
}

// A page weighed as it was read fits each column as one gone over cell by
// cell: the same longest lengths and widths, and each column of texts shows
// the visitor only its heaviest text, the first of them in the rows' order
// (after a page read from its end was turned round too).
TEST(AnchosMaximos, LasFilasPesadasAlLeerseSeAjustanComoCeldaPorCelda) {
    const QFont fuente = QApplication::font();
    const std::shared_ptr<const ado::PesosLetras> pesos = grid::AnchosMaximos::PesosDe(fuente);
    const QStringList nombres = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                 QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"),
                                 QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("i")};
    const QVector<int> decimales = {-1, -1, -1, -1, -1, -1, 2, -1, -1};
    struct Caso {
        quint32 semilla;
        bool invertida;
    };
    for (const Caso caso : {Caso{1, false}, Caso{2, true}, Caso{3, false}, Caso{4, true}, Caso{5, false},
                            Caso{6, true}}) {
        SCOPED_TRACE(caso.semilla);
        grid::ModeloGrilla pesada, celdaPorCelda;
        pesada.Enlazar(nombres, PaginaAlAzar(caso.semilla, pesos, caso.invertida), decimales);
        celdaPorCelda.Enlazar(nombres, PaginaAlAzar(caso.semilla, nullptr, caso.invertida), decimales);
        AnchosVistos anchos(fuente, pesada.Cols());
        grid::AnchosMaximos otros(fuente, celdaPorCelda.Cols());
        EXPECT_EQ(pesada.LargosMaximos(&anchos), celdaPorCelda.LargosMaximos(&otros));
        for (int c = 1; c < pesada.Cols(); ++c) EXPECT_EQ(anchos.Ancho(c), otros.Ancho(c)) << "column " << c;
        // The columns of texts in the first 256 letters only.
        for (const int c : {1, 2, 9}) {
            QString primera;
            qint64 mayor = 0;
            for (int fila = 1; fila < pesada.Rows(); ++fila) {
                const QString t = pesada.TextMatrix(fila, c);
                qint64 suma = 0;
                for (const QChar letra : t) suma += pesos->peso[letra.unicode()];
                if (suma > mayor) mayor = suma, primera = t;
            }
            EXPECT_EQ(anchos.vistos.value(c), QStringList{primera}) << "column " << c;
        }
    }
}

// Past the widest a column can be, a width no longer matters: the column is
// that wide, and no other text of it is asked for; a column under it is as
// wide as without a bound.
TEST(AnchosMaximos, PasadoElTopeLaColumnaNoPideMasTextos) {
    const QString latino = QStringLiteral("Alta de factura A 0001 en Facturación. ").repeated(2500);
    const QString otras = QString::fromUtf8("漢字のテキスト、").repeated(12500);
    const QVector<QVector<QVariant>> filas = {
        {QStringLiteral("ANA"), QStringLiteral("ANA"), otras},
        {latino, QStringLiteral("Facturación"), QStringLiteral("ANA") + otras},
        {latino + QLatin1Char('x'), QStringLiteral("Fac"), QStringLiteral("ANA")},
    };
    grid::ModeloGrilla m;
    m.Enlazar({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, filas);
    const QFont fuente = QApplication::font();
    constexpr int kTope = 300;
    AnchosVistos anchos(fuente, m.Cols(), kTope);
    grid::AnchosMaximos sinTope(fuente, m.Cols());
    EXPECT_EQ(m.LargosMaximos(&anchos), m.LargosMaximos(&sinTope));
    EXPECT_EQ(anchos.Ancho(1), kTope);
    EXPECT_EQ(anchos.Ancho(3), kTope);
    EXPECT_GT(sinTope.Ancho(1), kTope);
    EXPECT_EQ(anchos.Ancho(2), sinTope.Ancho(2));
    EXPECT_EQ(anchos.vistos.value(1), QStringList({QStringLiteral("ANA"), latino}));
    EXPECT_EQ(anchos.vistos.value(3), QStringList({otras}));
}

class AnchoColumnas : public prueba::GrillaDemoCargada {
protected:
    // Most rows become the removal of a delivery note: long descriptions
    // with voucher numbers, nearly all digits.
    void BajasDeRemitos() {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT menu FROM ss_auditoria"), rs);
        QList<qint64> menus;
        for (; !rs.Eof(); rs.MoveNext()) menus << rs.Valor(0).toLongLong();
        ASSERT_GT(menus.size(), 20);
        for (qsizetype i = 0; i < menus.size(); ++i) {
            if (i % 6 == 5) continue;
            const QString texto = QStringLiteral("Baja de Remito R 0001-%1").arg(100000 + 37 * i, 8, 10, QLatin1Char('0'));
            ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral("UPDATE ss_auditoria SET Descripcion = '%1' WHERE menu = %2")
                                                    .arg(texto)
                                                    .arg(menus[i])));
        }
    }
    // Some rows of the start-up window's own, whose window name is as wide
    // as capitals make 20 letters.
    void ConsultasDelInforme() {
        ASSERT_TRUE(db::gDB().gCnn->Execute(
            QStringLiteral("UPDATE ss_auditoria SET Ventana = 'INFORME DE AUDITORIA', Descripcion = "
                           "'Consulta del informe de auditoría' WHERE menu % 7 = 3")));
    }
    void Mostrar(int skin) {
        g->setParent(&forma);
        forma.setStyleSheet(startup::HojaEstiloSkin(skin));
        forma.resize(1000, 600);
        g->resize(980, 560);
        g->show();
        forma.show();
        QApplication::processEvents();
    }
    void Buscar(const QString& columna, const QString& texto) {
        g->Toolbar1_ButtonMenuClick(2);   // "Buscar en todas las Páginas"
        g->CboFiltroCampo->setCurrentIndex(g->CboFiltroCampo->findText(columna));
        g->txtBuscar->setText(texto);
        g->Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
        QApplication::processEvents();
    }
    // Every value the view shows is drawn whole, and no column is wider than
    // the view.
    void ComprobarColumnas(const std::string& caso) {
        const QTableView& vista = *g->MSFlexGrid1;
        const grid::ModeloGrilla& m = g->Grilla();
        const int visible = vista.viewport()->width();
        ASSERT_GT(visible, 200) << caso;
        for (int c = 1; c < m.Cols(); ++c) {
            EXPECT_LE(vista.columnWidth(c), visible) << caso << " column " << c;
            for (int fila = 1; fila < m.Rows(); ++fila) {
                const QStyleOptionViewItem o = opciones.De(vista, m.index(fila - 1, c));
                if (o.text.isEmpty()) continue;
                const int caja = grid::CajaTexto(o).width();
                // A value wider than the view is cut, as little as the view allows.
                if (vista.columnWidth(c) == visible) continue;
                EXPECT_LE(AnchoDibujado(o.text, o.font), caja)
                    << caso << " row " << fila << " column " << qPrintable(m.TextMatrix(0, c)) << ": "
                    << qPrintable(o.text);
                EXPECT_TRUE(CabeEntero(o, caja))
                    << caso << " row " << fila << " column " << qPrintable(m.TextMatrix(0, c)) << ": "
                    << qPrintable(o.text);
            }
        }
    }
    void TearDown() override {
        if (g) g->setParent(nullptr);
        GrillaDemoCargada::TearDown();
    }
    QWidget forma;
    OpcionesDeCelda opciones;
};

TEST_F(AnchoColumnas, LaBusquedaEnTodasLasPaginasMuestraLosValoresEnteros) {
    BajasDeRemitos();
    for (int skin = 1; skin <= 5; ++skin) {
        Mostrar(skin);
        Buscar(QStringLiteral("Descripcion"), QStringLiteral("Baja de Remito"));
        ASSERT_GT(g->TotalRegistros(), 20);
        const QStringList descripciones = prueba::ColumnaMostrada(*g, QStringLiteral("Descripcion"));
        ASSERT_FALSE(descripciones.isEmpty());
        for (const QString& d : descripciones)
            ASSERT_TRUE(d.startsWith(QStringLiteral("Baja de Remito R "))) << qPrintable(d);
        ComprobarColumnas("skin " + std::to_string(skin) + ", search");
        // The whole table again, and a page of it: every column fits its values.
        g->Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        QApplication::processEvents();
        ComprobarColumnas("skin " + std::to_string(skin) + ", table");
    }
}

// The window names of the start-up window's rows, found over all pages, and
// "Ajustar Columnas" after the user narrowed the column: whole in the room
// the grid has, and so is every other column.
TEST_F(AnchoColumnas, VentanaYDescripcionEnterasTrasBuscarYAjustar) {
    ConsultasDelInforme();
    for (int skin = 1; skin <= 5; ++skin) {
        Mostrar(skin);
        Buscar(QStringLiteral("Ventana"), QStringLiteral("INFORME"));
        ASSERT_GT(g->TotalRegistros(), 3);
        const QStringList ventanas = prueba::ColumnaMostrada(*g, QStringLiteral("Ventana"));
        ASSERT_FALSE(ventanas.isEmpty());
        for (const QString& v : ventanas) ASSERT_EQ(v, QStringLiteral("INFORME DE AUDITORIA"));
        ComprobarColumnas("skin " + std::to_string(skin) + ", search");
        const int ventana = g->IndexColGrid(QStringLiteral("Ventana"));
        const int descripcion = g->IndexColGrid(QStringLiteral("Descripcion"));
        g->MSFlexGrid1->setColumnWidth(ventana, 40);
        g->MSFlexGrid1->setColumnWidth(descripcion, 40);
        g->Toolbar1_ButtonClick(QStringLiteral("AJUSTACOL"));
        QApplication::processEvents();
        ComprobarColumnas("skin " + std::to_string(skin) + ", fit");
        g->Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        QApplication::processEvents();
    }
}

// Whether the box draws its current text as a box wide enough for it does:
// the same pixels up to the text's end, and the text before the arrow.
bool TextoEntero(QComboBox* caja) {
    const QSize tamano = caja->size();
    QImage propia(tamano, QImage::Format_RGB32);
    caja->render(&propia);
    caja->resize(tamano.width() + 300, tamano.height());
    QImage ancha(caja->size(), QImage::Format_RGB32);
    caja->render(&ancha);
    caja->resize(tamano);
    // The text is the dark ink left of the wide box's arrow.
    int fin = -1;
    for (int x = 0; x < ancha.width() - 40; ++x)
        for (int y = 0; y < ancha.height(); ++y)
            if (qGray(ancha.pixel(x, y)) < 110) fin = x;
    if (fin < 0 || fin >= tamano.width()) return false;
    for (int x = 0; x <= fin; ++x)
        for (int y = 0; y < tamano.height(); ++y)
            if (propia.pixel(x, y) != ancha.pixel(x, y)) return false;
    return true;
}

// The search's column list shows each name whole, in the box and in its
// list, and the tools after it move along instead of covering it.
TEST_F(AnchoColumnas, ListaDeCamposSinNombresCortados) {
    for (int skin = 1; skin <= 5; ++skin) {
        Mostrar(skin);
        QComboBox* lista = g->CboFiltroCampo;
        ASSERT_GE(lista->findText(QStringLiteral("IdComprobante")), 0);
        QStyleOptionComboBox opcion;
        opcion.initFrom(lista);
        const QRect campo = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, lista);
        const QFontMetrics medidas = lista->fontMetrics();
        lista->showPopup();
        const QAbstractItemView* vista = lista->view();
        for (int i = 0; i < lista->count(); ++i) {
            const QString nombre = lista->itemText(i);
            EXPECT_EQ(medidas.elidedText(nombre, Qt::ElideRight, campo.width()), nombre) << "skin " << skin;
            EXPECT_GE(vista->visualRect(lista->model()->index(i, 0)).width(),
                      vista->fontMetrics().horizontalAdvance(nombre) + 4)
                << "skin " << skin << ": " << qPrintable(nombre);
        }
        lista->hidePopup();
        // As the box draws it: the longest name too.
        const int antes = lista->currentIndex();
        for (int i = 0; i < lista->count(); ++i) {
            lista->setCurrentIndex(i);
            EXPECT_TRUE(TextoEntero(lista)) << "skin " << skin << ": " << qPrintable(lista->itemText(i));
        }
        lista->setCurrentIndex(antes);
        EXPECT_LE(lista->geometry().right(), g->Toolbar1->geometry().left()) << "skin " << skin;
        EXPECT_LE(g->Toolbar1->geometry().right(), g->CmdCancel->geometry().left()) << "skin " << skin;
    }
}

// A value longer than the view fills the view and no more.
TEST_F(AnchoColumnas, NingunaColumnaMasAnchaQueLaVista) {
    ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral("UPDATE ss_auditoria SET Descripcion = '%1' WHERE menu = %2")
                                            .arg(QStringLiteral("Baja de Remito R 0001-00000123 ").repeated(4))
                                            .arg(prueba::ColumnaMostrada(*g, QStringLiteral("menu")).value(0))));
    Mostrar(1);
    g->resize(400, 560);
    g->Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
    QApplication::processEvents();
    const QTableView& vista = *g->MSFlexGrid1;
    const int descripcion = g->IndexColGrid(QStringLiteral("Descripcion"));
    ASSERT_GT(descripcion, 0);
    EXPECT_LE(vista.columnWidth(descripcion), vista.viewport()->width());
    EXPECT_GT(vista.columnWidth(descripcion), vista.viewport()->width() - 30);
    for (int c = 1; c < g->Grilla().Cols(); ++c) EXPECT_LE(vista.columnWidth(c), vista.viewport()->width()) << c;
}

// The same at a fractional screen scale. The scale is the process's own, so
// the check runs in a child of this test program.
TEST_F(AnchoColumnas, EscalaFraccionaria) {
    if (!prueba::EnHijaEscalada()) {
        prueba::CorrerEnHijaEscalada(QStringLiteral("AnchoColumnas.EscalaFraccionaria"));
        return;
    }
    ASSERT_GT(qApp->devicePixelRatio(), 1.3);
    BajasDeRemitos();
    for (int skin = 1; skin <= 5; ++skin) {
        Mostrar(skin);
        Buscar(QStringLiteral("Descripcion"), QStringLiteral("Baja de Remito"));
        ASSERT_GT(g->TotalRegistros(), 0);
        ComprobarColumnas("scale 1.35, skin " + std::to_string(skin));
    }
}

// A text that starts with U+FEFF shows without it (it draws nothing): its
// column is fitted as the same text without it, whatever its letters.
TEST_F(AnchoColumnas, UnTextoQueEmpiezaConFeffSeMideComoSeMuestra) {
    const QString feff(QChar(0xFEFF));
    const struct {
        QString ventana, descripcion;
    } casos[] = {
        {feff + QStringLiteral("Consulta del informe de auditoria"), QStringLiteral("Consulta del informe de auditoria")},
        {QStringLiteral("Consulta del informe de auditoría"), feff + QStringLiteral("Consulta del informe de auditoría")},
    };
    Mostrar(1);
    for (const auto& caso : casos) {
        SCOPED_TRACE(qPrintable(caso.descripcion));
        ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral("UPDATE ss_auditoria SET Ventana = '%1', Descripcion = '%2'")
                                                .arg(caso.ventana, caso.descripcion)));
        g->Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        QApplication::processEvents();
        const int ventana = g->IndexColGrid(QStringLiteral("Ventana"));
        const int descripcion = g->IndexColGrid(QStringLiteral("Descripcion"));
        ASSERT_EQ(prueba::ColumnaMostrada(*g, QStringLiteral("Ventana")).value(0),
                  prueba::ColumnaMostrada(*g, QStringLiteral("Descripcion")).value(0));
        // The texts, not the captions, set both widths.
        const QHeaderView& encabezado = *g->MSFlexGrid1->horizontalHeader();
        ASSERT_GT(g->MSFlexGrid1->columnWidth(descripcion), encabezado.sectionSizeHint(descripcion));
        ASSERT_GT(g->MSFlexGrid1->columnWidth(ventana), encabezado.sectionSizeHint(ventana));
        EXPECT_EQ(g->MSFlexGrid1->columnWidth(ventana), g->MSFlexGrid1->columnWidth(descripcion));
    }
}

}  // namespace
