/*
 * A table model over one page of raw rows, with row 0 as header and column 0 as row numbers. View
 * row i is grid row i + 1, so only headerData serves row 0. Texts, colours, marks and bold flags
 * written later sit in hashes keyed by Clave(row, column) and take precedence over the page's
 * values. Those values turn into text only in TextMatrix, with their column's decimals.
 * LargosMaximos finds each column's longest text and hands a VisorTextos only the cells it may
 * still want.
 */
#include "grid/modelo_grilla.h"

#include "platform/ado/texto_celda.h"
#include "platform/kit/texto.h"
#include "platform/ui/regional.h"

#include <QFont>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <utility>

namespace grid {

void ModeloGrilla::Enlazar(const QStringList& nombres, ado::FilasCrudas filas, QVector<int> decimales) {
    beginResetModel();
    decimales_ = std::move(decimales);
    // Every written text, colour, mark, bold flag, the numbering and the alternating colour belong
    // to the page replaced and go with it, so SetNumeracion and SetColorIntercalado must follow
    // Enlazar.
    textos_.clear();
    colores_.clear();
    marcas_.clear();
    negritas_.clear();
    intercalado_ = QColor();
    filasNumeradas_ = 0;
    encabezado_ = nombres;
    // The page replaced gives its storage to the pages read next.
    ado::FilasCrudas::Devolver(std::exchange(filasPagina_, std::move(filas)));
    // Column 0 is the number column, so three names give cols_ 4. Every page row is a data row
    // until SetRows cuts it.
    cols_ = 1 + int(nombres.size());
    filasDatos_ = int(filasPagina_.Filas());
    filas_ = filasDatos_;
    endResetModel();
}

void ModeloGrilla::Enlazar(const QStringList& nombres, const QVector<QVector<QVariant>>& filas,
                           QVector<int> decimales) {
    Enlazar(nombres, ado::FilasCrudas::DesdeVariantes(filas), std::move(decimales));
}

void ModeloGrilla::Limpiar() { Enlazar({}, ado::FilasCrudas()); }

void ModeloGrilla::SetRows(int filas) {
    beginResetModel();
    // `filas` counts the header: SetRows(11) leaves 10 rows below it, and a page of 20 rows then
    // keeps only its first 10 as data rows.
    filas_ = qMax(0, filas - 1);
    filasDatos_ = qMin(filasDatos_, filas_);
    endResetModel();
}

void ModeloGrilla::SetCols(int cols) {
    beginResetModel();
    cols_ = qMax(1, cols);
    endResetModel();
}

void ModeloGrilla::AgregarFila() {
    // The new row is grid row filas_ + 1, past filasDatos_, so it reads no page value and shows
    // only what SetTextMatrix writes into it.
    beginInsertRows({}, filas_, filas_);
    ++filas_;
    endInsertRows();
}

QVariant ModeloGrilla::Valor(int fila, int col) const {
    // The order is: a written text, the row number of column 0, the header, then the page value.
    // With base 100, row 3 of column 0 reads "103"; anything else gives a null value.
    const auto t = textos_.constFind(Clave(fila, col));
    if (t != textos_.constEnd()) return *t;
    if (col == 0 && fila >= 1 && fila <= filasNumeradas_) return QString::number(baseNumero_ + fila);
    if (fila == 0) return col >= 1 && col - 1 < encabezado_.size() ? encabezado_.at(col - 1) : QString();
    if (const auto* c = Dato(fila, col)) return filasPagina_.ValorDe(*c);
    return {};
}

const ado::FilasCrudas::Celda* ModeloGrilla::Dato(int fila, int col) const {
    // Grid row 1 and column 1 are the page's row 0 and field 0; rows past filasDatos_ have no page
    // cell.
    if (col < 1 || fila < 1 || fila > filasDatos_) return nullptr;
    return filasPagina_.En(fila - 1, col - 1);
}

namespace {
bool EsNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

using ado::Fijo;
using ado::kLargoFijo;

// The text of Fijo with the workstation's decimal separator.
QString TextoFijo(const char* fijo, int largo) {
    // Fijo writes a point, so "1234.50" becomes "1234,50" where the separator is a comma.
    QString t = QString::fromLatin1(fijo, largo);
    t.replace(QLatin1Char('.'), ui::regional().separadorDecimal);
    return t;
}

// The text a cell shows for its value; a number of a column with decimals
// (an amount) with that many, whatever form the engine gave it in.
QString Mostrado(const QVariant& v, int decimales = -1) {
    static const kit::Texto texto;
    // A string stays as written even in a column with decimals; a Fijo that returns 0 characters
    // falls back to ValorCampo's text.
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (decimales < 0 || !EsNumero(v)) return texto.ValorCampo(v);
    char fijo[kLargoFijo];
    if (const int n = Fijo(v.toDouble(), decimales, fijo)) return TextoFijo(fijo, n);
    return texto.ValorCampo(v);
}

// The decimal digits of `n`, with its sign, into `destino`; their count.
qsizetype NumeroEn(qint64 n, char (&destino)[24]) {
    char alreves[24];
    qsizetype k = 0;
    // The magnitude is taken in unsigned arithmetic, so the lowest qint64 needs no overflowing
    // negation. For -305, "503" is written backwards, then "-305" is copied out, and 4 is
    // returned.
    quint64 resto = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        alreves[k++] = char('0' + resto % 10);
        resto /= 10;
    } while (resto > 0);
    qsizetype i = 0;
    if (n < 0) destino[i++] = '-';
    while (k > 0) destino[i++] = alreves[--k];
    return i;
}
}  // namespace

int ModeloGrilla::Decimales(int col) const {
    return col >= 1 && col - 1 < decimales_.size() ? decimales_.at(col - 1) : -1;
}

QString ModeloGrilla::TextMatrix(int fila, int col) const { return Mostrado(Valor(fila, col), Decimales(col)); }

qsizetype ModeloGrilla::VerTexto(const ado::FilasCrudas::Celda& celda, int col, VisorTextos& visor) const {
    const QByteArrayView b = filasPagina_.Bytes(celda);
    // ASCII cells go as a Latin-1 view of the page's bytes and others as UTF-8 bytes; no QString
    // is built here.
    return ado::FilasCrudas::EsAscii(celda) ? visor.VerAscii(col, QLatin1StringView(b.data(), b.size()))
                                            : visor.VerUtf8(col, b);
}

qsizetype ModeloGrilla::MedirCelda(const ado::FilasCrudas::Celda& celda, int col, int decimales, VisorTextos* visor,
                                   bool* mostrada) const {
    using Celda = ado::FilasCrudas;
    const auto quiere = [&](qsizetype largo, bool cifras = false) {
        const bool si = visor && (cifras ? visor->QuiereCifras(col, largo) : visor->Quiere(col, largo));
        if (si && mostrada) *mostrada = true;
        return si;
    };
    switch (celda.clase) {
    case Celda::Texto:
        if (quiere(celda.largo)) VerTexto(celda, col, *visor);
        return celda.largo;
    case Celda::Entero:
        if (decimales < 0) {
            // The length comes without making a text: one digit, one more for a minus, one per
            // further digit. Comparing against -10 and 10 avoids taking the magnitude. For -305
            // this gives 2, 3, then 4, the length of "-305".
            qsizetype largo = celda.entero < 0 ? 2 : 1;
            for (qint64 n = celda.entero; n <= -10 || n >= 10; n /= 10) ++largo;
            if (quiere(largo, true)) {
                // A whole number's digits, without making a text of them.
                char cifras[24];
                visor->VerAscii(col, QLatin1StringView(cifras, NumeroEn(celda.entero, cifras)));
            }
            return largo;
        }
        // A whole number in a column with decimals is formatted like a real, through Fijo.
        [[fallthrough]];
    case Celda::Real:
        if (decimales >= 0) {
            char fijo[kLargoFijo];
            const double valor = celda.clase == Celda::Entero ? double(celda.entero) : celda.real;
            if (const int n = Fijo(valor, decimales, fijo)) {
                if (quiere(n, true)) visor->Ver(col, TextoFijo(fijo, n));
                return n;
            }
        }
        break;
    default:
        break;
    }
    const QString texto = Mostrado(filasPagina_.ValorDe(celda), decimales);
    if (quiere(texto.size())) visor->Ver(col, texto);
    return texto.size();
}

qsizetype ModeloGrilla::LargoTexto(int fila, int col) const {
    if (const auto* c = Dato(fila, col); c && (textos_.isEmpty() || !textos_.contains(Clave(fila, col))))
        return MedirCelda(*c, col, Decimales(col), nullptr);
    return TextMatrix(fila, col).size();
}

namespace {
// No shorter than Fijo's text of `valor` with `decimales` decimals.
qsizetype CotaFijo(double valor, int decimales) {
    const double a = std::fabs(valor);
    // Non-finite and huge values get the maximum, so LargosMaximos never skips such a cell.
    if (!std::isfinite(a) || a >= 1e15) return std::numeric_limits<qsizetype>::max();
    qsizetype cifras = 1;
    // a + 1 leaves room for a rounding that adds a digit: -999.996 with 2 decimals counts 4
    // digits, and 1 + 4 + 3 = 8 is the length of "-1000.00".
    for (double p = 10; p <= a + 1; p *= 10) ++cifras;
    return (valor < 0 ? 1 : 0) + cifras + (decimales > 0 ? 1 + decimales : 0);
}
}  // namespace

QVector<qsizetype> ModeloGrilla::LargosMaximos(VisorTextos* visor) const {
    std::vector<qsizetype> mayores(size_t(qMax(0, cols_)), 0);
    // The rows with a text written over a value are measured cell by cell
    // as they show; the rest from the values read, a page of thousands of
    // cells: the visitor is asked only about the lengths it still takes.
    QSet<int> escritas;
    for (auto k = textos_.keyBegin(); k != textos_.keyEnd(); ++k) escritas.insert(int(*k >> 32));
    std::vector<int> decimales(size_t(qMax(0, cols_)), -1);
    std::vector<qsizetype> querido(size_t(qMax(0, cols_)), 0);
    for (int c = 1; c < cols_; ++c) {
        decimales[size_t(c)] = Decimales(c);
        if (visor) querido[size_t(c)] = visor->LargoQuerido(c);
    }
    const int leidas = filasPagina_.Columnas();
    using Celdas = ado::FilasCrudas;
    // A column of texts weighed as its rows were read with the visitor's
    // own weights shows the visitor its heaviest text only; the others are
    // gone over cell by cell on the data rows.
    const bool pesadas = visor && visor->Pesos() && visor->Pesos() == filasPagina_.Pesos() && escritas.isEmpty() &&
                         filasDatos_ == filasPagina_.Filas();
    std::vector<int> porCelda;
    for (int c = 1; c < cols_; ++c) {
        const ado::ResumenTextos* resumen = pesadas && c - 1 < leidas ? filasPagina_.Resumen(c - 1) : nullptr;
        if (!resumen || !resumen->soloTextos || resumen->otrasLetras) {
            porCelda.push_back(c);
            continue;
        }
        // The column's maximum is the summary's. Only its first heaviest text is shown to the
        // visitor, and its data rows stay out of porCelda.
        mayores[size_t(c)] = resumen->largoMayor;
        if (resumen->primera >= 0 && resumen->primera < filasDatos_)
            querido[size_t(c)] = VerTexto(*filasPagina_.En(resumen->primera, c - 1), c, *visor);
    }
    std::vector<int> todas;
    for (int c = 1; c < cols_; ++c) todas.push_back(c);
    // Data rows go over porCelda only, while the header and added rows go over every column. The
    // header is measured but never shown to the visitor.
    for (int r = 0; r < Rows(); ++r) {
        const bool datos = r >= 1 && r <= filasDatos_ && !escritas.contains(r);
        VisorTextos* visto = r >= 1 ? visor : nullptr;
        const Celdas::Celda* fila = datos ? filasPagina_.En(r - 1, 0) : nullptr;
        for (const int c : r >= 1 && r <= filasDatos_ ? porCelda : todas) {
            const size_t k = size_t(c);
            qsizetype n = 0;
            // A page cell is measured from its value. An amount in a column with decimals can be
            // skipped on its bound alone: 12.5 with 2 decimals has bound 5, so with 8 already seen
            // and the visitor taking only 9 or more, it is never formatted.
            if (fila && c - 1 < leidas) {
                const Celdas::Celda& celda = fila[c - 1];
                if (celda.clase == Celdas::Texto) {
                    // The length it still takes is the visitor's own test.
                    n = celda.largo;
                    // A text is shown only when its stored length reaches the shortest length the
                    // visitor still takes; VerTexto answers the new shortest length.
                    if (visto && n >= querido[k]) querido[k] = VerTexto(celda, c, *visto);
                } else if (const qsizetype cota = celda.clase == Celdas::Real && decimales[k] >= 0
                                                      ? CotaFijo(celda.real, decimales[k])
                                                      : std::numeric_limits<qsizetype>::max();
                           cota <= mayores[k] && (!visto || cota < querido[k])) {
                    // An amount that can be neither longer nor wider than one seen.
                    continue;
                } else {
                    bool mostrada = false;
                    n = MedirCelda(celda, c, decimales[k], visto, &mostrada);
                    if (mostrada) querido[k] = visto->LargoQuerido(c);
                }
            } else if (!visto) {
                // Overwritten rows, the header, added rows and fields past the page's are measured
                // from TextMatrix.
                n = LargoTexto(r, c);
            } else {
                const QString texto = TextMatrix(r, c);
                n = texto.size();
                if (visto->Quiere(c, n)) visto->Ver(c, texto);
                querido[k] = visto->LargoQuerido(c);
            }
            if (n > mayores[k]) mayores[k] = n;
        }
    }
    return QVector<qsizetype>(mayores.begin(), mayores.end());
}

void ModeloGrilla::SetTextMatrix(int fila, int col, const QString& texto) {
    textos_.insert(Clave(fila, col), texto);
    // Only header changes are signalled; a changed data cell repaints with Refrescar.
    if (fila == 0) emit headerDataChanged(Qt::Horizontal, col, col);
}

void ModeloGrilla::MarcarCeldas(const QList<QPoint>& celdas, const QColor& color) {
    // x is the column and y the row. The earlier search's marks go, and no signal is sent.
    marcas_.clear();
    for (const QPoint& p : celdas) marcas_.insert(Clave(p.y(), p.x()));
    colorMarcas_ = color;
}

QColor ModeloGrilla::CellBackColor(int fila, int col) const {
    // Marks come first, then a set colour, then the alternating colour. Row 4 column 3 gets the
    // alternating colour, while row 1, column 0 and added rows past filasDatos_ never do.
    if (!marcas_.isEmpty() && marcas_.contains(Clave(fila, col))) return colorMarcas_;
    const auto c = colores_.constFind(Clave(fila, col));
    if (c != colores_.constEnd()) return *c;
    if (intercalado_.isValid() && fila >= 2 && fila % 2 == 0 && col >= 1 && fila <= filasDatos_) return intercalado_;
    return {};
}

void ModeloGrilla::SetCellBackColor(int fila, int col, const QColor& color) { colores_.insert(Clave(fila, col), color); }

bool ModeloGrilla::CellFontBold(int fila, int col) const { return negritas_.value(Clave(fila, col), false); }

void ModeloGrilla::SetCellFontBold(int fila, int col, bool negrita) { negritas_.insert(Clave(fila, col), negrita); }

int ModeloGrilla::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloGrilla::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : cols_; }

QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid()) return {};
    const int fila = indice.row() + 1;
    const int col = indice.column();
    switch (rol) {
    case Qt::DisplayRole:
        return TextMatrix(fila, col);
    case Qt::BackgroundRole: {
        const QColor c = CellBackColor(fila, col);
        if (c.isValid()) return c;
        return {};
    }
    case Qt::FontRole:
        if (CellFontBold(fila, col)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole: {
        bool numero = false;
        // A written text is always a string and aligns left. A page cell aligns by its class
        // unless that class is Otro, in which case its value decides.
        const auto* celda = textos_.contains(Clave(fila, col)) ? nullptr : Dato(fila, col);
        if (celda && celda->clase != ado::FilasCrudas::Otro) {
            numero = celda->clase == ado::FilasCrudas::Entero || celda->clase == ado::FilasCrudas::Real;
        } else {
            const QVariant v = Valor(fila, col);
            numero = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                     v.typeId() == QMetaType::Int;
        }
        return int(Qt::AlignVCenter | (numero || col == 0 ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal) return {};
    if (rol == Qt::DisplayRole) return TextMatrix(0, seccion);
    if (rol == Qt::BackgroundRole) {
        const QColor c = CellBackColor(0, seccion);
        if (c.isValid()) return c;
    }
    return {};
}

void ModeloGrilla::Refrescar() {
    if (filas_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(filas_ - 1, cols_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
}

void ModeloPaginas::SetCantidad(qint32 n) {
    beginResetModel();
    n_ = qMax(0, n);
    endResetModel();
}

int ModeloPaginas::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : n_; }

QVariant ModeloPaginas::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    return QString::number(indice.row() + 1);
}

}  // namespace grid
