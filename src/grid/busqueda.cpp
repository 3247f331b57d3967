/*
 * Searches the grid for a typed text. BuscarTexto takes the text from the box or from a prompt;
 * when Find() is 1 it marks matching cells on the loaded page, and otherwise it builds an SQL
 * condition for one chosen column or for every named column and reloads all pages with the
 * condition added to the filter. Each column is compared as text, written as the page shows it in
 * the connection's SQL dialect, while a date column is matched by the whole day. ConectarBusqueda
 * wires the box's colours and keys and the search menu's actions.
 */
#include "grid/busqueda.h"

#include "db/db_dll.h"
#include "grid/marca_menu.h"
#include "grid/modelo_grilla.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sql/consulta.h"
#include "platform/ado/texto_celda.h"
#include "platform/ado/tipos.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "startup/formato.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace grid {

bool EsPistaOVacio(const QString& texto) {
    return texto.isEmpty() || texto.compare(kPistaBusqueda, Qt::CaseInsensitive) == 0;
}

QString PreguntaBusqueda(const QString& campo) {
    return QStringLiteral("Campo seleccionado: ") + campo + QStringLiteral("\r\n") +
           QStringLiteral("Ingrese el texto que desea buscar para el campo seleccionado: ");
}

// Brackets LIKE's special characters so the typed text matches literally inside the '%…%' pattern:
// "50%_a" becomes "50[%][_]a", and "[" becomes "[[]".
QString PatronLiteral(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'[')
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}

// An unknown type, including the -1 given when no type is found, is shown as text.
ClaseMostrada ClaseDeTipo(int tipo) {
    switch (tipo) {
    case ado::adDBTimeStamp: return ClaseMostrada::Fecha;
    case ado::adBoolean: return ClaseMostrada::Logico;
    case ado::adSmallInt: case ado::adInteger: case ado::adTinyInt: case ado::adUnsignedTinyInt: case ado::adBigInt:
    case 18: case 19: case 21:   // the unsigned 16, 32 and 64-bit integers
        return ClaseMostrada::Entero;
    case ado::adSingle: case ado::adDouble: return ClaseMostrada::Real;
    case ado::adCurrency: case ado::adDecimal: case ado::adNumeric: case 139:   // and a variable-length decimal
        return ClaseMostrada::Importe;
    case ado::adBinary: case ado::adVarBinary: case ado::adLongVarBinary: return ClaseMostrada::Bytes;
    default: return ClaseMostrada::Texto;
    }
}

// Oracle is told by the provider's name; otherwise the SQLite engine is Local and anything else is
// SqlServer.
Dialecto DialectoDe(const QString& proveedor, const QString& motor) {
    if (proveedor.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive)) return Dialecto::Oracle;
    return motor == QLatin1String("SQLite") ? Dialecto::Local : Dialecto::SqlServer;
}

// The column's value as the grid writes it, so that LIKE compares what the user sees rather than
// the stored form.
QString TextoMostrado(const ColumnaBusqueda& c, const FormaSql& f) {
    const QString& e = c.expresion;
    if (f.dialecto == Dialecto::Local) {
        // An amount's negative decimals become 0.
        const int forma = c.clase == ClaseMostrada::Logico    ? ado::kFormaLogica
                          : c.clase == ClaseMostrada::Importe ? qMax(0, c.decimales)
                                                              : ado::kFormaPorClase;
        return QString::fromLatin1(ado::kFuncionTextoCelda) + QLatin1Char('(') + e + QStringLiteral(", ") +
               QString::number(forma) + QStringLiteral(", ") + f.literal(QString(f.separador)) + QLatin1Char(')');
    }
    if (f.dialecto == Dialecto::Oracle) return QStringLiteral("CONVERT(NVARCHAR,") + e + QLatin1Char(')');
    // The server's point in the workstation's separator.
    const auto separador = [&f](const QString& texto) {
        // Servers write a point; with a ',' separator, REPLACE turns 12.50 into 12,50.
        if (f.separador == QLatin1Char('.')) return texto;
        return QStringLiteral("REPLACE(") + texto + QStringLiteral(", '.', ") + f.literal(QString(f.separador)) +
               QLatin1Char(')');
    };
    switch (c.clase) {
    case ClaseMostrada::Texto:
        return e;
    case ClaseMostrada::Entero:
        return QStringLiteral("CONVERT(NVARCHAR(30), ") + e + QLatin1Char(')');
    case ClaseMostrada::Importe:
        // Decimals are clamped to 0..38, the scale DECIMAL(38, s) allows; with 2 it is
        // CONVERT(DECIMAL(38, 2), e).
        return separador(QStringLiteral("CONVERT(NVARCHAR(60), CONVERT(DECIMAL(38, ") +
                         QString::number(qBound(0, c.decimales, 38)) + QStringLiteral("), ") + e + QStringLiteral("))"));
    case ClaseMostrada::Real:
        // The en-US format writes a point with no grouping and drops trailing zeros, up to 16
        // decimals.
        return separador(QStringLiteral("FORMAT(") + e + QStringLiteral(", '0.################', 'en-US')"));
    case ClaseMostrada::Logico:
        // Without ELSE, any value other than 0 or 1 gives NULL, which no LIKE matches.
        return QStringLiteral("CASE ") + e + QStringLiteral(" WHEN 0 THEN ") + f.literal(QStringLiteral("Falso")) +
               QStringLiteral(" WHEN 1 THEN ") + f.literal(QStringLiteral("Verdadero")) + QStringLiteral(" END");
    case ClaseMostrada::Fecha:
    case ClaseMostrada::Bytes:
        break;
    }
    // Dates and bytes fall through to a conversion of up to 4000 characters.
    return QStringLiteral("CONVERT(NVARCHAR(4000), ") + e + QLatin1Char(')');
}

QString CondicionColumna(const ColumnaBusqueda& c, const QString& texto, const std::optional<QDate>& fecha,
                         const FormaSql& f) {
    // Needs `fecha` set; the callers skip or stop earlier otherwise. The range runs from the day's
    // midnight up to the next day's, so late times of that day also match.
    if (c.clase == ClaseMostrada::Fecha) {
        // The whole day: a stored date-time matches the day it falls on.
        const QString desde = fecha->toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00");
        const QString hasta = fecha->addDays(1).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00");
        return QStringLiteral(" (") + c.expresion + QStringLiteral(" >= ") + f.literal(desde) + QStringLiteral(" and ") +
               c.expresion + QStringLiteral(" < ") + f.literal(hasta) + QStringLiteral(")");
    }
    // The percent signs around the pattern make it match the text anywhere in the value.
    return QLatin1Char(' ') + TextoMostrado(c, f) + QStringLiteral(" LIKE ") +
           f.literal(QLatin1Char('%') + PatronLiteral(texto) + QLatin1Char('%'));
}

// Date columns count only when the text reads as a date; with no parts left the result is empty
// and the filter stays as it was.
QString CondicionTodas(const QList<ColumnaBusqueda>& columnas, const QString& texto,
                       const std::optional<QDate>& fecha, const FormaSql& f) {
    QStringList partes;
    for (const ColumnaBusqueda& c : columnas) {
        if (c.clase == ClaseMostrada::Fecha && !fecha) continue;
        partes << CondicionColumna(c, texto, fecha, f);
    }
    if (partes.isEmpty()) return {};
    return QStringLiteral(" (") + partes.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

// A blank filter takes the condition as it is; otherwise both are joined by UnirCondiciones.
QString AgregarCondicion(const QString& filtro, const QString& condicion) {
    if (condicion.isEmpty()) return filtro;
    if (filtro.trimmed().isEmpty()) return filtro + condicion;
    // A filter that cannot stand whole in parentheses is not narrowed: its
    // load refuses it and says why.
    return ado::sql::UnirCondiciones({filtro, condicion}).value_or(filtro);
}

std::optional<QDate> FechaBuscada(const QString& texto) {
    const QDateTime f = startup::LeerFecha(texto);
    if (!f.isValid()) return std::nullopt;
    return f.date();
}

// Row 0 and column 0 hold headers and are skipped; a column of 0 or less searches columns 1 to
// Cols()-1. Each point is (column, row), and an empty text finds nothing.
QList<QPoint> CeldasCoincidentes(const ModeloGrilla& m, const QString& texto, int columna) {
    QList<QPoint> r;
    if (texto.isEmpty()) return r;
    const int desde = columna > 0 ? columna : 1;
    const int hasta = columna > 0 ? columna : m.Cols() - 1;
    for (int fila = 1; fila < m.Rows(); ++fila)
        for (int c = desde; c <= hasta && c < m.Cols(); ++c)
            if (m.TextMatrix(fila, c).contains(texto, Qt::CaseInsensitive)) r << QPoint(c, fila);
    return r;
}

// Lowercased output name to its expression in the select list, with bars turned into commas: the
// alias names an item, or else a lone name token does. Other unaliased items are skipped, and of
// duplicate names the first is kept.
QHash<QString, QString> ExpresionesDeLista(const QString& lista) {
    QHash<QString, QString> r;
    const ado::sql::Consulta c(QStringLiteral("SELECT ") + BarrasEnComas(lista));
    for (const ado::sql::ItemSelect& item : c.items) {
        QString nombre;
        if (item.alias >= 0) {
            nombre = c.Tokens()[item.alias].Nombre();
        } else {
            // A lone name names its column.
            qsizetype unico = -1, significativos = 0;
            for (qsizetype i = item.desde; i < item.finExpresion; ++i)
                if (c.Tokens()[i].Significativo()) {
                    ++significativos;
                    unico = i;
                }
            if (significativos != 1 || !c.Tokens()[unico].EsNombre()) continue;
            nombre = c.Tokens()[unico].Nombre();
        }
        const QString clave = nombre.toLower();
        if (!r.contains(clave)) r.insert(clave, c.Tramo(item.desde, item.finExpresion).trimmed());
    }
    return r;
}

// The type is looked up first among the probe's names, case-insensitively; a date is then searched
// by the day on the bracketed column.
ColumnaBusqueda VqDbGrid::ColumnaParaBuscar(const QString& nombre, const QHash<QString, QString>& lista) const {
    ColumnaBusqueda c;
    // A date is searched on its own column by the day it names.
    c.expresion = EquiCampo(Corchetes(nombre), false);
    int tipo = -1;
    for (qsizetype i = 0; i < nombresSonda_.size() && tipo < 0; ++i)
        if (nombresSonda_[i].compare(nombre, Qt::CaseInsensitive) == 0) tipo = tiposSonda_.value(i, -1);
    if (ClaseDeTipo(tipo) == ClaseMostrada::Fecha) {
        c.clase = ClaseMostrada::Fecha;
        return c;
    }
    // Any other column as the page shows it.
    const int col = IndexColGrid(nombre);
    // Grid column 0 holds the row headers, so column col has page type col-1.
    if (col > 0 && col - 1 < tiposPagina_.size()) tipo = tiposPagina_[col - 1];
    c.clase = ClaseDeTipo(tipo);
    if (c.clase == ClaseMostrada::Fecha) c.clase = ClaseMostrada::Texto;
    if (col > 0 && col < grilla_->Cols() && grilla_->Decimales(col) >= 0) c.decimales = grilla_->Decimales(col);
    // A name found in the select list is searched by its expression there, otherwise by its
    // bracketed name.
    c.expresion = lista.value(nombre.toLower(), c.expresion);
    return c;
}

namespace {

bool EsTodos(const QComboBox* lista) {
    return lista->currentIndex() <= 0 ||
           lista->currentText().compare(QStringLiteral("Todos"), Qt::CaseInsensitive) == 0;
}

void ColorTexto(QLineEdit* caja, const QColor& color) {
    QPalette p = caja->palette();
    p.setColor(QPalette::Text, color);
    caja->setPalette(p);
}

void ColorFondo(QLineEdit* caja, const QColor& color) {
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, color);
    caja->setPalette(p);
}

const QColor kColorPista(2, 0, 0);

// Each search's marks take the place of the last one's.
void MarcarPagina(VqDbGrid& g, const QString& texto) {
    ModeloGrilla& m = g.Grilla();
    // columna 0 means every column; a chosen field missing from the headers leaves hay false, so
    // the marks are only cleared.
    int columna = 0;
    bool hay = true;
    if (!EsTodos(g.CboFiltroCampo)) {
        const QString nombre = g.CboFiltroCampo->currentText();
        for (int c = 1; c < m.Cols() && columna == 0; ++c)
            if (m.TextMatrix(0, c).compare(nombre, Qt::CaseInsensitive) == 0) columna = c;
        hay = columna > 0;
    }
    const QList<QPoint> celdas = hay ? CeldasCoincidentes(m, texto, columna) : QList<QPoint>();
    // The cursor visits each match in turn and ends on the last one.
    for (const QPoint& p : celdas) {
        g.SetRow(p.y());
        g.SetCol(p.x());
    }
    m.MarcarCeldas(celdas, kColorCoincidencia);
    m.Refrescar();
}

// How the search writes SQL for the connection in use.
FormaSql FormaDeLaConexion() {
    db::DB_Dll& base = db::gDB();
    FormaSql f;
    f.literal = [](const QString& v) { return db::gDB().SQLValue(v, QStringLiteral("'")); };
    f.separador = ui::regional().separadorDecimal;
    f.dialecto = DialectoDe(base.gProveedor, base.gCnn ? base.gCnn->Motor() : QString());
    return f;
}

// false: the text is no date for a date column (the search ends).
bool FiltrarPaginas(VqDbGrid& g, const QString& texto) {
    // After a search that found nothing, the next one is read from the host.
    const QString filtro = g.FiltroParaBuscar();
    // A blank text reloads the pages with the filter alone, dropping any earlier search condition.
    if (texto.trimmed().isEmpty()) {
        g.FiltrarTodasLasPaginas(filtro);
        return true;
    }
    const FormaSql forma = FormaDeLaConexion();
    const std::optional<QDate> fecha = FechaBuscada(texto);
    const QHash<QString, QString> lista = ExpresionesDeLista(g.ListaSelect());
    QString condicion;
    if (!EsTodos(g.CboFiltroCampo)) {
        const ColumnaBusqueda c = g.ColumnaParaBuscar(g.CboFiltroCampo->currentText(), lista);
        // A date column with a text that is no date shows a message and stops; BuscarTexto then
        // keeps the box's text.
        if (c.clase == ClaseMostrada::Fecha && !fecha) {
            ui::dialogos().Mensaje(kNoEsFecha, ui::kSoloAceptar + ui::kIconoInformacion, kTituloAvisoUsuario);
            return false;
        }
        condicion = CondicionColumna(c, texto, fecha, forma);
    } else {
        const ModeloGrilla& m = g.Grilla();
        QList<ColumnaBusqueda> columnas;
        for (int c = 1; c < m.Cols(); ++c) {
            // The spare column of a grid that shows headers only names no column.
            if (m.TextMatrix(0, c).isEmpty()) continue;
            columnas.append(g.ColumnaParaBuscar(m.TextMatrix(0, c), lista));
        }
        condicion = CondicionTodas(columnas, texto, fecha, forma);
    }
    g.FiltrarTodasLasPaginas(AgregarCondicion(filtro, condicion));
    return true;
}

// Colours and keys of the search box.
class CajaBusqueda : public QObject {
public:
    // Parented to the search box, so it is deleted together with the box.
    CajaBusqueda(VqDbGrid& g) : QObject(g.txtBuscar), g_(g) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        QLineEdit* caja = g_.txtBuscar;
        switch (evento->type()) {
        case QEvent::FocusIn:
            // The hint is cleared on focus, so typing starts from an empty box.
            if (caja->text().compare(kPistaBusqueda, Qt::CaseInsensitive) == 0) caja->clear();
            ColorFondo(caja, Qt::yellow);
            ColorTexto(caja, Qt::black);
            break;
        case QEvent::FocusOut:
            ColorFondo(caja, Qt::white);
            break;
        case QEvent::KeyPress: {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            // Returning true consumes Enter after the search has run and focus has moved to the
            // grid.
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                BuscarTexto(g_);
                g_.MSFlexGrid1->setFocus();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    VqDbGrid& g_;
};

}  // namespace

void BuscarTexto(VqDbGrid& g) {
    QString texto = g.txtBuscar->text().trimmed();
    // An empty box or the hint asks for the text; a cancelled prompt gives an empty text, which
    // marks nothing or reloads with the bare filter.
    if (EsPistaOVacio(texto))
        texto = ui::dialogos()
                    .Entrada(PreguntaBusqueda(g.CboFiltroCampo->currentText()), ui::app().NombreEjecutable(), QString())
                    .value_or(QString());
    if (g.Find() == 1) {
        MarcarPagina(g, texto);
    } else if (!FiltrarPaginas(g, texto)) {
        return;
    }
    // After any search that did not stop, the box shows the hint again.
    g.txtBuscar->setText(kPistaBusqueda);
    ColorTexto(g.txtBuscar, kColorPista);
}

void ConectarBusqueda(VqDbGrid& g) {
    QLineEdit* caja = g.txtBuscar;
    caja->installEventFilter(new CajaBusqueda(g));
    QObject::connect(caja, &QLineEdit::textChanged, caja, [caja](const QString& t) {
        ColorTexto(caja, EsPistaOVacio(t) ? kColorPista : QColor(Qt::black));
    });
    const auto acciones = g.MenuBuscar->actions();
    // Action i of the menu calls Toolbar1_ButtonMenuClick with i+1, so the first action is 1.
    for (int i = 0; i < acciones.size(); ++i)
        QObject::connect(acciones[i], &QAction::triggered, &g, [&g, i] { g.Toolbar1_ButtonMenuClick(i + 1); });
}

}  // namespace grid
