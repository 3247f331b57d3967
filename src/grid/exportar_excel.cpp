#include "grid/exportar_excel.h"

#include "db/db_dll.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/cursor.h"
#include "platform/ado/recordset.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/formato.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QProgressBar>
#include <QTemporaryFile>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <xlsxwriter.h>

namespace grid {

QString LetraColumna(int indice) {
    if (indice < 0) return {};
    QString r;
    for (int n = indice + 1; n > 0; n = (n - 1) / 26) r.prepend(QChar(u'A' + (n - 1) % 26));
    return r;
}

QString TextoProgreso(const QString& mensaje, double porcentaje) {
    const long redondeado = std::lround(porcentaje);
    return mensaje + QLatin1Char(' ') + (redondeado == 0 ? QString() : QString::number(redondeado)) +
           QLatin1Char('%');
}

QString MensajeAvance(const QString& titulo, qint64 posicion, qint64 total) {
    return titulo + QStringLiteral(" Leidos: ") + QString::number(posicion) + QStringLiteral(" DE ") +
           QString::number(total) + QStringLiteral(" Avance: ");
}

namespace {

enum Clase { kGeneral, kMoneda, kTexto, kFecha, kFechaHora, kClases };

constexpr int kTipoEntero = 3, kTipoNumerico = 131, kTipoMoneda = 6;

bool TipoNumerico(int tipo) {
    switch (tipo) {
    case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20: case 21:
    case 131: case 139:
        return true;
    default:
        return false;
    }
}

bool TipoDecimal(int tipo) { return tipo == kTipoNumerico || tipo == kTipoMoneda || tipo == 14 || tipo == 139; }

// The class a number cell of this field type takes.
Clase ClaseNumero(int tipo) {
    if (tipo == kTipoEntero) return kGeneral;
    if (TipoDecimal(tipo)) return kMoneda;
    return TipoNumerico(tipo) ? kGeneral : kTexto;
}

lxw_datetime ComoFechaLibro(const QDateTime& t) {
    return lxw_datetime{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                        t.time().second() + t.time().msec() / 1000.0};
}

// Whether a text can be a number or a date at all: the readers are not
// asked about words, which most cells hold.
QChar Primera(const QString& t) {
    for (QChar c : t)
        if (!c.isSpace()) return c;
    return {};
}

bool PuedeSerNumero(const QString& t) {
    const QChar c = Primera(t);
    return c.isDigit() || c == u'-' || c == u'+' || c == u'.' || c == u',' || c == u'$' || c == u'(';
}

// "0", "0,00", "-0.00", "$ 0": a zero amount written as text.
bool SoloCeros(const QString& t) {
    static const QString kPermitidos = QStringLiteral("0.,-+$() ");
    bool cero = false;
    for (QChar c : t) {
        if (!kPermitidos.contains(c)) return false;
        cero = cero || c == u'0';
    }
    return cero;
}

// The day number the sheet stores for a date (days since 30/12/1899 and the
// fraction of the day), as the sum formulas count it.
double SerialFecha(const QDateTime& t) {
    return double(QDate(1899, 12, 30).daysTo(t.date())) + double(t.time().msecsSinceStartOfDay()) / 86400000.0;
}

bool PuedeSerFecha(const QString& t) {
    return Primera(t).isDigit() && (t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('-')) ||
                                    t.contains(QLatin1Char('.')));
}

class Libro {
public:
    explicit Libro(const OpcionesLibro& o) : o_(o) {
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_TRUE;
        const QByteArray ruta = QFile::encodeName(o.archivo);
        libro_ = workbook_new_opt(ruta.constData(), &opciones);
        if (!libro_) return;
        const int hojas = o.cantHojas > 0 ? o.cantHojas : 2;
        for (int i = 1; i <= hojas; ++i) {
            lxw_worksheet* h = workbook_add_worksheet(libro_, qPrintable(QStringLiteral("Hoja%1").arg(i)));
            if (i == 1) hoja_ = h;
        }
        for (int c = 0; c < kClases; ++c)
            for (int f = 0; f < 2; ++f) {
                lxw_format* x = workbook_add_format(libro_);
                static const char* const patrones[kClases] = {nullptr, "#,##0.00", "@", "dd/mm/yyyy",
                                                              "dd/mm/yyyy hh:mm:ss"};
                if (patrones[c]) format_set_num_format(x, patrones[c]);
                if (f) {
                    format_set_pattern(x, LXW_PATTERN_SOLID);
                    format_set_bg_color(x, 0xC0C0C0);   // colour index 15
                }
                formatos_[c][f] = x;
            }
        titulo_ = workbook_add_format(libro_);
        format_set_font_color(titulo_, 0xFF0000);
        format_set_font_size(titulo_, 16);
        format_set_bold(titulo_);
        encabezado_ = workbook_add_format(libro_);
        format_set_border(encabezado_, LXW_BORDER_THIN);
        format_set_pattern(encabezado_, LXW_PATTERN_SOLID);
        format_set_bg_color(encabezado_, 0x0000FF);   // colour index 5
        format_set_font_color(encabezado_, 0xFFFFFF);
        format_set_bold(encabezado_);
        total_ = workbook_add_format(libro_);
        format_set_bold(total_);
    }
    ~Libro() {
        if (libro_) workbook_close(libro_);
    }
    Libro(const Libro&) = delete;
    Libro& operator=(const Libro&) = delete;

    bool Valido() const { return libro_ && hoja_; }
    QString Cerrar() {
        const lxw_error e = workbook_close(libro_);
        libro_ = nullptr;
        return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(e));
    }

    // Title rows and the header row; returns the header's sheet row (1-based).
    int Encabezado(const QStringList& nombres, const QList<double>& anchos) {
        int h = 1;
        const int n = int(nombres.size());
        if (!o_.titulo.isEmpty()) {
            Texto(h, 1, o_.titulo, titulo_);
            Texto(h, qMax(n, 2), o_.fechaTitulo, titulo_);
            ++h;
        }
        if (!o_.titulo1.isEmpty()) {
            Texto(h, 1, o_.titulo1, titulo_);
            ++h;
        }
        for (int c = 0; c < n; ++c) {
            Texto(h, c + 1, nombres[c], encabezado_);
            worksheet_set_column(hoja_, lxw_col_t(c), lxw_col_t(c), anchos[c], nullptr);
        }
        anchos_ = anchos;
        sumas_ = QList<double>(n, 0.0);
        largos_.clear();
        for (const QString& nombre : nombres) largos_ << int(nombre.size());
        clasesFecha_ = QList<int>(n, -1);
        soloFecha_.clear();
        for (const QString& nombre : nombres)
            soloFecha_ << (nombre.compare(QStringLiteral("FhUltimoCosto"), Qt::CaseInsensitive) == 0);
        return h;
    }

    void Texto(int fila, int col, const QString& t, lxw_format* f) {
        const QByteArray u = Cortar(fila, col, t).toUtf8();
        worksheet_write_string(hoja_, lxw_row_t(fila - 1), lxw_col_t(col - 1), u.constData(), f);
    }

    qint64 Cortadas() const { return cortadas_; }
    const QString& PrimeraCortada() const { return primeraCortada_; }

    // The value rules of one cell.
    void Celda(int fila, int col, const ado::Field& campo, const QVariant& v) {
        const int relleno = fila % 2;   // odd sheet rows are grey
        const lxw_row_t r = lxw_row_t(fila - 1);
        const lxw_col_t c = lxw_col_t(col - 1);
        const int tipo = campo.Type();
        if (v.isNull() || !v.isValid()) {
            worksheet_write_blank(hoja_, r, c, formatos_[ClaseNumero(tipo)][relleno]);
            return;
        }
        const int id = v.typeId();
        const bool esFechaValor = id == QMetaType::QDateTime || id == QMetaType::QDate;
        QString texto;
        if (!esFechaValor) {
            double numero = 0;
            bool esNumero = false;
            // A zero amount is a number too, so sums and formats take it.
            switch (id) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
            case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
                numero = v.toDouble();
                esNumero = true;
                break;
            default:
                texto = v.toString();
                if (PuedeSerNumero(texto)) {
                    numero = texto_.TextoAMoneda(texto);
                    esNumero = numero != 0 || (TipoNumerico(tipo) && SoloCeros(texto));
                }
            }
            if (esNumero) {
                const Clase clase = ClaseNumero(tipo);
                if (clase == kTexto) {
                    const QString t = texto.isNull() ? v.toString() : texto;
                    Medir(col, int(t.size()));
                    Texto(fila, col, t, formatos_[kTexto][relleno]);
                } else {
                    // Digits, grouping and two decimals as the number format shows them.
                    const int digitos = int(QString::number(qAbs(numero), 'f', 0).size());
                    Medir(col, digitos + (digitos - 1) / 3 + 4);
                    const double valor = id == QMetaType::QString ? numero : v.toDouble();
                    worksheet_write_number(hoja_, r, c, valor, formatos_[clase][relleno]);
                    Sumar(col, valor);
                }
                return;
            }
        }
        QDateTime fecha;
        bool conHora = false;
        if (esFechaValor) {
            fecha = v.toDateTime();
            conHora = id == QMetaType::QDateTime && fecha.time() != QTime(0, 0);
        } else if (PuedeSerFecha(texto)) {
            fecha = startup::LeerFecha(texto);
            conHora = texto.contains(QLatin1Char(':'));
        }
        if (fecha.isValid()) {
            Clase clase = conHora ? kFechaHora : kFecha;
            if (soloFecha_.value(col - 1)) {
                clase = kFecha;
                fecha.setTime(QTime(0, 0));
            }
            lxw_datetime d = ComoFechaLibro(fecha);
            worksheet_write_datetime(hoja_, r, c, &d, formatos_[clase][relleno]);
            Sumar(col, SerialFecha(fecha));
            clasesFecha_[col - 1] = clase;
            return;
        }
        const QString t = (texto.isNull() ? v.toString() : texto).trimmed();
        Medir(col, int(t.size()));
        Texto(fila, col, t, relleno ? formatos_[kGeneral][1] : nullptr);
    }

    // The formula carries its value, for viewers that do not calculate.
    void Total(int fila, int col, const QString& formula) {
        worksheet_write_formula_num(hoja_, lxw_row_t(fila - 1), lxw_col_t(col - 1), formula.toUtf8().constData(),
                                    total_, sumas_.value(col - 1));
    }

    // A column that holds dates takes the format of its last date cell and
    // room for it. Once a date was written every column fits its widest header
    // or data text, as the spreadsheet's own fit would (titles left out).
    void ColumnasFecha() {
        bool conFechas = false;
        for (int clase : clasesFecha_) conFechas = conFechas || clase >= 0;
        if (!conFechas) return;
        for (int c = 0; c < clasesFecha_.size(); ++c) {
            double ancho = qMax(anchos_[c], double(qMin(largos_.value(c) + 2, kAnchoMaximo)));
            lxw_format* formato = nullptr;
            if (clasesFecha_[c] >= 0) {
                ancho = qMax(ancho, clasesFecha_[c] == kFechaHora ? 19.0 : 11.0);
                formato = formatos_[clasesFecha_[c]][0];
            }
            worksheet_set_column(hoja_, lxw_col_t(c), lxw_col_t(c), ancho, formato);
        }
    }

private:
    const OpcionesLibro& o_;
    lxw_workbook* libro_ = nullptr;
    lxw_worksheet* hoja_ = nullptr;
    lxw_format* formatos_[kClases][2] = {};
    lxw_format* titulo_ = nullptr;
    lxw_format* encabezado_ = nullptr;
    lxw_format* total_ = nullptr;
    static constexpr int kAnchoMaximo = 60;
    void Sumar(int col, double valor) {
        if (col >= 1 && col <= sumas_.size()) sumas_[col - 1] += valor;
    }

    // A text longer than a cell holds is cut, ending in the mark, and
    // counted for the user; a surrogate pair is never split.
    QString Cortar(int fila, int col, const QString& t) {
        if (t.size() <= kMaximoCelda) return t;
        const QString marca = MarcaCorte();
        qsizetype quedan = kMaximoCelda - marca.size();
        if (t.at(quedan - 1).isHighSurrogate()) --quedan;
        if (cortadas_++ == 0) primeraCortada_ = LetraColumna(col - 1) + QString::number(fila);
        return t.left(quedan) + marca;
    }

    void Medir(int col, int largo) {
        if (col >= 1 && col <= largos_.size() && largo > largos_[col - 1]) largos_[col - 1] = largo;
    }

    QList<double> anchos_;
    QList<double> sumas_;   // what each column's sum formula adds up
    qint64 cortadas_ = 0;
    QString primeraCortada_;
    QList<int> largos_;   // widest header or data text per column, in characters
    QList<int> clasesFecha_;
    QList<bool> soloFecha_;   // "FhUltimoCosto" is always a date
    kit::Texto texto_;
};

// The records come from a recordset or, one at a time, from a cursor.
QString FalloLectura(const ado::Recordset&) { return {}; }
QString FalloLectura(const ado::Cursor& cursor) {
    return cursor.Fallo().Empty() ? QString() : cursor.Fallo().Item(0).Description;
}

template <typename Filas>
ResultadoLibro Escribir(Filas& rs, qint64 total, const OpcionesLibro& o, const AvanceLibro& avance) {
    ResultadoLibro r;
    if (rs.State() != ado::adStateOpen || rs.Eof()) {
        r.vacio = true;
        return r;
    }
    // Every field but "ID".
    QList<int> indices;
    QStringList nombres;
    QList<double> anchos;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ado::Field* f = rs.Fields(i);
        if (f->Name().compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) continue;
        indices << i;
        nombres << f->Name();
        anchos << double(qMax<qint64>(f->DefinedSize(), 500)) / 90.0;
    }

    Libro libro(o);
    if (!libro.Valido()) {
        r.error = QStringLiteral("No se pudo crear el libro");
        return r;
    }
    const int h = libro.Encabezado(nombres, anchos);
    const bool totales = !o.camposTotaliza.isEmpty();
    // The totals row needs its own row below the records.
    const qint64 ultimaFila = o.filasHoja - (totales ? 1 : 0);
    int f = h;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (f >= ultimaFila) {
            r.hojaLlena = true;
            break;
        }
        const qint64 posicion = rs.AbsolutePosition();
        if (avance && avance(posicion, total > 0 ? qMax(total, posicion) : total)) {
            r.cancelado = true;
            break;
        }
        for (int j = 0; j < indices.size(); ++j) {
            const ado::Field* campo = rs.Fields(indices[j]);
            libro.Celda(f + 1, j + 1, *campo, campo->Value());
        }
        ++f;
        ++r.filas;
    }
    r.errorLectura = FalloLectura(rs);
    // A sum over part of the rows would pass for the total.
    if (!r.cancelado && r.errorLectura.isEmpty() && !r.hojaLlena && totales) {
        const QStringList items = o.camposTotaliza.split(QLatin1Char(','));
        for (const QString& item : items)
            for (int j = 0; j < nombres.size(); ++j)
                if (nombres[j].compare(item, Qt::CaseInsensitive) == 0) {
                    const QString l = LetraColumna(j);
                    libro.Total(f + 1, j + 1, QStringLiteral("=SUM(%1%2:%1%3)").arg(l).arg(h + 1).arg(f));
                }
    }
    libro.ColumnasFecha();
    r.celdasCortadas = libro.Cortadas();
    r.primeraCortada = libro.PrimeraCortada();
    const QString error = libro.Cerrar();
    if (!error.isEmpty()) r.error = error;
    return r;
}

QString Miles(qint64 n) { return QLocale(QLocale::Spanish).toString(n); }

// What the user is told when part of the records is missing from the book.
QString SinTotales(const OpcionesLibro& o) {
    return o.camposTotaliza.isEmpty() ? QString() : QStringLiteral(" Tampoco lleva totales.");
}

}  // namespace

QString MarcaCorte() { return QStringLiteral("[...]"); }

QString MensajeCortes(const ResultadoLibro& r) {
    if (r.celdasCortadas <= 0) return {};
    const QString limite = QStringLiteral("los %1 caracteres que admite una celda").arg(Miles(kMaximoCelda));
    if (r.celdasCortadas == 1)
        return QStringLiteral("La celda %1 superaba %2: se cortó y termina en \"%3\".")
            .arg(r.primeraCortada, limite, MarcaCorte());
    return QStringLiteral("%1 celdas superaban %2 (la primera, %3): se cortaron y terminan en \"%4\".")
        .arg(QString::number(r.celdasCortadas), limite, r.primeraCortada, MarcaCorte());
}

QString MensajeHojaLlena(const ResultadoLibro& r, const OpcionesLibro& o) {
    if (!r.hojaLlena) return {};
    const QString texto = QStringLiteral("La hoja admite %1 filas: el libro lleva los primeros %2 registros y los demás "
                                   "no se exportaron.")
                        .arg(Miles(o.filasHoja), Miles(r.filas));
    return texto + SinTotales(o);
}

QString MensajeLecturaInterrumpida(const ResultadoLibro& r, const OpcionesLibro& o) {
    if (r.errorLectura.isEmpty()) return {};
    return QStringLiteral("La lectura de los registros se interrumpió: %1\nEl libro lleva solo los primeros %2 registros.")
               .arg(r.errorLectura, Miles(r.filas)) +
           SinTotales(o);
}

ResultadoLibro EscribirLibro(ado::Recordset& rs, const OpcionesLibro& o, const AvanceLibro& avance) {
    return Escribir(rs, rs.RecordCount(), o, avance);
}

ResultadoLibro EscribirLibro(ado::Cursor& cursor, qint64 total, const OpcionesLibro& o, const AvanceLibro& avance) {
    return Escribir(cursor, total, o, avance);
}

// ---- the control's export --------------------------------------------------------------------

namespace {

// The export's buffers go back to the system, not only to the heap.
void DevolverMemoria() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The rows the progress counts to: the grid's own count when it exports its
// counting statement, else the server's count of `sql` (0 when it cannot tell).
qint64 ContarParaExportar(const VqDbGrid& grilla, const QString& sql) {
    if (sql == grilla.SQLConteo() && grilla.TotalRegistros() > 0) return grilla.TotalRegistros();
    const QString cuenta = ConsultaCuenta(sql);
    if (cuenta.isEmpty()) return 0;
    ado::Recordset rs;
    db::gDB().AbrirRecordset(cuenta, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    const qint64 n = rs.State() == ado::adStateOpen && !rs.Eof() ? rs.Valor(0).toLongLong() : 0;
    db::gDB().CierraRecordset(rs);
    return n;
}

}  // namespace

void VqDbGrid::ProgressBar(QLabel* picture, double Percent, qint32 Color, const QString& Mensaje) {
    if (!picture) return;
    const QSize tam = picture->size().expandedTo(QSize(1, 1));
    QImage imagen(tam, QImage::Format_RGB32);
    imagen.fill(picture->palette().color(QPalette::Window));
    QPainter p(&imagen);
    const QString t = TextoProgreso(Mensaje, Percent);
    p.setFont(picture->font());
    p.setPen(picture->palette().color(QPalette::WindowText));
    p.drawText(imagen.rect(), Qt::AlignCenter, t);
    // The bar inverts the text under it, as the not-xor pen did.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    const QColor color(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    p.fillRect(QRectF(0, 0, tam.width() * qBound(0.0, Percent, 100.0) / 100.0, tam.height()), color);
    p.end();
    picture->setPixmap(QPixmap::fromImage(imagen));
    picture->repaint();
}

void VqDbGrid::ExportarExcelPorRsOSCX(const QString& SQL, bool Preview, const QString& ElTitulo,
                                      const QString& ElTitulo1, const QString& ElNombre, QLabel* PicMsg,
                                      qint16 cantHojas, const QString& CamposTotaliza) {
    if (!ElNombre.isEmpty() && QFile::exists(ElNombre)) QFile::remove(ElNombre);
    // The rows go from the database to the workbook one at a time: a million
    // of them take the memory of one.
    const qint64 total = ContarParaExportar(*this, SQL);
    ado::Cursor rs;
    db::gDB().AbrirCursor(SQL, rs);
    if (rs.State() != ado::adStateOpen || rs.Eof()) return;

    // The workbook is written where it is asked for, or to a private file the
    // desktop's spreadsheet program then opens.
    OpcionesLibro o;
    o.titulo = ElTitulo;
    o.titulo1 = ElTitulo1;
    o.cantHojas = cantHojas;
    o.camposTotaliza = CamposTotaliza;
    if (!ElTitulo.isEmpty()) o.fechaTitulo = startup::FechaServidor().toString(QStringLiteral("dd/MM"));
    const bool mostrar = Preview || ElNombre.isEmpty();
    if (mostrar) {
        QTemporaryFile temporal(QDir::temp().filePath(QStringLiteral("vqauditoria-XXXXXX.xlsx")));
        temporal.setAutoRemove(false);
        if (!temporal.open()) {
            ui::dialogos().Mensaje(QStringLiteral("No se pudo crear el archivo para Excel en ") + QDir::tempPath(),
                                   ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Exportar a Excel"));
            return;
        }
        o.archivo = temporal.fileName();
    } else {
        o.archivo = ElNombre;
    }

    CmdCancel->show();
    Pbar->hide();
    if (PicMsg) PicMsg->show();
    ui::Aplicacion& app = ui::app();
    QElapsedTimer reloj;
    reloj.start();
    double ultimo = -1;
    const AvanceLibro avance = [&](qint64 posicion, qint64 totalFilas) {
        // Events and the painter run a few times a second, not per cell.
        const double porcentaje = totalFilas > 0 ? double(posicion) * 100.0 / double(totalFilas) : 0;
        if (posicion == 1 || reloj.elapsed() >= 100) {
            reloj.restart();
            app.ProcesarEventos();
            if (std::lround(porcentaje) != std::lround(ultimo)) {
                ProgressBar(PicMsg, porcentaje, 255, MensajeAvance(ElTitulo, posicion, totalFilas));
                ultimo = porcentaje;
            }
        }
        if (cancelarCarga_) {
            ProgressBar(PicMsg, porcentaje, 255, ElTitulo + QStringLiteral(" *** CANCELADO *** "));
            return true;
        }
        return false;
    };
    const ResultadoLibro r = EscribirLibro(rs, total, o, avance);
    rs.Close();
    DevolverMemoria();
    if (!r.cancelado && PicMsg) PicMsg->hide();
    CmdCancel->hide();

    if (!r.error.isEmpty()) {
        ui::dialogos().Mensaje(QStringLiteral("No se pudo escribir el libro ") + o.archivo + QStringLiteral(": ") +
                                   r.error,
                               ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Exportar a Excel"));
        return;
    }
    for (const QString& aviso : {MensajeLecturaInterrumpida(r, o), MensajeHojaLlena(r, o)})
        if (!aviso.isEmpty())
            ui::dialogos().Mensaje(aviso, ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Exportar a Excel"));
    if (r.celdasCortadas > 0)
        ui::dialogos().Mensaje(MensajeCortes(r), ui::kSoloAceptar + ui::kIconoInformacion,
                               QStringLiteral("Exportar a Excel"));
    // Without a program for the workbook the user must still learn where it went.
    if (mostrar && !kit::Sistema().EjecutarShell(this, QStringLiteral("open"), o.archivo))
        ui::dialogos().Mensaje(QStringLiteral("El libro se grabó en ") + o.archivo +
                                   QStringLiteral(", pero no hay un programa para abrirlo."),
                               ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Exportar a Excel"));
}

}  // namespace grid
