#include "grid/busqueda.h"

#include "db/db_dll.h"
#include "grid/marca_menu.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/sql/condicion.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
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

bool EsColumnaFecha(const QString& columnasFecha, int posicion) {
    return posicion >= 0 && columnasFecha.contains(QLatin1Char('|') + QString::number(posicion) + QLatin1Char('|'));
}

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

QString CondicionColumna(const ColumnaBusqueda& c, const QString& texto, const std::optional<QDate>& fecha,
                         const Literal& literal) {
    if (c.fecha) {
        // The whole day: a stored date-time matches the day it falls on.
        const QString desde = fecha->toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00");
        const QString hasta = fecha->addDays(1).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 00:00:00");
        return QStringLiteral(" (") + c.expresion + QStringLiteral(" >= ") + literal(desde) + QStringLiteral(" and ") +
               c.expresion + QStringLiteral(" < ") + literal(hasta) + QStringLiteral(")");
    }
    return QStringLiteral(" CONVERT(NVARCHAR,") + c.expresion + QStringLiteral(") LIKE ") +
           literal(QLatin1Char('%') + PatronLiteral(texto) + QLatin1Char('%'));
}

QString CondicionTodas(const QList<ColumnaBusqueda>& columnas, const QString& texto,
                       const std::optional<QDate>& fecha, const Literal& literal) {
    QStringList partes;
    for (const ColumnaBusqueda& c : columnas) {
        if (c.fecha && !fecha) continue;
        partes << CondicionColumna(c, texto, fecha, literal);
    }
    if (partes.isEmpty()) return {};
    return QStringLiteral(" (") + partes.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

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

void MarcarPagina(VqDbGrid& g, const QString& texto) {
    ModeloGrilla& m = g.Grilla();
    int columna = 0;
    if (!EsTodos(g.CboFiltroCampo)) {
        const QString nombre = g.CboFiltroCampo->currentText();
        for (int c = 1; c < m.Cols() && columna == 0; ++c)
            if (m.TextMatrix(0, c).compare(nombre, Qt::CaseInsensitive) == 0) columna = c;
        if (columna == 0) return;
    }
    const QList<QPoint> celdas = CeldasCoincidentes(m, texto, columna);
    for (const QPoint& p : celdas) {
        g.SetRow(p.y());
        g.SetCol(p.x());
        m.SetCellBackColor(p.y(), p.x(), kColorCoincidencia);
    }
    m.Refrescar();
}

// false: the text is no date for a date column (the search ends).
bool FiltrarPaginas(VqDbGrid& g, const QString& texto) {
    if (texto.trimmed().isEmpty()) {
        g.FiltrarTodasLasPaginas(g.FiltroBusqueda());
        return true;
    }
    const Literal literal = [](const QString& v) { return db::gDB().SQLValue(v, QStringLiteral("'")); };
    const std::optional<QDate> fecha = FechaBuscada(texto);
    QString condicion;
    if (!EsTodos(g.CboFiltroCampo)) {
        const int p = g.CboFiltroCampo->currentIndex();
        const QString nombre = g.CboFiltroCampo->itemText(p);
        ColumnaBusqueda c{g.EquiCampo(Corchetes(nombre), false),
                          EsColumnaFecha(g.ColumnasFecha(), p - 1)};
        if (c.fecha && !fecha) {
            ui::dialogos().Mensaje(kNoEsFecha, ui::kSoloAceptar + ui::kIconoInformacion, kTituloAvisoUsuario);
            return false;
        }
        condicion = CondicionColumna(c, texto, fecha, literal);
    } else {
        const ModeloGrilla& m = g.Grilla();
        QList<ColumnaBusqueda> columnas;
        for (int c = 1; c < m.Cols(); ++c) {
            // The spare column of a grid that shows headers only names no column.
            if (m.TextMatrix(0, c).isEmpty()) continue;
            columnas.append({g.EquiCampo(Corchetes(m.TextMatrix(0, c)), false),
                             EsColumnaFecha(g.ColumnasFecha(), c - 1)});
        }
        condicion = CondicionTodas(columnas, texto, fecha, literal);
    }
    g.FiltrarTodasLasPaginas(AgregarCondicion(g.FiltroBusqueda(), condicion));
    return true;
}

// Colours and keys of the search box.
class CajaBusqueda : public QObject {
public:
    CajaBusqueda(VqDbGrid& g) : QObject(g.txtBuscar), g_(g) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        QLineEdit* caja = g_.txtBuscar;
        switch (evento->type()) {
        case QEvent::FocusIn:
            if (caja->text().compare(kPistaBusqueda, Qt::CaseInsensitive) == 0) caja->clear();
            ColorFondo(caja, Qt::yellow);
            ColorTexto(caja, Qt::black);
            break;
        case QEvent::FocusOut:
            ColorFondo(caja, Qt::white);
            break;
        case QEvent::KeyPress: {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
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
    if (EsPistaOVacio(texto))
        texto = ui::dialogos()
                    .Entrada(PreguntaBusqueda(g.CboFiltroCampo->currentText()), ui::app().NombreEjecutable(), QString())
                    .value_or(QString());
    if (g.Find() == 1) {
        MarcarPagina(g, texto);
    } else if (!FiltrarPaginas(g, texto)) {
        return;
    }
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
    for (int i = 0; i < acciones.size(); ++i)
        QObject::connect(acciones[i], &QAction::triggered, &g, [&g, i] { g.Toolbar1_ButtonMenuClick(i + 1); });
}

}  // namespace grid
