#include "grid/libro_excel.h"

#include "platform/ado/cursor.h"
#include "platform/ado/recordset.h"
#include "platform/ado/valor_crudo.h"
#include "platform/kit/texto.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/numero_regional.h"
#include "platform/ui/regional.h"
#include "startup/formato.h"

#include <QFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <xlsxwriter.h>

namespace grid {

QString LetraColumna(int indice) {
    if (indice < 0) return {};
    QString r;
    for (int n = indice + 1; n > 0; n = (n - 1) / 26) r.prepend(QChar(u'A' + (n - 1) % 26));
    return r;
}

namespace {

enum Clase { kGeneral, kMoneda, kTexto, kFecha, kFechaHora, kClases };

constexpr int kTipoEntero = 3, kTipoNumerico = 131, kTipoMoneda = 6;

// The characters the date formats show: "dd/mm/yyyy" and "dd/mm/yyyy hh:mm:ss".
constexpr int kLargoFecha = 10, kLargoFechaHora = 19;

// The widest column a sheet allows, in characters.
constexpr double kAnchoColumnaMaximo = 255;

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

// Digits of a number rounded to a whole one, without its sign.
int DigitosEnteros(double x) {
    const double a = std::fabs(x);
    if (!(a < 1e15)) return int(QString::number(a, 'f', 0).size());
    int digitos = 1;
    for (long long n = std::llround(a); n >= 10; n /= 10) ++digitos;
    return digitos;
}

// The day number the sheet stores for a date (days since 30/12/1899 and the
// fraction of the day), as the sum formulas count it.
double SerialFecha(const ado::FechaTexto& f) {
    const qint64 milis = ((qint64(f.hora) * 60 + f.minuto) * 60 + f.segundo) * 1000 + f.milis;
    return double(QDate(1899, 12, 30).daysTo(QDate(f.anio, f.mes, f.dia))) + double(milis) / 86400000.0;
}

bool TieneHora(const ado::FechaTexto& f) { return f.hora || f.minuto || f.segundo || f.milis; }

// Whether a text can be a number or a date at all: the readers are not
// asked about words, which most cells hold.
QChar Primera(const QString& t) {
    for (QChar c : t)
        if (!c.isSpace()) return c;
    return {};
}

bool InicioDeNumero(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.' || c == u',' || c == u'$' || c == u'(';
}

bool PuedeSerNumero(const QString& t) { return InicioDeNumero(Primera(t).unicode()); }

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

bool PuedeSerFecha(const QString& t) {
    return Primera(t).isDigit() && (t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('-')) ||
                                    t.contains(QLatin1Char('.')));
}

// The same questions on a text's UTF-8 bytes, so that most texts are written
// without being decoded. Each answers "no" only where the rules on the
// decoded text would: a byte beyond ASCII always sends the text to them.
bool EsBlanco(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Every character a number (regional separators included) or a zero amount
// may hold.
bool SoloCaracteresDeNumero(const char* p, qsizetype n, char decimal, char miles) {
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if ((c >= '0' && c <= '9') || EsBlanco(c) || c >= 0x80 || c == decimal || c == miles) continue;
        switch (c) {
        case '$': case '+': case '-': case '.': case ',': case '(': case ')': continue;
        default: return false;
        }
    }
    return true;
}

// Every character the date reader accepts.
bool SoloCaracteresDeFecha(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if ((c >= '0' && c <= '9') || c >= 0x80) continue;
        switch (c) {
        case '/': case '.': case '-': case ' ': case ':': case 'T': continue;
        default: return false;
        }
    }
    return true;
}

bool TieneSeparadorDeFecha(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] == '/' || p[i] == '-' || p[i] == '.') return true;
    return false;
}

// UTF-16 code units of a UTF-8 text, as a QString of it counts characters.
int LargoUtf16(const char* p, qsizetype n) {
    int largo = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if ((c & 0xC0) != 0x80) largo += c >= 0xF0 ? 2 : 1;
    }
    return largo;
}

// A regional separator as one ASCII byte; 0 when it is not one.
char ByteAscii(QChar c) { return c.unicode() < 0x80 ? char(c.unicode()) : 0; }

// A value of a recordset's field, or of a cursor's where the engine cannot
// hand its columns over, in the form the engine's columns have.
ado::ValorCrudo DeVariant(const QVariant& v, QByteArray& texto) {
    ado::ValorCrudo r;
    if (!v.isValid() || v.isNull()) return r;
    auto comoTexto = [&](const QString& t) {
        texto = t.toUtf8();
        r.clase = ado::ValorCrudo::Texto;
        r.texto = texto.constData();
        r.largo = texto.size();
        return r;
    };
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
    case QMetaType::UShort:
        r.clase = ado::ValorCrudo::Entero;
        r.entero = v.toLongLong();
        return r;
    case QMetaType::ULongLong:
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) {
            r.clase = ado::ValorCrudo::Entero;
            r.entero = v.toLongLong();
            return r;
        }
        [[fallthrough]];
    case QMetaType::Double: case QMetaType::Float:
        r.clase = ado::ValorCrudo::Real;
        r.real = v.toDouble();
        return r;
    case QMetaType::QDateTime: case QMetaType::QDate: {
        const QDateTime t = v.toDateTime();
        if (!t.isValid()) return comoTexto(v.toString());
        r.clase = ado::ValorCrudo::Fecha;
        r.fecha = ado::DesdeDateTime(t);
        return r;
    }
    default:
        return comoTexto(v.toString());
    }
}

class Libro {
public:
    // `auxiliares`: the folder for the library's own temporary files (the
    // sheet's rows, the parts it packs), which it unlinks as soon as it
    // opens them; empty: the system's.
    Libro(const OpcionesLibro& o, const QString& ruta, const QString& auxiliares)
        : o_(o), auxiliares_(QFile::encodeName(auxiliares)) {
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_TRUE;
        if (!auxiliares_.isEmpty()) opciones.tmpdir = auxiliares_.data();
        const QByteArray archivo = QFile::encodeName(ruta);
        libro_ = workbook_new_opt(archivo.constData(), &opciones);
        if (!libro_) return;
        const int hojas = o.cantHojas > 0 ? o.cantHojas : 2;
        for (int i = 1; i <= hojas; ++i) {
            lxw_worksheet* h = workbook_add_worksheet(libro_, qPrintable(QStringLiteral("Hoja%1").arg(i)));
            if (i == 1) hoja_ = h;
        }
        for (int c = 0; c < kClases; ++c)
            for (int f = 0; f < 2; ++f) {
                lxw_format* x = workbook_add_format(libro_);
                static const char* const patrones[kClases] = {"General", "#,##0.00", "@", "dd/mm/yyyy",
                                                              "dd/mm/yyyy hh:mm:ss"};
                // "General" named, not left to the default: a format equal to the
                // workbook's default would be looked up again at every cell.
                format_set_num_format(x, patrones[c]);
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
        const ui::Regional& regional = ui::regional();
        decimal_ = ByteAscii(regional.separadorDecimal);
        miles_ = ByteAscii(regional.separadorMiles);
    }
    // A workbook not closed is dropped unpacked: nothing reaches its file.
    ~Libro() {
        if (!libro_) return;
        lxw_worksheet* h = nullptr;
        // The library frees its sheets but not their rows' files.
        LXW_FOREACH_WORKSHEET(h, libro_) {
            if (h->optimize_tmpfile) std::fclose(h->optimize_tmpfile);
            h->optimize_tmpfile = nullptr;
        }
        lxw_workbook_free(libro_);
    }
    Libro(const Libro&) = delete;
    Libro& operator=(const Libro&) = delete;

    bool Valido() const { return libro_ && hoja_; }

    // Writes the file; the reason in Spanish when it could not be written whole.
    QString Cerrar() {
        // The sheet's rows wait in a temporary file until the workbook is
        // packed: a write that failed there (a full disk) must not end in a
        // workbook that looks whole with a short sheet.
        int fallo = 0;
        if (FILE* filas = hoja_->optimize_tmpfile) {
            errno = 0;
            if (std::fflush(filas) != 0 || std::ferror(filas)) fallo = errno ? errno : EIO;
        }
        errno = 0;
        const lxw_error e = workbook_close(libro_);
        const int numero = errno;
        libro_ = nullptr;
        if (fallo) return ui::MotivoError(fallo);
        if (e == LXW_NO_ERROR) return {};
        return numero ? ui::MotivoError(numero) : QString::fromUtf8(lxw_strerror(e));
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
        formateados_ = QList<int>(n, 0);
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

    // The value rules of one cell, for a field of ADO type `tipo`.
    void Celda(int fila, int col, int tipo, const ado::ValorCrudo& v) {
        switch (v.clase) {
        case ado::ValorCrudo::Entero:
            Numero(fila, col, tipo, double(v.entero), [&] { return QString::number(v.entero); });
            return;
        case ado::ValorCrudo::Real:
            Numero(fila, col, tipo, v.real, [&] { return QVariant(v.real).toString(); });
            return;
        case ado::ValorCrudo::Fecha:
            Fecha(fila, col, v.fecha, TieneHora(v.fecha));
            return;
        case ado::ValorCrudo::Texto:
            TextoDeValor(fila, col, tipo, v.texto, v.largo);
            return;
        case ado::ValorCrudo::Nulo: case ado::ValorCrudo::Otro:
            break;
        }
        // An empty cell is never a text one (what is typed into it later
        // would stay text), whatever the column's type: the type of an
        // expression is only known from its first value, which a cursor has
        // not read yet at a NULL before it.
        const Clase clase = ClaseNumero(tipo);
        worksheet_write_blank(hoja_, lxw_row_t(fila - 1), lxw_col_t(col - 1),
                              formatos_[clase == kTexto ? kGeneral : clase][fila % 2]);
    }

    // The formula carries its value, for viewers that do not calculate.
    void Total(int fila, int col, const QString& formula) {
        worksheet_write_formula_num(hoja_, lxw_row_t(fila - 1), lxw_col_t(col - 1), formula.toUtf8().constData(),
                                    total_, sumas_.value(col - 1));
    }

    // Number and date cells show their whole formatted value (a column too
    // narrow for it shows "####"). Once a date was written every column also
    // fits its widest header or data text, as the spreadsheet's own fit would
    // (titles left out), and a column that holds dates takes the format of
    // its last date cell.
    void Anchos() {
        bool conFechas = false;
        for (int clase : clasesFecha_) conFechas = conFechas || clase >= 0;
        for (int c = 0; c < anchos_.size(); ++c) {
            double ancho = anchos_[c];
            if (conFechas) ancho = qMax(ancho, double(qMin(largos_[c] + 2, kAnchoMaximo)));
            if (formateados_[c] > 0) ancho = qMax(ancho, double(formateados_[c] + 2));
            lxw_format* formato = clasesFecha_[c] >= 0 ? formatos_[clasesFecha_[c]][0] : nullptr;
            if (ancho != anchos_[c] || formato)
                worksheet_set_column(hoja_, lxw_col_t(c), lxw_col_t(c), ancho, formato);
        }
    }

private:
    template <class ComoTexto>
    void Numero(int fila, int col, int tipo, double valor, ComoTexto comoTexto) {
        const int relleno = fila % 2;   // odd sheet rows are grey
        const Clase clase = ClaseNumero(tipo);
        if (clase == kTexto) {
            const QString t = comoTexto();
            Medir(col, int(t.size()));
            Texto(fila, col, t, formatos_[kTexto][relleno]);
            return;
        }
        // Digits, grouping and two decimals as the number format shows them.
        const int digitos = DigitosEnteros(valor);
        Formateado(col, digitos + (digitos - 1) / 3 + 4);
        worksheet_write_number(hoja_, lxw_row_t(fila - 1), lxw_col_t(col - 1), valor, formatos_[clase][relleno]);
        Sumar(col, valor);
    }

    void Fecha(int fila, int col, ado::FechaTexto f, bool conHora) {
        Clase clase = conHora ? kFechaHora : kFecha;
        if (soloFecha_[col - 1]) {
            clase = kFecha;
            f.hora = f.minuto = f.segundo = f.milis = 0;
        }
        lxw_datetime d{f.anio, f.mes, f.dia, f.hora, f.minuto, f.segundo + f.milis / 1000.0};
        worksheet_write_datetime(hoja_, lxw_row_t(fila - 1), lxw_col_t(col - 1), &d, formatos_[clase][fila % 2]);
        Sumar(col, SerialFecha(f));
        clasesFecha_[col - 1] = clase;
        Formateado(col, clase == kFechaHora ? kLargoFechaHora : kLargoFecha);
    }

    // A text value: a number or a date when it reads as one, else the text
    // trimmed. Most texts are settled on their bytes; the rest are decoded.
    void TextoDeValor(int fila, int col, int tipo, const char* p, qsizetype n) {
        qsizetype i = 0, j = n;
        while (i < j && EsBlanco(static_cast<unsigned char>(p[i]))) ++i;
        while (j > i && EsBlanco(static_cast<unsigned char>(p[j - 1]))) --j;
        const bool bordesAscii =
            i == j || (static_cast<unsigned char>(p[i]) < 0x80 && static_cast<unsigned char>(p[j - 1]) < 0x80);
        const char16_t primero = i < j ? char16_t(static_cast<unsigned char>(p[i])) : u'\0';
        if (!bordesAscii || n > kMaximoCelda ||
            (InicioDeNumero(primero) && SoloCaracteresDeNumero(p, n, decimal_, miles_)) ||
            (primero >= u'0' && primero <= u'9' && TieneSeparadorDeFecha(p, n) &&
             SoloCaracteresDeFecha(p + i, j - i))) {
            TextoDecodificado(fila, col, tipo, QString::fromUtf8(p, n));
            return;
        }
        const qsizetype largo = j - i;
        if (largo > largos_[col - 1]) Medir(col, LargoUtf16(p + i, largo));
        const char* texto = p + i;
        if (j < n) {   // the trimmed text needs its own NUL byte
            recorte_.assign(p + i, size_t(largo));
            texto = recorte_.c_str();
        }
        // Even a plain text cell names its format: a cell without one would
        // take the date format a column gets at the end.
        worksheet_write_string(hoja_, lxw_row_t(fila - 1), lxw_col_t(col - 1), texto,
                               formatos_[kGeneral][fila % 2]);
    }

    void TextoDecodificado(int fila, int col, int tipo, const QString& texto) {
        if (PuedeSerNumero(texto)) {
            const double numero = texto_.TextoAMoneda(texto);
            // A zero amount is a number too, so sums and formats take it.
            if (numero != 0 || (TipoNumerico(tipo) && SoloCeros(texto))) {
                Numero(fila, col, tipo, numero, [&] { return texto; });
                return;
            }
        }
        if (PuedeSerFecha(texto)) {
            const QDateTime fecha = startup::LeerFecha(texto);
            if (fecha.isValid()) {
                Fecha(fila, col, ado::DesdeDateTime(fecha), texto.contains(QLatin1Char(':')));
                return;
            }
        }
        const QString t = texto.trimmed();
        Medir(col, int(t.size()));
        Texto(fila, col, t, formatos_[kGeneral][fila % 2]);
    }

    const OpcionesLibro o_;   // a copy: a packing given up outlives the export
    QByteArray auxiliares_;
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
    // A number or date shown `largo` characters wide.
    void Formateado(int col, int largo) {
        Medir(col, largo);
        if (largo > formateados_[col - 1]) formateados_[col - 1] = largo;
    }

    QList<double> anchos_;
    QList<double> sumas_;   // what each column's sum formula adds up
    qint64 cortadas_ = 0;
    QString primeraCortada_;
    QList<int> largos_;        // widest header or data text per column, in characters
    QList<int> formateados_;   // widest formatted number or date per column
    QList<int> clasesFecha_;
    QList<bool> soloFecha_;   // "FhUltimoCosto" is always a date
    std::string recorte_;
    char decimal_ = 0, miles_ = 0;
    kit::Texto texto_;
};

// What the packing touches: the workbook, its file and the library's folder.
// A packing given up on a cancel still holds it until it ends, then drops it.
struct Empaque {
    explicit Empaque(const QString& destino) : archivo(destino) {}
    ui::ArchivoProvisional archivo;
    std::optional<ui::CarpetaProvisional> auxiliares;
    std::optional<Libro> libro;
    QString error;
};

// The records come from a recordset or, one at a time, from a cursor; a
// cursor hands its columns over directly where its engine can.
void PrepararLectura(ado::Recordset&) {}
void PrepararLectura(ado::Cursor& cursor) { cursor.LecturaDirecta(); }

ado::ValorCrudo ValorDe(ado::Recordset& rs, int i, QByteArray& texto) {
    return DeVariant(rs.Fields(i)->Value(), texto);
}
ado::ValorCrudo ValorDe(ado::Cursor& cursor, int i, QByteArray& texto) {
    if (!cursor.Directa()) return DeVariant(cursor.Fields(i)->Value(), texto);
    const ado::ValorCrudo v = cursor.Crudo(i);
    return v.clase == ado::ValorCrudo::Otro ? DeVariant(cursor.Valor(i), texto) : v;
}

QString FalloLectura(const ado::Recordset&) { return {}; }
QString FalloLectura(const ado::Cursor& cursor) {
    return cursor.Fallo().Empty() ? QString() : cursor.Fallo().Item(0).Description;
}

template <typename Filas>
ResultadoLibro Escribir(Filas& rs, qint64 total, const OpcionesLibro& o, const AvanceLibro& avance,
                        const CierreLibro& cierre) {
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
        // A long text's definition would ask for more than a column can be.
        anchos << qMin(double(qMax<qint64>(f->DefinedSize(), 500)) / 90.0, kAnchoColumnaMaximo);
    }

    auto empaque = std::make_shared<Empaque>(o.archivo);
    ui::ArchivoProvisional& archivo = empaque->archivo;
    if (!archivo.Crear(&r.error)) return r;
    // Folder of ours so that the library's temporaries, named for an instant,
    // never outlive a killed program.
    const ui::CarpetaProvisional& auxiliares = empaque->auxiliares.emplace();
    Libro& libro = empaque->libro.emplace(o, archivo.Ruta(), auxiliares.Ruta());
    if (!libro.Valido()) {
        r.error = QStringLiteral("la biblioteca de hojas de cálculo no pudo crear el libro");
        return r;
    }
    PrepararLectura(rs);
    const int h = libro.Encabezado(nombres, anchos);
    const bool totales = !o.camposTotaliza.isEmpty();
    // The totals row needs its own row below the records.
    const qint64 ultimaFila = o.filasHoja - (totales ? 1 : 0);
    QByteArray texto;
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
        for (int j = 0; j < indices.size(); ++j)
            libro.Celda(f + 1, j + 1, rs.Fields(indices[j])->Type(), ValorDe(rs, indices[j], texto));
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
    libro.Anchos();
    r.celdasCortadas = libro.Cortadas();
    r.primeraCortada = libro.PrimeraCortada();
    const auto cancelado = [&] { return cierre.cancelado && cierre.cancelado(); };
    r.cancelado = r.cancelado || cancelado();
    if (r.cancelado) {
        if (cierre.soltar) cierre.soltar([e = std::move(empaque)]() mutable { e.reset(); });
        return r;
    }
    // The packing, the long last step, may run on another thread: it touches
    // the workbook and its file only, and holds them.
    ui::AnunciarEtapa(ui::EtapaArchivo::Cerrando, o.archivo);
    const auto empaquetar = [empaque] {
        empaque->error = empaque->libro->Cerrar();
        // The data reaches the disk here, so the sync before the name has
        // little left to do.
        if (empaque->error.isEmpty()) empaque->error = empaque->archivo.Sincronizar();
    };
    if (cierre.esperar && !cierre.esperar(empaquetar)) {
        // Given up while it packs: it ends by itself, under no name.
        r.cancelado = true;
        return r;
    }
    if (!cierre.esperar) empaquetar();
    ui::AnunciarEtapa(ui::EtapaArchivo::Cerrado, o.archivo);
    r.error = empaque->error;
    if (!r.error.isEmpty()) return r;
    // A cancel while it was packed, or up to the moment it takes its name,
    // drops the workbook.
    const bool publicado =
        !cancelado() && (o.nombreLibre ? archivo.ConfirmarNuevo(o.nombreLibre, &r.archivo, &r.error, cancelado)
                                       : archivo.Confirmar(&r.error, cancelado));
    if (publicado && !o.nombreLibre) r.archivo = o.archivo;
    r.cancelado = !publicado && r.error.isEmpty();
    return r;
}

// A count in the workstation's grouping: "1.048.576".
QString Miles(qint64 n) { return ui::NumeroRegional(QString::number(n), {.miles = true}); }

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
        .arg(Miles(r.celdasCortadas), limite, r.primeraCortada, MarcaCorte());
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

QString MensajeCancelado(const ResultadoLibro& r) {
    if (!r.cancelado) return {};
    const QString leidos = r.filas == 0   ? QStringLiteral(" antes del primer registro")
                           : r.filas == 1 ? QStringLiteral(" tras leer 1 registro")
                                          : QStringLiteral(" tras leer %1 registros").arg(Miles(r.filas));
    return QStringLiteral("Se canceló la exportación") + leidos + QStringLiteral(": no se grabó el libro.");
}

ResultadoLibro EscribirLibro(ado::Recordset& rs, const OpcionesLibro& o, const AvanceLibro& avance,
                             const CierreLibro& cierre) {
    return Escribir(rs, rs.RecordCount(), o, avance, cierre);
}

ResultadoLibro EscribirLibro(ado::Cursor& cursor, qint64 total, const OpcionesLibro& o, const AvanceLibro& avance,
                             const CierreLibro& cierre) {
    return Escribir(cursor, total, o, avance, cierre);
}

}  // namespace grid
