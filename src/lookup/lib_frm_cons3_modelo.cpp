/*
 * Holds the lookup list as a flat table: one row-major array of cell values with ancho_ cells per
 * row, plus a state byte (tick, has-colour) and a colour per row, and serves them to Qt views
 * through the QAbstractTableModel roles. Rows arrive either in a bulk load (Iniciar, then Celda
 * per cell and CerrarFila per row, then Terminar, which closes the model reset Iniciar opened) or
 * one at a time through AgregarFila. Texto turns a stored value into its trimmed regional text on
 * first use and writes that text back into the cell, so display, sorting and callers share one
 * formatting. The row stride only ever widens, and sort reorders all three arrays together and
 * remaps persistent indexes.
 */
#include "lookup/lib_frm_cons3_modelo.h"

#include "platform/kit/texto.h"

#include <QFont>
#include <algorithm>
#include <numeric>

namespace lookup {

// A flat table: only the invisible root has rows, so any valid parent reports none.
int ModeloConsulta::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloConsulta::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(titulos_.size());
}

QVariant ModeloConsulta::data(const QModelIndex& indice, int rol) const {
    // Rows past filas_ give nothing; the column is not checked here because Texto returns empty
    // text for a column beyond ancho_.
    if (!indice.isValid() || indice.row() >= filas_) return {};
    const quint8 e = estado_[indice.row()];
    switch (rol) {
    case Qt::DisplayRole:
        // Display goes through Texto, so showing a cell formats and caches it.
        return Texto(indice.row(), indice.column());
    case Qt::CheckStateRole:
        // The tick exists only in column 0 and only while ConMarcas is on.
        if (marcas_ && indice.column() == 0) return (e & kMarcada) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        return (e & kConColor) ? QVariant(QColor::fromRgb(colores_[indice.row()])) : QVariant();
    case Qt::FontRole:
        // Rows loaded with a valid colour are also drawn bold at 10 points; other rows keep the
        // view's font.
        if (e & kConColor) {
            QFont letra;
            letra.setBold(true);
            letra.setPointSize(10);
            return letra;
        }
        return {};
    default:
        return {};
    }
}

bool ModeloConsulta::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
    // Only tick changes in column 0 are taken; Marcar itself ignores rows out of range and emits
    // nothing when the tick does not change.
    if (rol != Qt::CheckStateRole || !marcas_ || !indice.isValid() || indice.column() != 0) return false;
    Marcar(indice.row(), valor.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& indice) const {
    if (!indice.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;   // never editable: label edits are refused
    if (marcas_ && indice.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloConsulta::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < titulos_.size())
        return titulos_[seccion];
    return {};
}

void ModeloConsulta::sort(int columna, Qt::SortOrder orden) {
    // Fewer than two rows or an unknown column leaves the order as it is and emits no layout
    // signals.
    if (columna < 0 || columna >= titulos_.size() || filas_ < 2) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList antes = persistentIndexList();
    QVector<int> orden_(filas_);
    std::iota(orden_.begin(), orden_.end(), 0);
    // A permutation is sorted rather than the cells; Texto formats and caches each compared cell,
    // and because descending uses c > 0 instead of a negated test, stable_sort keeps equal texts
    // in their order both ways.
    std::stable_sort(orden_.begin(), orden_.end(), [&](int a, int b) {
        const int c = QString::compare(Texto(a, columna), Texto(b, columna), Qt::CaseInsensitive);
        return orden == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QList<QVariant> textos(celdas_.size());
    QVector<quint8> estado(filas_);
    QVector<QRgb> colores(filas_);
    // nueva maps old row to new row: texts "b", "A", "c" ascending give orden_ = {1, 0, 2}, so
    // nueva[1] = 0, nueva[0] = 1, nueva[2] = 2.
    QVector<int> nueva(filas_);
    for (int i = 0; i < filas_; ++i) {
        const int v = orden_[i];
        nueva[v] = i;
        for (int c = 0; c < ancho_; ++c) textos[size_t(i) * ancho_ + c] = std::move(celdas_[size_t(v) * ancho_ + c]);
        estado[i] = estado_[v];
        colores[i] = colores_[v];
    }
    celdas_ = std::move(textos);
    estado_ = std::move(estado);
    colores_ = std::move(colores);
    QModelIndexList despues;
    // Each persistent index (selection, current item) moves to its row's new position, so views
    // keep pointing at the same data.
    for (const QModelIndex& i : antes) despues.append(index(nueva.value(i.row()), i.column()));
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeloConsulta::QuitarFilas() {
    // The reset is skipped when already empty; titles and ancho_ are kept, so the next load uses
    // the same width.
    if (filas_ == 0 && celdas_.isEmpty()) return;
    beginResetModel();
    celdas_.clear();
    estado_.clear();
    colores_.clear();
    filas_ = 0;
    endResetModel();
}

void ModeloConsulta::QuitarColumnas() {
    beginResetModel();
    titulos_.clear();
    // With rows present ancho_ stays, so existing rows keep their cells although no titles remain.
    if (filas_ == 0) {
        ancho_ = 0;
        celdas_.clear();
    }
    endResetModel();
}

void ModeloConsulta::AgregarColumna(const QString& titulo) {
    const int n = static_cast<int>(titulos_.size());
    beginInsertColumns({}, n, n);
    titulos_.append(titulo);
    // The stride grows to cover the new title but never shrinks, so cells beyond the titles stay
    // stored.
    Ancho(std::max(ancho_, n + 1));
    endInsertColumns();
}

void ModeloConsulta::Ancho(int ancho) {
    if (ancho <= ancho_) return;
    // Existing rows are re-laid to the new stride with new cells empty: widening 2 rows from 2 to
    // 3 moves cell (1,1) from index 3 to 4. With no rows only the stride changes.
    if (filas_ > 0) {
        QList<QVariant> textos(qsizetype(filas_) * ancho);
        for (int f = 0; f < filas_; ++f)
            for (int c = 0; c < ancho_; ++c) textos[size_t(f) * ancho + c] = std::move(celdas_[size_t(f) * ancho_ + c]);
        celdas_ = std::move(textos);
    }
    ancho_ = ancho;
}

void ModeloConsulta::Iniciar() {
    beginResetModel();
    // Opens a reset that only Terminar closes; the reserve is for 4096 rows at the current width,
    // taken as at least one cell.
    celdas_.reserve(size_t(4096) * size_t(std::max(1, ancho_)));
    cargando_ = true;
}

void ModeloConsulta::Celda(QVariant valor) {
    if (valor.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(valor.constData());
        // Only strings with leading or trailing spaces are rebuilt; other strings are kept as they
        // are, and non-string values stay raw until Texto formats them.
        if (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace())) valor = s.trimmed();
    }
    celdas_.append(std::move(valor));
}

void ModeloConsulta::CerrarFila(bool marcada, const QColor& color) {
    // A row with fewer cells than the columns is filled out with empty ones.
    celdas_.resize(size_t(filas_ + 1) * size_t(ancho_));
    // The resize above also drops any cells this row has past ancho_. The colour flag is set only
    // for a valid colour; otherwise 0 is stored and Color returns an invalid colour.
    estado_.append(quint8((marcada ? kMarcada : 0) | (color.isValid() ? kConColor : 0)));
    colores_.append(color.isValid() ? color.rgb() : 0);
    // filas_ rises only here, after cells, state and colour are appended, so each closed row has
    // ancho_ cells, one state byte and one colour.
    ++filas_;
}

void ModeloConsulta::Terminar() {
    // Without a matching Iniciar nothing happens, so an extra Terminar closes no reset.
    if (!cargando_) return;
    cargando_ = false;
    endResetModel();
}

void ModeloConsulta::AgregarFila(const QStringList& celdas, bool marcada) {
    // Widened before the insert so every given cell fits; CerrarFila pads shorter rows.
    Ancho(std::max<int>(ancho_, int(celdas.size())));
    beginInsertRows({}, filas_, filas_);
    for (const QString& c : celdas) celdas_.append(c);
    CerrarFila(marcada, QColor());
    endInsertRows();
}

void ModeloConsulta::ConMarcas(bool si) {
    // The tick role and the checkable flag change for every row, so the whole model is reset.
    if (marcas_ == si) return;
    beginResetModel();
    marcas_ = si;
    endResetModel();
}

QString ModeloConsulta::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= filas_ || columna < 0 || columna >= ancho_) return {};
    // celdas_ is mutable: this const accessor writes the formatted text back in place of the
    // value.
    QVariant& celda = celdas_[size_t(fila) * ancho_ + columna];
    if (celda.typeId() == QMetaType::QString) return celda.toString();
    static const kit::Texto texto;
    // A non-string value is formatted once with the shared formatter, trimmed and cached; later
    // calls take the string path.
    QString t = texto.ValorCampo(celda).trimmed();
    celda = t;
    return t;
}

void ModeloConsulta::PonerTexto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= filas_ || columna < 0) return;
    // Widens every row when the column lies past the stride, without any column-insert signal.
    Ancho(columna + 1);
    celdas_[size_t(fila) * ancho_ + columna] = texto;   // a text as given, not trimmed
    emit dataChanged(index(fila, columna), index(fila, columna));
}

bool ModeloConsulta::Marcada(int fila) const { return fila >= 0 && fila < filas_ && (estado_[fila] & kMarcada); }

void ModeloConsulta::Marcar(int fila, bool si) {
    // Out-of-range rows and unchanged ticks return before the signal, so views are told only of
    // real changes.
    if (fila < 0 || fila >= filas_ || bool(estado_[fila] & kMarcada) == si) return;
    estado_[fila] = quint8(si ? (estado_[fila] | kMarcada) : (estado_[fila] & ~kMarcada));
    emit dataChanged(index(fila, 0), index(fila, 0), {Qt::CheckStateRole});
}

QColor ModeloConsulta::Color(int fila) const {
    if (fila < 0 || fila >= filas_ || !(estado_[fila] & kConColor)) return {};
    return QColor::fromRgb(colores_[fila]);
}

}  // namespace lookup
