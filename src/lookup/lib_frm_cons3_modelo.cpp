#include "lookup/lib_frm_cons3_modelo.h"

#include <QFont>
#include <algorithm>

namespace lookup {

int ModeloConsulta::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloConsulta::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(titulos_.size());
}

QVariant ModeloConsulta::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= filas_.size()) return {};
    const Fila& f = filas_[indice.row()];
    switch (rol) {
    case Qt::DisplayRole:
        return Texto(indice.row(), indice.column());
    case Qt::CheckStateRole:
        if (marcas_ && indice.column() == 0) return f.marcada ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        return f.color.isValid() ? QVariant(f.color) : QVariant();
    case Qt::FontRole:
        if (f.color.isValid()) {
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
    if (columna < 0 || columna >= titulos_.size()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const auto texto = [columna](const Fila& f) {
        return columna < f.celdas.size() ? f.celdas[columna] : QString();
    };
    std::stable_sort(filas_.begin(), filas_.end(), [&](const Fila& a, const Fila& b) {
        const int c = QString::compare(texto(a), texto(b), Qt::CaseInsensitive);
        return orden == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeloConsulta::QuitarFilas() {
    if (filas_.isEmpty()) return;
    beginResetModel();
    filas_.clear();
    endResetModel();
}

void ModeloConsulta::QuitarColumnas() {
    beginResetModel();
    titulos_.clear();
    endResetModel();
}

void ModeloConsulta::AgregarColumna(const QString& titulo) {
    const int n = static_cast<int>(titulos_.size());
    beginInsertColumns({}, n, n);
    titulos_.append(titulo);
    endInsertColumns();
}

void ModeloConsulta::AgregarFilas(QVector<QStringList>&& celdas, QVector<bool>&& marcas,
                                  QVector<QColor>&& colores) {
    if (celdas.isEmpty()) return;
    const int n = static_cast<int>(filas_.size());
    beginInsertRows({}, n, n + static_cast<int>(celdas.size()) - 1);
    filas_.reserve(n + celdas.size());
    for (qsizetype i = 0; i < celdas.size(); ++i)
        filas_.append(Fila{std::move(celdas[i]), i < marcas.size() && marcas[i],
                           i < colores.size() ? colores[i] : QColor()});
    endInsertRows();
}

void ModeloConsulta::ConMarcas(bool si) {
    if (marcas_ == si) return;
    beginResetModel();
    marcas_ = si;
    endResetModel();
}

QString ModeloConsulta::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= filas_.size() || columna < 0) return {};
    const QStringList& c = filas_[fila].celdas;
    return columna < c.size() ? c[columna] : QString();
}

void ModeloConsulta::PonerTexto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= filas_.size() || columna < 0) return;
    QStringList& c = filas_[fila].celdas;
    while (c.size() <= columna) c.append(QString());
    c[columna] = texto;
    emit dataChanged(index(fila, columna), index(fila, columna));
}

bool ModeloConsulta::Marcada(int fila) const {
    return fila >= 0 && fila < filas_.size() && filas_[fila].marcada;
}

void ModeloConsulta::Marcar(int fila, bool si) {
    if (fila < 0 || fila >= filas_.size() || filas_[fila].marcada == si) return;
    filas_[fila].marcada = si;
    emit dataChanged(index(fila, 0), index(fila, 0), {Qt::CheckStateRole});
}

QColor ModeloConsulta::Color(int fila) const {
    return fila >= 0 && fila < filas_.size() ? filas_[fila].color : QColor();
}

}  // namespace lookup
