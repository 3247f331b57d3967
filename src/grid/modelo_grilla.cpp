#include "grid/modelo_grilla.h"

#include "platform/ado/filas_recicladas.h"
#include "platform/kit/texto.h"
#include "platform/ui/regional.h"

#include <QFont>
#include <QLocale>
#include <QSet>

#include <algorithm>

#include <utility>

namespace grid {

void ModeloGrilla::Enlazar(const QStringList& nombres, QVector<QVector<QVariant>> filas, QVector<int> decimales) {
    beginResetModel();
    decimales_ = std::move(decimales);
    textos_.clear();
    colores_.clear();
    negritas_.clear();
    intercalado_ = QColor();
    filasNumeradas_ = 0;
    encabezado_ = nombres;
    // The page replaced gives its rows' storage to the pages read next.
    ado::DevolverFilas(std::exchange(filasPagina_, std::move(filas)));
    cols_ = 1 + int(nombres.size());
    filasDatos_ = int(filasPagina_.size());
    filas_ = filasDatos_;
    endResetModel();
}

void ModeloGrilla::Limpiar() { Enlazar({}, {}); }

void ModeloGrilla::SetRows(int filas) {
    beginResetModel();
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
    beginInsertRows({}, filas_, filas_);
    ++filas_;
    endInsertRows();
}

QVariant ModeloGrilla::Valor(int fila, int col) const {
    const auto t = textos_.constFind(Clave(fila, col));
    if (t != textos_.constEnd()) return *t;
    if (col == 0 && fila >= 1 && fila <= filasNumeradas_) return QString::number(baseNumero_ + fila);
    if (fila == 0) return col >= 1 && col - 1 < encabezado_.size() ? encabezado_.at(col - 1) : QString();
    if (const QVariant* v = Dato(fila, col)) return *v;
    return {};
}

const QVariant* ModeloGrilla::Dato(int fila, int col) const {
    if (col < 1 || fila < 1 || fila > filasDatos_ || fila - 1 >= filasPagina_.size()) return nullptr;
    const QVector<QVariant>& f = filasPagina_.at(fila - 1);
    return col - 1 < f.size() ? &f.at(col - 1) : nullptr;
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

// The text a cell shows for its value; a number of a column with decimals
// (an amount) with that many, whatever form the engine gave it in.
QString Mostrado(const QVariant& v, int decimales = -1) {
    static const kit::Texto texto;
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (decimales < 0 || !EsNumero(v)) return texto.ValorCampo(v);
    const double valor = v.toDouble();
    QString t = QLocale::c().toString(valor, 'f', decimales);
    // What rounds to zero shows as zero, never "-0,00".
    if (t.startsWith(QLatin1Char('-')) &&
        std::all_of(t.cbegin() + 1, t.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        t.remove(0, 1);
    t.replace(QLatin1Char('.'), ui::regional().separadorDecimal);
    return t;
}

// Mostrado(v).size(): a text or a whole number is measured without making
// its text.
qsizetype LargoMostrado(const QVariant& v, int decimales = -1) {
    if (decimales >= 0 && EsNumero(v)) return Mostrado(v, decimales).size();
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->size();
    case QMetaType::LongLong:
    case QMetaType::Int: {
        qint64 n = v.toLongLong();
        qsizetype cifras = n < 0 ? 2 : 1;
        while (n <= -10 || n >= 10) {
            n /= 10;
            ++cifras;
        }
        return cifras;
    }
    default:
        return Mostrado(v).size();
    }
}

// The decimal digits of `n`, with its sign, into `destino`; their count.
qsizetype NumeroEn(qint64 n, char16_t (&destino)[24]) {
    char16_t alreves[24];
    qsizetype k = 0;
    quint64 resto = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        alreves[k++] = char16_t(u'0' + resto % 10);
        resto /= 10;
    } while (resto > 0);
    qsizetype i = 0;
    if (n < 0) destino[i++] = u'-';
    while (k > 0) destino[i++] = alreves[--k];
    return i;
}
}  // namespace

int ModeloGrilla::Decimales(int col) const {
    return col >= 1 && col - 1 < decimales_.size() ? decimales_.at(col - 1) : -1;
}

QString ModeloGrilla::TextMatrix(int fila, int col) const { return Mostrado(Valor(fila, col), Decimales(col)); }

qsizetype ModeloGrilla::LargoTexto(int fila, int col) const {
    if (const QVariant* v = Dato(fila, col); v && (textos_.isEmpty() || !textos_.contains(Clave(fila, col))))
        return LargoMostrado(*v, Decimales(col));
    return TextMatrix(fila, col).size();
}

QVector<qsizetype> ModeloGrilla::LargosMaximos(VisorTextos* visor) const {
    QVector<qsizetype> largos(cols_, 0);
    // The rows with a text written over a value are measured cell by cell;
    // the rest row after row, as they lie in memory.
    QSet<int> escritas;
    for (auto k = textos_.keyBegin(); k != textos_.keyEnd(); ++k) escritas.insert(int(*k >> 32));
    for (int r = 0; r < Rows(); ++r) {
        const QVector<QVariant>* fila = r >= 1 && r <= filasDatos_ && r - 1 < filasPagina_.size() && !escritas.contains(r)
                                            ? &filasPagina_.at(r - 1)
                                            : nullptr;
        VisorTextos* visto = r >= 1 ? visor : nullptr;
        for (int c = 1; c < cols_; ++c) {
            qsizetype n = 0;
            const QVariant* v = fila && c - 1 < fila->size() ? &fila->at(c - 1) : nullptr;
            const int tipo = v ? v->typeId() : QMetaType::UnknownType;
            const int decimales = Decimales(c);
            if (v && (!visto || tipo == QMetaType::QString ||
                      (decimales < 0 && (tipo == QMetaType::LongLong || tipo == QMetaType::Int)))) {
                n = LargoMostrado(*v, decimales);
                if (visto && visto->Quiere(c, n)) {
                    if (tipo == QMetaType::QString) {
                        visto->Ver(c, *static_cast<const QString*>(v->constData()));
                    } else {
                        // A whole number's digits, without making a text of them.
                        char16_t cifras[24];
                        const qsizetype largo = NumeroEn(v->toLongLong(), cifras);
                        visto->Ver(c, QStringView(cifras, largo));
                    }
                }
            } else if (!visto) {
                n = LargoTexto(r, c);
            } else {
                // The text is made once, for its length and for the visitor.
                const QString texto = v ? Mostrado(*v, decimales) : TextMatrix(r, c);
                n = texto.size();
                if (visto->Quiere(c, n)) visto->Ver(c, texto);
            }
            largos[c] = std::max(largos[c], n);
        }
    }
    return largos;
}

void ModeloGrilla::SetTextMatrix(int fila, int col, const QString& texto) {
    textos_.insert(Clave(fila, col), texto);
    if (fila == 0) emit headerDataChanged(Qt::Horizontal, col, col);
}

QColor ModeloGrilla::CellBackColor(int fila, int col) const {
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
        const QVariant v = Valor(fila, col);
        const bool numero = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                            v.typeId() == QMetaType::Int;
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
